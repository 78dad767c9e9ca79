// The house adverts' pictures: two posters of the game (the arena mode and
// the level campaign), their banner strips and the advert controls.
#include "art/Palette.h"
#include "art/Pictures.h"

#include <cmath>

namespace cl::art {

namespace pal = palette;

namespace {

// A crouching or standing figure in one colour, feet at `foot`, `h` tall.
void Figure(Painter& p, Vec2 foot, float h, Color c, bool aiming) {
    const float w = h * 0.26f;
    p.Circle(foot + Vec2(0, h * 0.88f), h * 0.12f, c);
    p.RoundRect(foot + Vec2(-w * 0.5f, h * 0.3f), foot + Vec2(w * 0.5f, h * 0.76f), w * 0.3f, c);
    p.Line(foot + Vec2(-w * 0.25f, h * 0.32f), foot + Vec2(-w * 0.35f, 0), w * 0.32f, c);
    p.Line(foot + Vec2(w * 0.25f, h * 0.32f), foot + Vec2(w * 0.4f, 0), w * 0.32f, c);
    if (aiming) p.Line(foot + Vec2(0, h * 0.66f), foot + Vec2(h * 0.5f, h * 0.7f), h * 0.05f, c);
}

void Sky(Painter& p, Color top, Color horizon, float horizonY) {
    const Vec2 s = p.Size();
    p.Background([&](Vec2 q) {
        const float t = std::clamp((q.y - horizonY) / (s.y - horizonY), 0.0f, 1.0f);
        return q.y > horizonY ? pal::Mix(horizon, top, std::sqrt(t)) : pal::Mix(pal::ink, pal::C(0x3A3026), q.y / horizonY);
    });
}

// A frame and a ribbon along the top, so the posters read as one family.
void Frame(Painter& p, Color ribbon) {
    const Vec2 s = p.Size();
    p.RoundRectOutline({6, 6}, s - Vec2(6), 18, 4, pal::WithAlpha(ribbon, 0.9f));
    p.RoundRect({s.x * 0.3f, s.y - 22}, {s.x * 0.7f, s.y - 12}, 5, ribbon);
}

void ArenaPoster(Painter& p) {
    const Vec2 s = p.Size();
    const float horizon = s.y * 0.45f;
    Sky(p, pal::C(0x2A1F3D), pal::C(0xF08A4B), horizon);
    p.Circle({s.x * 0.72f, horizon + s.y * 0.12f}, s.y * 0.16f, pal::WithAlpha(pal::accentLit, 0.85f));
    // The arena floor: rings in perspective around the player.
    const Vec2 c{s.x * 0.5f, s.y * 0.2f};
    for (int i = 5; i >= 1; --i) {
        const float r = s.x * 0.09f * i;
        p.Fill({0, 0}, s, [&](Vec2 q) {
            const Vec2 d = (q - c) / Vec2(r, r * 0.32f);
            return (math::Length(d) - 1.0f) * r * 0.32f;
        }, i % 2 ? pal::C(0x5B4A3A) : pal::C(0x6E5A45));
    }
    // Waves of enemies coming over the rim, smaller as they are further away.
    for (int wave = 0; wave < 3; ++wave) {
        const float y = horizon - s.y * 0.02f - wave * s.y * 0.07f;
        const float h = s.y * (0.1f + wave * 0.05f);
        const int count = 7 - wave * 2;
        for (int i = 0; i < count; ++i) {
            const float x = s.x * (0.08f + 0.84f * (i + 0.5f) / count) + (wave % 2) * s.x * 0.03f;
            Figure(p, {x, y}, h, pal::Mix(pal::ink, pal::cancel, 0.25f + wave * 0.15f), false);
        }
    }
    // The player behind a slab of cover, aiming out.
    p.RoundRect({c.x - s.x * 0.12f, c.y - s.y * 0.05f}, {c.x + s.x * 0.12f, c.y + s.y * 0.09f}, 8, pal::concrete);
    p.RoundRect({c.x - s.x * 0.12f, c.y + s.y * 0.06f}, {c.x + s.x * 0.12f, c.y + s.y * 0.075f}, 2, pal::hazard);
    Figure(p, {c.x - s.x * 0.02f, c.y + s.y * 0.02f}, s.y * 0.26f, pal::riflemanHelmet, true);
    // Speed chevrons: the waves get faster.
    for (int i = 0; i < 3; ++i) {
        const Vec2 k{s.x * (0.08f + i * 0.05f), s.y * 0.82f};
        p.Line(k, k + Vec2(s.y * 0.05f, -s.y * 0.05f), 7, pal::accent);
        p.Line(k + Vec2(0, -s.y * 0.1f), k + Vec2(s.y * 0.05f, -s.y * 0.05f), 7, pal::accent);
    }
    Frame(p, pal::accent);
}

void LevelsPoster(Painter& p) {
    const Vec2 s = p.Size();
    p.Background([&](Vec2 q) {
        const float n = std::sin(q.x * 0.03f) * std::cos(q.y * 0.025f) * 0.04f;
        Color g = pal::Mix(pal::ground, pal::sand, q.y / s.y * 0.5f);
        return Color(g.r + n, g.g + n, g.b + n, 1);
    });
    // The campaign road through its 40 places, with the first ones cleared.
    const auto& layout = LevelMapLayout();
    const Vec2 lo{s.x * 0.06f, s.y * 0.08f}, span{s.x * 0.88f, s.y * 0.8f};
    for (size_t i = 1; i < layout.size(); ++i)
        p.Line(lo + layout[i - 1] * span, lo + layout[i] * span, s.y * 0.025f, pal::WithAlpha(pal::paper, 0.8f));
    for (size_t i = 0; i < layout.size(); ++i) {
        const Vec2 c = lo + layout[i] * span;
        p.Circle(c, s.y * 0.026f, pal::ink);
        p.Circle(c, s.y * 0.02f, i < 12 ? pal::confirm : pal::panelLight);
    }
    // The marker on the next level.
    const Vec2 m = lo + layout[12] * span;
    p.Ring(m, s.y * 0.05f, 4, pal::accent);
    p.Polygon({m + Vec2(-s.y * 0.03f, s.y * 0.06f), m + Vec2(s.y * 0.03f, s.y * 0.06f), m + Vec2(0, s.y * 0.02f)}, pal::accent);
    // Soldiers of each kind along the bottom edge.
    const Color kinds[] = {pal::sniperCloth, pal::riflemanCloth, pal::grenadierVest};
    for (int i = 0; i < 3; ++i) {
        const Vec2 foot{s.x * (0.74f + i * 0.08f), s.y * 0.06f};
        p.Circle(foot + Vec2(0, s.y * 0.02f), s.y * 0.07f, pal::WithAlpha(pal::ink, 0.35f));
        Figure(p, foot, s.y * 0.2f, kinds[i], i == 0);
    }
    Frame(p, pal::info);
}

void BannerStrip(Painter& p, Color ribbon, bool arena) {
    const Vec2 s = p.Size();
    p.Background([&](Vec2 q) { return pal::Mix(pal::ink, pal::panel, q.y / s.y); });
    p.RoundRect({4, 4}, {s.y * 1.6f, s.y - 4}, 10, ribbon);
    // An icon of the poster at the left, a row of figures across the rest.
    if (arena) {
        for (int i = 0; i < 3; ++i) p.Ring({s.y * 0.8f, s.y * 0.5f}, s.y * (0.12f + i * 0.1f), 2.5f, pal::ink);
    } else {
        p.Line({s.y * 0.2f, s.y * 0.3f}, {s.y * 1.4f, s.y * 0.7f}, 6, pal::ink);
        for (float t : {0.2f, 0.8f, 1.4f}) p.Circle({s.y * t, s.y * (0.3f + (t - 0.2f) / 3.0f)}, s.y * 0.1f, pal::paper);
    }
    for (int i = 0; i < 9; ++i) {
        const float x = s.y * 2.0f + i * (s.x - s.y * 2.6f) / 8.0f;
        Figure(p, {x, s.y * 0.15f}, s.y * 0.7f, pal::Mix(pal::panelLight, ribbon, (i % 3) / 3.0f), i % 4 == 0);
    }
    // A play arrow at the right: tap to see more.
    const Vec2 a{s.x - s.y * 0.55f, s.y * 0.5f};
    p.Circle(a, s.y * 0.36f, ribbon);
    p.Polygon({a + Vec2(-s.y * 0.12f, s.y * 0.18f), a + Vec2(-s.y * 0.12f, -s.y * 0.18f), a + Vec2(s.y * 0.2f, 0)}, pal::ink);
}

void RoundControl(Painter& p) {
    const Vec2 c = p.Centre();
    const float r = p.Size().x * 0.44f;
    p.Circle(c + Vec2(0, -3), r, pal::WithAlpha(pal::ink, 0.5f));
    p.Circle(c, r, pal::C(0x1A222C, 0.92f));
    p.Ring(c, r - 3, 3, pal::WithAlpha(pal::paper, 0.85f));
}

}  // namespace

void RegisterAdvertPictures() {
    RegisterPicture("ad_arena", 512, 288, ArenaPoster);
    RegisterPicture("ad_levels", 512, 288, LevelsPoster);
    RegisterPicture("ad_banner_arena", 512, 80, [](Painter& p) { BannerStrip(p, pal::accent, true); });
    RegisterPicture("ad_banner_levels", 512, 80, [](Painter& p) { BannerStrip(p, pal::info, false); });
    RegisterPicture("ad_close", 128, 128, [](Painter& p) {
        RoundControl(p);
        const Vec2 c = p.Centre();
        p.Line(c + Vec2(-22, -22), c + Vec2(22, 22), 10, pal::paper);
        p.Line(c + Vec2(-22, 22), c + Vec2(22, -22), 10, pal::paper);
    });
    RegisterPicture("ad_skip", 128, 128, [](Painter& p) {
        RoundControl(p);
        const Vec2 c = p.Centre();
        // Two arrows to the end, then a bar: leave now.
        p.Polygon({c + Vec2(-30, 20), c + Vec2(-30, -20), c + Vec2(-4, 0)}, pal::paper);
        p.Polygon({c + Vec2(-6, 20), c + Vec2(-6, -20), c + Vec2(20, 0)}, pal::paper);
        p.Line(c + Vec2(26, -20), c + Vec2(26, 20), 8, pal::paper);
    });
    RegisterPicture("ad_badge", 56, 32, [](Painter& p) {
        p.RoundRect({1, 1}, p.Size() - Vec2(1), 6, pal::hazard);
        // A small play mark: this is an advert.
        const Vec2 c = p.Centre();
        p.Polygon({c + Vec2(-7, 9), c + Vec2(-7, -9), c + Vec2(9, 0)}, pal::ink);
    });
}

}  // namespace cl::art
