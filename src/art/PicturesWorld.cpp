// Pictures used in the 3D world: machine skins and effect sprites.
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Pictures.h"

#include <cmath>

namespace cl::art {

namespace pal = palette;

namespace {

// One offset is added to red, green and blue alike, so the grain changes brightness and not tint,
// and alpha passes through. The coordinates are cut to whole numbers, which gives one value per
// pixel cell, and the callers pass different seeds so their patterns differ.
Color Grain(Color c, Vec2 q, uint32_t seed, float amount) {
    float n = (Hash2(static_cast<int>(q.x), static_cast<int>(q.y), seed) - 0.5f) * amount;
    return {c.r + n, c.g + n, c.b + n, c.a};
}

// Lines start one step in, so none lies on the left or top edge: a step of 32 on a 128 wide
// picture gives 32, 64 and 96. The step must be above zero or the loops never end.
void PanelLines(Painter& p, float step, Color line) {
    for (float x = step; x < p.Width(); x += step) p.Line({x, 0}, {x, static_cast<float>(p.Height())}, 1.5f, line);
    for (float y = step; y < p.Height(); y += step) p.Line({0, y}, {static_cast<float>(p.Width()), y}, 1.5f, line);
}

void DroneSkin(Painter& p, int skin) {
    Vec2 s = p.Size();
    switch (skin) {
        case 0:  // gunmetal with a hazard band
            p.Background([&](Vec2 q) { return Grain(pal::machine, q, 1, 0.06f); });
            // The distance is negative inside the band. At a height of 128 it covers rows 53.76 to
            // 74.24, within the shaded box of 51.2 to 76.8; a wider band needs a taller box.
            // Adding x and y makes the 12 pixel stripes diagonal.
            p.Shade({0, s.y * 0.4f}, {s.x, s.y * 0.6f}, [&](Vec2 q) { return std::abs(q.y - s.y * 0.5f) - s.y * 0.08f; },
                    [&](Vec2 q, float) { return std::fmod(q.x + q.y, 24.0f) < 12.0f ? pal::hazard : pal::ink; });
            break;
        case 1:  // desert camouflage
            p.Background([&](Vec2 q) {
                float n = Fbm2(q.x * 0.04f, q.y * 0.04f, 9, 3);
                Color c = n < 0.42f ? Color::Hex(0x8A7A52) : n < 0.58f ? pal::sand : Color::Hex(0x5E553C);
                return Grain(c, q, 2, 0.05f);
            });
            break;
        default:  // white patrol drone with red stripes
            p.Background([&](Vec2 q) {
                Color c = std::fmod(q.y, 32.0f) < 8.0f ? pal::cancel : Color::Hex(0xE4E7EA);
                return Grain(c, q, 3, 0.04f);
            });
            break;
    }
    PanelLines(p, s.x / 4, pal::WithAlpha(pal::ink, 0.35f));
}

void BotSkin(Painter& p, int skin) {
    Vec2 s = p.Size();
    switch (skin) {
        case 0:  // hazard stripes: this one explodes
            p.Background([&](Vec2 q) { return Grain(std::fmod(q.x + q.y, 32.0f) < 16.0f ? pal::hazard : pal::ink, q, 4, 0.05f); });
            break;
        case 1:  // olive plates
            p.Background([&](Vec2 q) { return Grain(pal::Scale(pal::riflemanHelmet, 0.9f), q, 5, 0.07f); });
            break;
        default:  // rusted red
            p.Background([&](Vec2 q) {
                float n = Fbm2(q.x * 0.06f, q.y * 0.06f, 6, 4);
                // Noise up to 0.4 leaves the plain red, 0.65 gives an even mix and 0.9 or more the
                // full rust colour.
                return Grain(pal::Mix(pal::drumRed, Color::Hex(0x6B3A1E), std::clamp((n - 0.4f) * 2.0f, 0.0f, 1.0f)), q, 6, 0.08f);
            });
            break;
    }
    PanelLines(p, s.x / 2, pal::WithAlpha(pal::ink, 0.5f));
    // Four rivets, 8 pixels in from the edges; on a 128 pixel skin they sit at 8 and 120.
    for (float x : {8.0f, s.x - 8})
        for (float y : {8.0f, s.y - 8}) p.Circle({x, y}, 3.5f, pal::Scale(pal::machine, 1.4f));
}

// Radial glow: full at the centre, zero at the rim.
void Glow(Painter& p, Color c, float power) {
    Vec2 centre = p.Centre();
    p.Background([&](Vec2 q) {
        float r = math::Length(q - centre) / centre.x;
        // The clamp keeps the corners, where r passes 1, from giving a negative base to a
        // fractional power, which would be NaN. A higher power tightens the glow: half way out,
        // power 2 leaves a quarter of the alpha.
        return pal::WithAlpha(c, c.a * std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), power));
    });
}

