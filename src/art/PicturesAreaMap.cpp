// The level map scene's ground, in four tiles laid side by side: one road
// through the 40 level places of LevelMapLayout() across all four, a river,
// trees off the road. The places themselves are left to the scene's level
// buttons, so the ground has no marks of its own there.
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Pictures.h"

#include <algorithm>
#include <cmath>

namespace cl::art {

namespace pal = palette;

namespace {
constexpr int kTileW = 512, kTileH = 192;
constexpr float kWide = kAreaMapTiles * kTileW;

float RiverY(float x) { return kTileH * (0.16f + 0.05f * std::sin(x * 0.011f)); }

void Tile(Painter& p, int tile) {
    const Vec2 s = p.Size();
    const float x0 = static_cast<float>(tile * kTileW);
    const auto& places = LevelMapLayout();
    std::vector<Vec2> road;
    for (const Vec2& f : places) road.push_back({f.x * kWide - x0, f.y * kTileH});
    auto roadDistance = [&](Vec2 q, float hw) {
        float d = 1e9f;
        for (size_t k = 0; k + 1 < road.size(); ++k) d = std::min(d, sdf::Segment(q, road[k], road[k + 1], hw));
        return d;
    };
    p.Background([&](Vec2 q) {
        const float gx = q.x + x0;
        const float n = Fbm2(gx * 0.018f, q.y * 0.018f, 21, 4);
        Color c = pal::Mix(pal::Scale(pal::ground, 0.85f), pal::sand, std::clamp((n - 0.45f) * 2.5f, 0.0f, 1.0f));
        const float fine = Hash2(static_cast<int>(gx), static_cast<int>(q.y), 5) * 0.05f;
        const float rv = std::abs(q.y - RiverY(gx));
        if (rv < 8) c = pal::Mix(Color::Hex(0x2C6DA8), Color::Hex(0x4F95CF), rv / 8);
        return Color(c.r + fine, c.g + fine, c.b + fine, 1);
    });
    // Trees keep off the road and the river; those near a tile's edge are
    // drawn on both tiles so nothing is cut at the seam.
    for (int i = 0; i < 40 * kAreaMapTiles; ++i) {
        const Vec2 g(Hash01(i, 41) * kWide, Hash01(i, 42) * kTileH);
        const Vec2 q(g.x - x0, g.y);
        const float r = 3.5f + 3.0f * Hash01(i, 43);
        if (q.x < -r - 2 || q.x > s.x + r + 2) continue;
        if (roadDistance(q, 10.0f) < 0 || std::abs(g.y - RiverY(g.x)) < 12) continue;
        p.Circle(q + Vec2(1.5f, -1.5f), r, pal::WithAlpha(pal::ink, 0.35f));
        p.Circle(q, r, pal::Scale(pal::riflemanHelmet, 0.8f + 0.3f * Hash01(i, 44)));
    }
    p.Fill({0, 0}, s, [&](Vec2 q) { return roadDistance(q, 6.0f); }, pal::Scale(pal::wood, 0.7f));
    p.Fill({0, 0}, s, [&](Vec2 q) { return roadDistance(q, 4.2f); }, pal::sand);
    for (size_t k = 0; k + 1 < road.size(); ++k) {
        const Vec2 a = road[k], b = road[k + 1];
        p.Line(a + (b - a) * 0.35f, a + (b - a) * 0.65f, 1.1f, pal::WithAlpha(pal::paper, 0.8f));
    }
}
}  // namespace

void RegisterAreaMapPictures() {
    for (int t = 0; t < kAreaMapTiles; ++t)
        RegisterPicture("area_map_" + std::to_string(t), kTileW, kTileH, [t](Painter& p) { Tile(p, t); });
}

}  // namespace cl::art
