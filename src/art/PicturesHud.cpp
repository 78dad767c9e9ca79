// In-level overlay pictures: health bar, crosshair, warnings, blood and the
// low-health vignettes.
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Pictures.h"

#include <cmath>

namespace cl::art {

namespace pal = palette;

namespace {

// Shares its 256 x 32 size with HealthFill, whose pill is inset 3 pixels more on each side; laid
// on top of each other at the same scale, the fill sits inside this border. Change the insets of
// both together.
void HealthFrame(Painter& p) {
    Vec2 lo(2, 3), hi(p.Width() - 2.0f, p.Height() - 3.0f);
    float r = (hi.y - lo.y) * 0.5f;
    p.RoundRect(lo, hi, r, pal::WithAlpha(pal::ink, 0.55f));
    // Each outline's radius shrinks by the same amount as its inset, so the curves stay
    // concentric.
    p.RoundRectOutline(lo + Vec2(1), hi - Vec2(1), r - 1, 3.0f, pal::ink);
    p.RoundRectOutline(lo + Vec2(3), hi - Vec2(3), r - 3, 1.2f, pal::WithAlpha(pal::paper, 0.6f));
    // Nine ticks split the bar into tenths; at 256 wide they stand 25.2 pixels apart and the fifth
    // falls on the centre, 128.
    for (int i = 1; i < 10; ++i) {
        float x = lo.x + (hi.x - lo.x) * i / 10.0f;
        p.Line({x, lo.y + 5}, {x, lo.y + 9}, 1.5f, pal::WithAlpha(pal::paper, 0.35f));
    }
}

// Painted as a full bar; the green runs from dark at the bottom to light at the top, since y grows
// upwards.
void HealthFill(Painter& p) {
    Vec2 lo(5, 6), hi(p.Width() - 5.0f, p.Height() - 6.0f);
    float r = (hi.y - lo.y) * 0.5f;
    Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    p.Shade(lo, hi, [&](Vec2 q) { return sdf::RoundBox(q, c, half, r); },
            [&](Vec2 q, float) {
                float t = std::clamp((q.y - lo.y) / (hi.y - lo.y), 0.0f, 1.0f);
                return pal::Mix(pal::Scale(pal::confirm, 0.7f), pal::Mix(pal::confirm, Color::White(), 0.3f), t);
            });
    p.RoundRect({lo.x + r * 0.6f, c.y + 1}, {hi.x - r * 0.6f, hi.y - 2}, r * 0.4f, Color(1, 1, 1, 0.3f));
}

void Crosshair(Painter& p) {
    Vec2 c = p.Centre();
    // The first pass draws the whole shape 2.5 pixels fatter in ink, the second draws it at true
    // size in white, which leaves a dark outline that shows on bright scenery.
    for (int pass = 0; pass < 2; ++pass) {
        Color col = pass == 0 ? pal::WithAlpha(pal::ink, 0.6f) : Color(1, 1, 1, 0.95f);
        float extra = pass == 0 ? 2.5f : 0.0f;
        p.Fill(c - Vec2(64), c + Vec2(64),
               [&](Vec2 q) {
                   float ring = sdf::Ring(q, c, 30, 1.6f + extra);
                   // Gaps where the ticks cross the ring.
                   Vec2 d = math::Abs(q - c);
                   // The cut is a plus-shaped band 6 pixels to either side of the axes. In the ink
                   // pass it narrows to 3.5, so the outline also wraps the ring's cut ends.
                   ring = sdf::Subtract(ring, std::min(d.x, d.y) - 6.0f + extra);
                   float ticks = 1e9f;
                   for (Vec2 dir : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
                       ticks = std::min(ticks, sdf::Segment(q, c + dir * 12.0f, c + dir * 44.0f, 1.8f + extra));
                   return std::min({ring, ticks, sdf::Circle(q, c, 2.5f + extra)});
               },
               col);
    }
}

void GrenadeWarning(Painter& p) {
    Vec2 c = p.Centre();
    // A positive inset moves the edges inwards and a negative one outwards. The fills at -6, 0 and
    // 9 therefore leave a 6 pixel ink border and a 9 pixel red band round the paper, and must be
    // drawn from largest to smallest.
    auto tri = [&](Vec2 q, float inset) {
        return sdf::Convex(q, {{14, 18}, {114, 18}, {64, 112}}) + inset;
    };
    p.Fill({10, 10}, {118, 118}, [&](Vec2 q) { return tri(q + Vec2(0, 3), -6); }, pal::WithAlpha(pal::ink, 0.5f), 2.0f);
    p.Fill({10, 10}, {118, 118}, [&](Vec2 q) { return tri(q, -6); }, pal::ink);
    p.Fill({10, 10}, {118, 118}, [&](Vec2 q) { return tri(q, 0); }, pal::cancel);
    p.Fill({10, 10}, {118, 118}, [&](Vec2 q) { return tri(q, 9); }, pal::paper);
    // Grenade: body, lever and pin ring.
    Vec2 g = c + Vec2(0, -8);
    p.Fill(g - Vec2(20), g + Vec2(20), [&](Vec2 q) {
        // Ellipse distance by scaling to a unit circle; the factor 14 is the shorter half-axis, so
        // it is exact only along x.
        Vec2 e = (q - g) / Vec2(14, 17);
        return (math::Length(e) - 1.0f) * 14.0f;
    }, pal::ink);
    p.RoundRect(g + Vec2(-7, 14), g + Vec2(7, 22), 2, pal::ink);
    p.Line(g + Vec2(5, 21), g + Vec2(16, 6), 4.0f, pal::ink);
    p.Ring(g + Vec2(-10, 24), 4.5f, 2.0f, pal::ink);
    // At 7 pixels above or below its centre the body is still about 12.8 wide to each side, so
    // ribs reaching 12 stay on it.
    for (int i = -1; i <= 1; ++i) p.Line(g + Vec2(-12, i * 7.0f), g + Vec2(12, i * 7.0f), 1.5f, pal::WithAlpha(pal::paper, 0.5f));
}

// An exclamation mark on a red disc: the dot's top at -6.8 and the bar's foot at -4 leave a gap of
// 2.8 pixels.
void BotIndicator(Painter& p) {
    Vec2 c = p.Centre();
    p.Circle(c, 29, pal::ink);
    p.Circle(c, 25, pal::cancel);
    p.Ring(c, 20, 1.5f, pal::WithAlpha(pal::paper, 0.6f));
    p.RoundRect(c + Vec2(-4, -4), c + Vec2(4, 17), 3, pal::paper);
    p.Circle(c + Vec2(0, -11), 4.2f, pal::paper);
}

// A life key of the arena: a round bow, the shaft and two teeth, in amber
// with a dark edge so it reads on any panel.
void LifeKey(Painter& p) {
    auto key = [](Vec2 q) {
        // The absolute value turns the disc's edge into a band 4.5 pixels to each side of radius
        // 11, so the bow is hollow from the centre out to 6.5.
        const float bow = std::abs(sdf::Circle(q, {19, 32}, 11)) - 4.5f;
        const float shaft = sdf::RoundBox(q, {41, 32}, {16, 3.5f}, 1.5f);
        const float tooth1 = sdf::RoundBox(q, {48, 40}, {3, 6}, 1);
        const float tooth2 = sdf::RoundBox(q, {55, 38.5f}, {2.5f, 4.5f}, 1);
        return std::min({bow, shaft, tooth1, tooth2});
    };
    p.Fill({0, 0}, {64, 64}, [&](Vec2 q) { return key(q) - 2.5f; }, pal::ink);
    p.Shade({0, 0}, {64, 64}, key, [](Vec2 q, float) { return pal::Mix(pal::accentLit, pal::accent, q.y / 64.0f); });
}

// The tip is at y = 6 and the shaft above it, so the unrotated arrow points down; code that turns
// it has to count from there.
void PointerIndicator(Painter& p) {
    auto arrow = [](Vec2 q) {
        return std::min(sdf::Convex(q, {{32, 6}, {56, 30}, {8, 30}}), sdf::RoundBox(q, {32, 42}, {9, 14}, 2));
    };
    p.Fill({0, 0}, {64, 64}, [&](Vec2 q) { return arrow(q) - 3.5f; }, pal::ink);
    p.Shade({0, 0}, {64, 64}, arrow, [](Vec2 q, float) { return pal::Mix(pal::accent, pal::accentLit, q.y / 64.0f); });
}

// Blood made of metaballs: a few big drops, a spray of small ones and drips.
void BloodSplash(Painter& p, uint32_t seed, bool spread) {
    struct Blob { Vec2 c; float r; };
    std::vector<Blob> blobs;
    Vec2 size = p.Size();
    // Each cluster adds 1 large drop, 14 spray drops and 3 drips of 6 blobs, 33 in all, so the
    // spread form has 99. The field below loops over the full list for each sample, so more blobs
    // cost time across the picture.
    int clusters = spread ? 3 : 1;
    for (int k = 0; k < clusters; ++k) {
        Vec2 centre = spread ? Vec2(Hash01(k * 3 + 1, seed), Hash01(k * 3 + 2, seed)) * size * 0.8f + size * 0.1f
                             : size * 0.5f;
        float scale = size.x * (spread ? 0.09f : 0.16f) * (0.7f + 0.6f * Hash01(k, seed + 9));
        blobs.push_back({centre, scale});
        for (int i = 0; i < 14; ++i) {
            float a = Hash01(i * 17 + k, seed) * 6.2831853f;
            float dist = scale * (0.6f + 1.8f * Hash01(i * 31 + k, seed + 1));
            // Spray shrinks with distance: dist runs from 0.6 to 2.4 times scale, so the last
            // factor falls from 1.35 to 0.6. The floor of 1.5 pixels keeps the smallest drops
            // visible.
            float r = scale * (0.12f + 0.35f * Hash01(i * 7 + k, seed + 2)) * (1.6f - dist / (scale * 2.4f));
            blobs.push_back({centre + Vec2(std::cos(a), std::sin(a)) * dist, std::max(r, 1.5f)});
        }
        for (int i = 0; i < 3; ++i) {  // drips run down
            float x = centre.x + scale * (Hash01(i + 40 + k, seed) - 0.5f) * 1.4f;
            float len = scale * (1.0f + 1.5f * Hash01(i + 50 + k, seed));
            for (int j = 0; j < 6; ++j)
                blobs.push_back({{x, centre.y - len * j / 6.0f}, scale * 0.14f * (1.0f - j * 0.08f)});
        }
    }
    p.Shade({0, 0}, size,
            [&](Vec2 q) {
                float field = 0;
                for (auto& b : blobs) {
                    Vec2 d = q - b.c;
                    // A lone blob reaches 1 at a distance of sqrt(r * r - 1), about 9.95 for r =
                    // 10. Neighbours add up, so close drops melt together. The + 1 prevents a
                    // division by zero at a blob's centre.
                    field += b.r * b.r / (math::Dot(d, d) + 1.0f);
                }
                // Field 1 at the edge; scale to pixels by the gradient's rough size.
                return (1.0f - field) * 6.0f;
            },
            [&](Vec2 q, float d) {
                // Full depth needs d = -18, which is a field of 4; thin edges and small drips stay
                // brighter than the middle of a pool.
                float depth = std::clamp(-d / 18.0f, 0.0f, 1.0f);
                float n = ValueNoise2(q.x * 0.08f, q.y * 0.08f, seed);
                Color c = pal::Mix(pal::Mix(pal::blood, Color::Hex(0xC21A1A), n * 0.5f), Color::Hex(0x4A0306), depth * 0.6f);
                return pal::WithAlpha(c, 0.92f);
            });
}

// Fades from centreAlpha inside the inner radius to the edge colour's own alpha in the corners.
// inner must stay below 1, as 1 - inner is a divisor.
void Vignette(Painter& p, Color edge, float inner, float power, float centreAlpha) {
    Vec2 c = p.Centre();
    p.Background([&](Vec2 q) {
        Vec2 e = (q - c) / c;
        // The offset is already in half-sizes, so a corner has length sqrt(2); dividing by that
        // puts corners at 1 and the middle of each side at about 0.71.
        float r = math::Length(e) / 1.41421356f;
        float k = std::clamp((r - inner) / (1.0f - inner), 0.0f, 1.0f);
        return pal::WithAlpha(edge, centreAlpha + (edge.a - centreAlpha) * std::pow(k, power));
    });
}

}  // namespace

// The blood pictures differ just by seed (101, 108, 115 and so on), so changing a seed redraws
// that splash. low_health has a clear centre, while dead_tint starts at 0.45 and covers the whole
// picture.
void RegisterHudPictures() {
    RegisterPicture("health_frame", 256, 32, HealthFrame);
    RegisterPicture("health_fill", 256, 32, HealthFill);
    RegisterPicture("crosshair", 128, 128, Crosshair);
    RegisterPicture("grenade_warning", 128, 128, GrenadeWarning);
    RegisterPicture("bot_indicator", 64, 64, BotIndicator);
    RegisterPicture("pointer_indicator", 64, 64, PointerIndicator);
    RegisterPicture("life_key", 64, 64, LifeKey);
    for (int i = 0; i < kBloodPictures; ++i)
        RegisterPicture("blood_" + std::to_string(i), 256, 256,
                        [i](Painter& p) { BloodSplash(p, 101 + i * 7, true); });
    RegisterPicture("blood_splat", 128, 128, [](Painter& p) { BloodSplash(p, 77, false); });
    RegisterPicture("low_health", 256, 256, [](Painter& p) { Vignette(p, pal::WithAlpha(Color::Hex(0xD01010), 0.85f), 0.45f, 1.6f, 0.0f); });
    RegisterPicture("dead_tint", 128, 128, [](Painter& p) { Vignette(p, pal::WithAlpha(Color::Hex(0x3A0000), 0.92f), 0.1f, 1.2f, 0.45f); });
}

}  // namespace cl::art