void MuzzleFlash(Painter& p) {
    Vec2 c = p.Centre();
    p.Background([&](Vec2 q) {
        Vec2 d = (q - c) / c;
        float r = math::Length(d), a = std::atan2(d.y, d.x);
        // The absolute cosine of three times the angle peaks every 60 degrees, making six spikes.
        // The sixth power narrows them, and their reach runs from 0.55 to 1.0 of the half width.
        float spikes = 0.55f + 0.45f * std::pow(std::abs(std::cos(a * 3.0f)), 6.0f);
        float k = std::clamp(1.0f - r / spikes, 0.0f, 1.0f);
        Color col = pal::Mix(pal::fire, Color::White(), k);
        return pal::WithAlpha(col, std::pow(k, 0.8f));
    });
}

void SmokePuff(Painter& p) {
    Vec2 c = p.Centre();
    p.Background([&](Vec2 q) {
        float r = math::Length(q - c) / c.x;
        float n = Fbm2(q.x * 0.08f, q.y * 0.08f, 12, 3);
        // Noise moves the rim to make the outline ragged: at n = 0 the puff ends at r = 0.91, and
        // higher n pushes it outward. Squaring k below softens the fade.
        float k = std::clamp(1.0f - r * (1.1f - 0.4f * n), 0.0f, 1.0f);
        return pal::WithAlpha(pal::Mix(pal::smoke, Color::Hex(0x8A8680), n), k * k);
    });
}

void BulletHole(Painter& p) {
    Vec2 c = p.Centre();
    // Cracks, a scorched ring, then the hole.
    for (int i = 0; i < 7; ++i) {
        float a = Hash01(i, 41) * 6.2831853f, len = 14 + 14 * Hash01(i, 42);
        Vec2 dir(std::cos(a), std::sin(a));
        // The kink sits at 55% of the crack's length, pushed sideways along the perpendicular.
        // Hashing the crack number gives the same hole on every run.
        Vec2 mid = c + dir * len * 0.55f + Vec2(-dir.y, dir.x) * (Hash01(i, 43) - 0.5f) * 6.0f;
        p.Line(c, mid, 1.6f, pal::WithAlpha(pal::ink, 0.8f));
        p.Line(mid, c + dir * len, 1.0f, pal::WithAlpha(pal::ink, 0.6f));
    }
    p.Shade(c - Vec2(16), c + Vec2(16), [&](Vec2 q) { return sdf::Circle(q, c, 14); },
            [&](Vec2 q, float) { return pal::WithAlpha(Color::Hex(0x2A2622), 0.7f * (1.0f - math::Length(q - c) / 14)); }, 3.0f);
    // Drawn after the cracks and the scorch so that it covers the point where the cracks meet.
    p.Circle(c, 6.5f, Color::Hex(0x0E0C0A));
    p.Ring(c, 7.5f, 1.2f, pal::WithAlpha(pal::concrete, 0.8f));
}

}  // namespace

void RegisterWorldPictures() {
    for (int i = 0; i < 3; ++i) {
        // The skin number is captured by value, so the painter keeps its own number after the loop
        // moves on. Raising the count alone would repeat the default skins.
        RegisterPicture("skin_drone_" + std::to_string(i), 128, 128, [i](Painter& p) { DroneSkin(p, i); }, true);
        RegisterPicture("skin_bot_" + std::to_string(i), 128, 128, [i](Painter& p) { BotSkin(p, i); }, true);
    }
    RegisterPicture("muzzle_flash", 64, 64, MuzzleFlash);
    RegisterPicture("spark", 32, 32, [](Painter& p) { Glow(p, pal::accentLit, 1.5f); });
    RegisterPicture("glow", 64, 64, [](Painter& p) { Glow(p, Color::White(), 2.0f); });
    RegisterPicture("laser_dot", 32, 32, [](Painter& p) { Glow(p, pal::laserRed, 1.2f); });
    RegisterPicture("smoke_puff", 64, 64, SmokePuff);
    RegisterPicture("bullet_hole", 64, 64, BulletHole);
}

}  // namespace cl::art
