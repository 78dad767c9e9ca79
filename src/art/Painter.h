// A tiny anti-aliased painter for generated pictures. Shapes are signed
// distance functions in pixels (negative inside); each pixel takes the
// shape's colour by the fraction of it the edge covers, so every outline is
// smooth at any size. Coordinates have their origin at the bottom left, as
// texture rows are stored.
#pragma once

#include "platform/Assets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cl::art {

namespace sdf {
inline float Circle(Vec2 p, Vec2 c, float r) { return math::Length(p - c) - r; }
inline float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    Vec2 q = math::Abs(p - c) - half + Vec2(r);
    return math::Length(math::Max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(math::Dot(pa, ba) / std::max(math::Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return math::Length(pa - ba * h) - halfWidth;
}
inline float Ring(Vec2 p, Vec2 c, float r, float halfWidth) { return std::abs(math::Length(p - c) - r) - halfWidth; }
// Convex polygon, corners in either order.
float Convex(Vec2 p, const std::vector<Vec2>& pts);
inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
}  // namespace sdf

class Painter {
public:
    Painter(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, Vec4(0)) {}
    int Width() const { return w; }
    int Height() const { return h; }
    Vec2 Size() const { return {static_cast<float>(w), static_cast<float>(h)}; }
    Vec2 Centre() const { return Size() * 0.5f; }

    // Each pixel gets colour(p) where the shape covers it; `pad` widens the
    // pixel box searched beyond [lo, hi] (for soft edges).
    template <typename Dist, typename Col>
    void Shade(Vec2 lo, Vec2 hi, Dist&& dist, Col&& colour, float soft = 1.0f) {
        int x0 = std::max(0, static_cast<int>(std::floor(lo.x - soft - 1)));
        int y0 = std::max(0, static_cast<int>(std::floor(lo.y - soft - 1)));
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(hi.x + soft + 1)));
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(hi.y + soft + 1)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vec2 p(x + 0.5f, y + 0.5f);
                float d = dist(p);
                float cover = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color c = colour(p, d);
                Blend(x, y, c, cover);
            }
    }
    template <typename Dist>
    void Fill(Vec2 lo, Vec2 hi, Dist&& dist, Color c, float soft = 1.0f) {
        Shade(lo, hi, dist, [c](Vec2, float) { return c; }, soft);
    }
    // Whole picture.
    template <typename Col>
    void Background(Col&& colour) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color c = colour(Vec2(x + 0.5f, y + 0.5f));
                px[Index(x, y)] = {c.r, c.g, c.b, c.a};
            }
    }

    void Circle(Vec2 c, float r, Color col);
    void Ring(Vec2 c, float r, float width, Color col);
    void Line(Vec2 a, Vec2 b, float width, Color col);
    void RoundRect(Vec2 lo, Vec2 hi, float radius, Color col);
    void RoundRectOutline(Vec2 lo, Vec2 hi, float radius, float width, Color col);
    void Polygon(const std::vector<Vec2>& pts, Color col);

    void Blend(int x, int y, Color c, float cover);
    Color At(int x, int y) const;
    void WriteTo(Texture& t) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * w + x; }
    int w, h;
    std::vector<Vec4> px;
};

}  // namespace cl::art
