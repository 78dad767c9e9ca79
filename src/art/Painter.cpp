/*
 * Each drawing call turns a shape into a bounding box and a signed distance function, and Fill
 * visits the pixels of that box and hands their coverage to Blend. Pixels are held as float RGBA
 * with colour not premultiplied by alpha. Every call composites over what is already there, so
 * drawing order decides what ends up on top. WriteTo converts the finished picture to bytes.
 */
#include "art/Painter.h"

namespace cl::art {

float sdf::Convex(Vec2 p, const std::vector<Vec2>& pts) {
    // With no area to fill, the huge distance gives zero coverage, so nothing is drawn.
    if (pts.size() < 3) return 1e9f;
    // Orientation decides which side of each edge is inside.
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area. For (0,0), (1,0), (1,1) it is 1, and the first edge's
    // normal (0,-1) already points outward; the reverse order sums to -1 and flips it.
    float sign = area >= 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    bool outsideCorner = true;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 e = b - a;
        Vec2 n = math::Normalize(Vec2(e.y, -e.x)) * sign;  // outward
        float side = math::Dot(p - a, n);
        d = std::max(d, side);
        float t = math::Dot(p - a, e) / std::max(math::Dot(e, e), 1e-6f);
        if (side > 0 && t >= 0 && t <= 1) outsideCorner = false;
    }
    // Past a corner, the largest edge distance is too short and would leave sharp tips poking out.
    if (d > 0 && outsideCorner) {
        // Beyond a corner: the nearest corner gives the true distance.
        float best = 1e9f;
        for (auto& q : pts) best = std::min(best, math::Length(p - q));
        return std::max(d, best);
    }
    return d;
}

void Painter::Blend(int x, int y, Color c, float cover) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Vec4& d = px[Index(x, y)];
    float sa = std::clamp(c.a * cover, 0.0f, 1.0f);
    float oa = sa + d.w * (1 - sa);
    // Dividing by a zero alpha would give invalid colours, so the pixel stays clear.
    if (oa <= 1e-6f) {
        d = Vec4(c.r, c.g, c.b, 0);
        return;
    }
    Vec3 rgb = (Vec3(c.r, c.g, c.b) * sa + Vec3(d) * d.w * (1 - sa)) / oa;
    d = Vec4(rgb, oa);
}

Color Painter::At(int x, int y) const {
    const Vec4& p = px[Index(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1))];
    return {p.x, p.y, p.z, p.w};
}

void Painter::Circle(Vec2 c, float r, Color col) {
    Fill(c - Vec2(r), c + Vec2(r), [=](Vec2 p) { return sdf::Circle(p, c, r); }, col);
}

void Painter::Ring(Vec2 c, float r, float width, Color col) {
    float o = r + width * 0.5f;
    Fill(c - Vec2(o), c + Vec2(o), [=](Vec2 p) { return sdf::Ring(p, c, r, width * 0.5f); }, col);
}

void Painter::Line(Vec2 a, Vec2 b, float width, Color col) {
    float hw = width * 0.5f;
    Fill(math::Min(a, b) - Vec2(hw), math::Max(a, b) + Vec2(hw), [=](Vec2 p) { return sdf::Segment(p, a, b, hw); }, col);
}

void Painter::RoundRect(Vec2 lo, Vec2 hi, float radius, Color col) {
    Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    Fill(lo, hi, [=](Vec2 p) { return sdf::RoundBox(p, c, half, radius); }, col);
}

void Painter::RoundRectOutline(Vec2 lo, Vec2 hi, float radius, float width, Color col) {
    Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    // Taking the absolute value turns the solid box into a band reaching half the width to each
    // side of its edge.
    Fill(lo - Vec2(width), hi + Vec2(width),
         [=](Vec2 p) { return std::abs(sdf::RoundBox(p, c, half, radius)) - width * 0.5f; }, col);
}

void Painter::Polygon(const std::vector<Vec2>& pts, Color col) {
    if (pts.empty()) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (auto& q : pts) {
        lo = math::Min(lo, q);
        hi = math::Max(hi, q);
    }
    Fill(lo, hi, [&](Vec2 p) { return sdf::Convex(p, pts); }, col);
}

void Painter::WriteTo(Texture& t) const {
    auto& out = t.MutablePixels();
    size_t n = std::min(out.size() / 4, px.size());
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < n; ++i) {
        out[i * 4 + 0] = to8(px[i].x);
        out[i * 4 + 1] = to8(px[i].y);
        out[i * 4 + 2] = to8(px[i].z);
        out[i * 4 + 3] = to8(px[i].w);
    }
}

}  // namespace cl::art
