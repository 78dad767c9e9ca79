/*
 * Generates meshes from formulas: a shape function fills a MeshBuilder with vertices and triangles
 * and gets a shared Mesh from its Finish. A triangle faces the side that Cross(b - a, c - a)
 * points to. AddPolygon sets that order from a point inside the shape and AddOriented from the
 * vertex normals, so shapes can list corners in either direction. A flat builder splits its
 * triangles apart in Finish and gives each a face normal, while a smooth one keeps the normals it
 * was given. RegisterMeshes ties recipes to the kit names that models ask for.
 */
#include "art/MeshKit.h"

#include "art/Noise.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace cl::art {

namespace {

constexpr float kTau = 6.28318530718f;

// Falls back to straight up for a vector of almost no length, such as the cross product of a
// collapsed triangle, where dividing would give NaN.
Vec3 SafeNormalize(Vec3 v) {
    float len = math::Length(v);
    return len > 1e-12f ? v / len : Vec3(0, 1, 0);
}

// Planar texture coordinates from the two axes the face is least aligned with.
Vec2 PlanarUv(Vec3 p, Vec3 n) {
    // The 0.5 shift maps a centred shape of size 1 to the range 0 to 1; larger shapes run past it.
    // Ties go to x, then y.
    Vec3 a = math::Abs(n);
    if (a.x >= a.y && a.x >= a.z) return {p.z + 0.5f, p.y + 0.5f};
    if (a.y >= a.z) return {p.x + 0.5f, p.z + 0.5f};
    return {p.x + 0.5f, p.y + 0.5f};
}

// Adds a convex polygon as a fan, wound so its normal points away from `inside`.
void AddPolygon(MeshBuilder& b, const std::vector<Vec3>& pts, Vec3 inside, Color c) {
    // Points must go round the outline in order and lie in one plane, and the first three must not
    // be in line, since they alone give the normal. Fewer than three add nothing.
    if (pts.size() < 3) return;
    Vec3 centre(0);
    for (auto& p : pts) centre += p;
    centre /= static_cast<float>(pts.size());
    Vec3 n = SafeNormalize(math::Cross(pts[1] - pts[0], pts[2] - pts[0]));
    // The direction from `inside` to the polygon's centre tells which side is out. If the normal
    // disagrees, both it and the fan order are reversed, so lighting and facing stay in step.
    bool reverse = math::Dot(n, centre - inside) < 0;
    if (reverse) n = -n;
    std::vector<uint32_t> idx;
    // The polygon gets vertices of its own, so its edges stay hard even in a smooth builder.
    for (auto& p : pts) idx.push_back(b.AddVertex(p, n, PlanarUv(p, n), c));
    // Four points give the triangles 0-1-2 and 0-2-3.
    for (size_t i = 1; i + 1 < idx.size(); ++i) {
        if (reverse)
            b.AddTriangle(idx[0], idx[i + 1], idx[i]);
        else
            b.AddTriangle(idx[0], idx[i], idx[i + 1]);
    }
}

// Adds a triangle of already placed vertices, wound to agree with their normals.
void AddOriented(MeshBuilder& b, uint32_t i0, uint32_t i1, uint32_t i2) {
    auto& v = b.mesh.vertices;
    // Compares the triangle's facing with the sum of its vertex normals, so those normals must be
    // set first. A triangle with no area gives 0 and keeps its order.
    Vec3 geo = math::Cross(v[i1].position - v[i0].position, v[i2].position - v[i0].position);
    Vec3 hint = v[i0].normal + v[i1].normal + v[i2].normal;
    if (math::Dot(geo, hint) < 0)
        b.AddTriangle(i0, i2, i1);
    else
        b.AddTriangle(i0, i1, i2);
}

void RecomputeSmoothNormals(Mesh& m) {
    for (auto& v : m.vertices) v.normal = Vec3(0);
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        auto &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        // Left unnormalised on purpose: its length is twice the triangle's area, so large
        // triangles weigh more in the sum. Smoothing works only across vertices that triangles
        // share by index.
        Vec3 n = math::Cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : m.vertices) v.normal = SafeNormalize(v.normal);
}

}  // namespace

// Returns the new vertex's index, which the triangle calls take.
uint32_t MeshBuilder::AddVertex(Vec3 p, Vec3 n, Vec2 uv, Color c) {
    mesh.vertices.push_back({p, n, uv, c});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
    // Unlike AddPolygon, this trusts the caller's order: a, b, c, d must go round the quad so that
    // the cross product points to the visible side.
    Vec3 n = SafeNormalize(math::Cross(b - a, c - a));
    uint32_t ia = AddVertex(a, n, {0, 0}, col), ib = AddVertex(b, n, {0, 1}, col);
    uint32_t ic = AddVertex(c, n, {1, 1}, col), id = AddVertex(d, n, {1, 0}, col);
    AddTriangle(ia, ib, ic);
    AddTriangle(ia, ic, id);
}

void MeshBuilder::Append(const Mesh& m, Vec3 offset, Vec3 scale) {
    // The appended indices count from 0, so they are moved past the vertices already held.
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (auto v : m.vertices) {
        v.position = v.position * scale + offset;
        // Normals divide by the scale where positions multiply, which keeps them square to a
        // stretched surface: with scale (2, 1, 1) a 45 degree slope in x and y leans further
        // toward y. No component may be 0.
        v.normal = SafeNormalize(v.normal / scale);
        mesh.vertices.push_back(v);
    }
    // An odd number of negative components mirrors the mesh and turns its triangles inside out, so
    // two corners are swapped to turn them back.
    bool mirrored = scale.x * scale.y * scale.z < 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        if (mirrored)
            AddTriangle(base + m.indices[t], base + m.indices[t + 2], base + m.indices[t + 1]);
        else
            AddTriangle(base + m.indices[t], base + m.indices[t + 1], base + m.indices[t + 2]);
    }
}

std::shared_ptr<Mesh> MeshBuilder::Finish(std::string name) {
    auto out = std::make_shared<Mesh>();
    out->name = std::move(name);
    // The smooth path moves the buffers out, so the builder has nothing left to finish a second
    // time.
    if (!flat) {
        out->vertices = std::move(mesh.vertices);
        out->indices = std::move(mesh.indices);
        return out;
    }
    // One vertex per index, because no corner is shared: a plain box has 12 triangles and so 36
    // vertices.
    out->vertices.reserve(mesh.indices.size());
    out->indices.reserve(mesh.indices.size());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vertex a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
               c = mesh.vertices[mesh.indices[t + 2]];
        // Replaces the normals passed to AddVertex. In a flat builder the winding alone decides
        // how a face is lit.
        Vec3 n = SafeNormalize(math::Cross(b.position - a.position, c.position - a.position));
        for (Vertex* v : {&a, &b, &c}) {
            v->normal = n;
            out->indices.push_back(static_cast<uint32_t>(out->vertices.size()));
            out->vertices.push_back(*v);
        }
    }
    return out;
}

// With no bevel the cut is 0, so only the six faces are made.
std::shared_ptr<Mesh> Box(Vec3 size, Color c) { return BevelBox(size, 0.0f, c); }

std::shared_ptr<Mesh> BevelBox(Vec3 size, float bevel, Color c) {
    MeshBuilder b(true);
    Vec3 h = size * 0.5f;
    // The bevel is a share of the smallest half size: 0.2 on a cube of size 1 cuts 0.1. The 0.95
    // limit keeps the faces from shrinking to nothing.
    float cut = std::clamp(bevel, 0.0f, 0.95f) * std::min({h.x, h.y, h.z});
    // P(axis, s): the corner point of sign s lying on the face across `axis`.
    auto P = [&](int axis, Vec3 s) {
        // Pulls all three axes in by the cut, then puts `axis` back on the surface. For that cube,
        // axis x and signs (1, 1, 1) give (0.5, 0.4, 0.4).
        Vec3 p = (h - Vec3(cut)) * s;
        p[axis] = h[axis] * s[axis];
        return p;
    };
    const Vec3 o(0);
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            std::vector<Vec3> face;
            // The sign pairs go round the face; in another order the outline would cross itself.
            for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                Vec3 s;
                s[axis] = sa;
                s[u] = su;
                s[v] = sv;
                face.push_back(P(axis, s));
            }
            AddPolygon(b, face, o, c);
        }
    }
    if (cut > 0) {
        // Edge strips between two faces, then corner triangles.
        for (int along = 0; along < 3; ++along) {
            int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
            for (float s1 : {-1.0f, 1.0f})
                for (float s2 : {-1.0f, 1.0f}) {
                    // The two ends of one edge. For the cube's edge along z at +x +y, the strip
                    // joins (0.5, 0.4) on the x face to (0.4, 0.5) on the y face.
                    Vec3 lo, hi;
                    lo[along] = -1;
                    hi[along] = 1;
                    lo[a1] = hi[a1] = s1;
                    lo[a2] = hi[a2] = s2;
                    AddPolygon(b, {P(a1, lo), P(a2, lo), P(a2, hi), P(a1, hi)}, o, c);
                }
        }
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    Vec3 s(sx, sy, sz);
                    // Closes a corner with the point each of its three faces has there.
                    AddPolygon(b, {P(0, s), P(1, s), P(2, s)}, o, c);
                }
    }
    return b.Finish(cut > 0 ? "bevel_box" : "box");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, bool flat, Color c) {
    segments = std::max(segments, 3);
    // Smooth even when `flat` is asked for: AddPolygon already gives each facet its own vertices
    // and normal, and the caps need hard edges either way.
    MeshBuilder b(false);
    float hy = height * 0.5f;
    std::vector<Vec3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        float a = kTau * i / segments;
        top.push_back({radius * std::cos(a), hy, radius * std::sin(a)});
        bottom.push_back({radius * std::cos(a), -hy, radius * std::sin(a)});
    }
    AddPolygon(b, top, Vec3(0), c);
    AddPolygon(b, bottom, Vec3(0), c);
    if (flat) {
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            AddPolygon(b, {bottom[i], bottom[j], top[j], top[i]}, Vec3(0), c);
        }
    } else {
        std::vector<uint32_t> lo, hi;
        // One more column than there are segments. The last repeats the first position with u = 1,
        // so the texture doesn't run backwards across the closing strip.
        for (int i = 0; i <= segments; ++i) {
            int k = i % segments;
            Vec3 n = SafeNormalize(Vec3(top[k].x, 0, top[k].z));
            float u = static_cast<float>(i) / segments;
            lo.push_back(b.AddVertex(bottom[k], n, {u, 0}, c));
            hi.push_back(b.AddVertex(top[k], n, {u, 1}, c));
        }
        for (int i = 0; i < segments; ++i) {
            AddOriented(b, lo[i], lo[i + 1], hi[i + 1]);
            AddOriented(b, lo[i], hi[i + 1], hi[i]);
        }
    }
    return b.Finish("cylinder");
}

namespace {

// Rows of a lat-long surface: each row is a ring of (position, normal); the
// first and last rows may be single pole points. Rows are joined in order.
using Ring = std::vector<std::pair<Vec3, Vec3>>;

// Needs at least two rows, since v divides by one less than their number. Single-point rows must
// not be neighbours: the side opposite a pole is read as a full ring.
std::shared_ptr<Mesh> Loft(const std::vector<Ring>& rows, int segments, bool flat, Color c, std::string name) {
    MeshBuilder b(flat);
    std::vector<std::vector<uint32_t>> idx;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<uint32_t> row;
        for (size_t i = 0; i < rows[r].size(); ++i) {
            float u = rows[r].size() == 1 ? 0.5f : static_cast<float>(i) / segments;
            float v = 1.0f - static_cast<float>(r) / (rows.size() - 1);
            row.push_back(b.AddVertex(rows[r][i].first, rows[r][i].second, {u, v}, c));
        }
        idx.push_back(row);
    }
    // Rings carry segments + 1 entries (a seam for the texture coordinates).
    for (size_t r = 0; r + 1 < idx.size(); ++r) {
        auto& a = idx[r];
        auto& d = idx[r + 1];
        for (int i = 0; i < segments; ++i) {
            // A pole takes one triangle per segment; two full rings take two.
            if (a.size() == 1) {
                AddOriented(b, a[0], d[i], d[i + 1]);
            } else if (d.size() == 1) {
                AddOriented(b, a[i], a[i + 1], d[0]);
            } else {
                AddOriented(b, a[i], a[i + 1], d[i + 1]);
                AddOriented(b, a[i], d[i + 1], d[i]);
            }
        }
    }
    return b.Finish(std::move(name));
}

Ring LatRing(float radius, float phi, float yOffset, int segments) {
    Ring ring;
    float sp = std::sin(phi), cp = std::cos(phi);
    // A threshold rather than a test for 0, because the sine of a float pi isn't exactly 0.
    // Without it the bottom pole would become a full ring of nearly equal points.
    if (sp < 1e-5f) {
        Vec3 n(0, cp > 0 ? 1.0f : -1.0f, 0);
        ring.push_back({n * radius + Vec3(0, yOffset, 0), n});
        return ring;
    }
    for (int i = 0; i <= segments; ++i) {
        // The remainder makes the last entry repeat the first point exactly, which closes the ring
        // without a crack.
        float a = kTau * (i % segments) / segments;
        Vec3 n(sp * std::cos(a), cp, sp * std::sin(a));
        ring.push_back({n * radius + Vec3(0, yOffset, 0), n});
    }
    return ring;
}

}  // namespace

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings, bool flat, Color c) {
    segments = std::max(segments, 3);
    // Two rings leave one full ring between the poles, the least Loft can join.
    rings = std::max(rings, 2);
    std::vector<Ring> rows;
    for (int r = 0; r <= rings; ++r) rows.push_back(LatRing(radius, math::kPi * r / rings, 0, segments));
    return Loft(rows, segments, flat, c, "sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings, Color c) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // `height` includes both round ends, so this is half the straight part: radius 0.5 and height
    // 2 give 0.5. A height under twice the radius gives 0, and the result is a sphere taller than
    // asked.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Ring> rows;
    for (int r = 0; r <= rings; ++r) rows.push_back(LatRing(radius, 0.5f * math::kPi * r / rings, half, segments));
    // The middle ring is emitted twice, once at +half and once at -half, and the strip between the
    // two is the straight wall.
    for (int r = 0; r <= rings; ++r)
        rows.push_back(LatRing(radius, 0.5f * math::kPi * (1.0f + static_cast<float>(r) / rings), -half, segments));
    return Loft(rows, segments, false, c, "capsule");
}

std::shared_ptr<Mesh> Icosphere(float radius, int subdivisions, bool flat, Color c) {
    // The golden ratio: with it, these 12 points form a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> pts = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : pts) p = math::Normalize(p);
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Each pass splits a triangle into four, so 20 faces become 80, then 320. The limit of 5 stops
    // at 20480.
    for (int s = 0; s < std::clamp(subdivisions, 0, 5); ++s) {
        // Remembers the midpoint of each edge so that the two faces sharing it also share the
        // vertex. A fresh map per pass is enough, because the split edges aren't used again.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
        auto Mid = [&](uint32_t a, uint32_t b) {
            // Neighbouring faces walk their shared edge in opposite directions; sorting the ends
            // gives both the same key.
            auto key = std::minmax(a, b);
            if (auto it = mid.find(key); it != mid.end()) return it->second;
            // Normalising pushes the midpoint out onto the unit sphere; without it the passes
            // would only divide flat faces.
            pts.push_back(math::Normalize(pts[a] + pts[b]));
            return mid[key] = static_cast<uint32_t>(pts.size() - 1);
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (auto& f : faces) {
            uint32_t ab = Mid(f[0], f[1]), bc = Mid(f[1], f[2]), ca = Mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    MeshBuilder b(flat);
    // Points stay at unit length until here, so each serves as its own normal and the radius
    // applies only to the position.
    for (auto& p : pts)
        b.AddVertex(p * radius, p, {0.5f + std::atan2(p.z, p.x) / kTau, 0.5f + std::asin(p.y) / math::kPi}, c);
    for (auto& f : faces) AddOriented(b, f[0], f[1], f[2]);
    return b.Finish("icosphere");
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments, bool flat, Color c) {
    segments = std::max(segments, 3);
    MeshBuilder b(false);
    // The base is at y = 0, not centred as in Cylinder. `inside` lies within the solid and gives
    // AddPolygon its outward side.
    Vec3 tip(0, height, 0), inside(0, height * 0.25f, 0);
    std::vector<Vec3> rim;
    for (int i = 0; i < segments; ++i) {
        float a = kTau * i / segments;
        rim.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    AddPolygon(b, rim, inside, c);
    float slope = radius / std::max(height, 1e-6f);
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        if (flat) {
            AddPolygon(b, {rim[i], rim[j], tip}, inside, c);
            continue;
        }
        // Tilts the outward direction up to match the side. With radius 0.5 and height 1 a rim
        // normal points along 0.5 out and 0.25 up, at right angles to the slope.
        auto N = [&](Vec3 p) { return SafeNormalize(Vec3(p.x, slope * radius, p.z)); };
        Vec3 mid = (rim[i] + rim[j]) * 0.5f;
        uint32_t a = b.AddVertex(rim[i], N(rim[i]), {0, 0}, c);
        uint32_t d = b.AddVertex(rim[j], N(rim[j]), {1, 0}, c);
        // The tip is repeated per segment with that segment's middle normal, since no single
        // normal suits the sides meeting there.
        uint32_t t = b.AddVertex(tip, N(mid), {0.5f, 1}, c);
        AddOriented(b, a, d, t);
    }
    return b.Finish("cone");
}

// With variation and bump at 0, Ground gives the plain colour at y = 0.
std::shared_ptr<Mesh> Plane(Vec2 size, int divisions, Color c) { return Ground(size, divisions, c, 0.0f, 0.0f); }

std::shared_ptr<Mesh> Ground(Vec2 size, int divisions, Color c, float variation, float bump, uint32_t seed) {
    divisions = std::clamp(divisions, 1, 256);
    MeshBuilder b(false);
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            float u = static_cast<float>(i) / divisions, v = static_cast<float>(j) / divisions;
            // Scales the colour in broad patches, while the tint below varies by vertex, shifting
            // red and blue opposite ways for warmer and cooler spots.
            float k = 1.0f + variation * (2.0f * ValueNoise2(u * 6, v * 6, seed) - 1.0f);
            float tint = variation * 0.5f * (Hash01(static_cast<uint32_t>(i * 7919 + j * 104729), seed) - 0.5f);
            Color col{c.r * k + tint, c.g * k, c.b * k - tint, c.a};
            // A seed of its own, so the bumps don't follow the colour patches.
            float y = bump * (ValueNoise2(u * 4, v * 4, seed + 1) - 0.5f);
            // Texture coordinates are in length units, so a texture repeats at the same size on
            // any ground. The normal points up for now, and AddOriented needs it to face the
            // triangles upward.
            b.AddVertex({(u - 0.5f) * size.x, y, (v - 0.5f) * size.y}, {0, 1, 0}, {u * size.x, v * size.y}, col);
        }
    int w = divisions + 1;
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) {
            // `d` is the next vertex in x, `e` the next in z and `f` the one across.
            uint32_t a = j * w + i, d = a + 1, e = a + w, f = e + 1;
            AddOriented(b, a, e, f);
            AddOriented(b, a, f, d);
        }
    // Must follow the triangles, because it works from their winding. A level plane keeps its
    // upward normals.
    if (bump != 0.0f) RecomputeSmoothNormals(b.mesh);
    return b.Finish(variation > 0 ? "ground" : "plane");
}

std::shared_ptr<Mesh> Wedge(Vec3 size, Color c) {
    MeshBuilder b(true);
    Vec3 h = size * 0.5f;
    Vec3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z), b2(h.x, -h.y, h.z), b3(-h.x, -h.y, h.z);
    // The top edge is at -z, so the slope falls toward +z.
    Vec3 t0(-h.x, h.y, -h.z), t1(h.x, h.y, -h.z);
    Vec3 inside = (b0 + b1 + b2 + b3 + t0 + t1) / 6.0f;
    AddPolygon(b, {b0, b1, b2, b3}, inside, c);
    AddPolygon(b, {b0, b1, t1, t0}, inside, c);
    AddPolygon(b, {t0, t1, b2, b3}, inside, c);
    AddPolygon(b, {b0, t0, b3}, inside, c);
    AddPolygon(b, {b1, t1, b2}, inside, c);
    return b.Finish("wedge");
}

std::shared_ptr<Mesh> Quad(Vec2 size, Color c) {
    MeshBuilder b(false);
    Vec2 h = size * 0.5f;
    // Front (toward -z), then the same corners wound the other way for the back.
    Vec3 p[4] = {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}};
    Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (float side : {-1.0f, 1.0f}) {
        uint32_t i[4];
        // The back has its own vertices because its normal differs, and its u is mirrored so that
        // the picture also reads the right way round from behind.
        for (int k = 0; k < 4; ++k) i[k] = b.AddVertex(p[k], {0, 0, side}, side < 0 ? uv[k] : Vec2(1 - uv[k].x, uv[k].y), c);
        AddOriented(b, i[0], i[1], i[2]);
        AddOriented(b, i[0], i[2], i[3]);
    }
    return b.Finish("quad");
}

std::shared_ptr<Mesh> SkyDome(float radius, Color top, Color horizon, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    MeshBuilder b(false);
    std::vector<std::vector<uint32_t>> idx;
    // From the zenith down to a little below the horizon, so no gap shows.
    for (int r = 0; r <= rings; ++r) {
        // Runs 0.15 radians past the horizontal, about 8.6 degrees.
        float phi = (0.5f * math::kPi + 0.15f) * r / rings;
        // 1 at the zenith and 0 at the horizon; at 60 degrees from the zenith it is about 0.66.
        // The clamp matters below the horizon, where the cosine is negative and a fractional power
        // would give NaN.
        float k = std::pow(std::clamp(std::cos(phi), 0.0f, 1.0f), 0.6f);
        Color col{horizon.r + (top.r - horizon.r) * k, horizon.g + (top.g - horizon.g) * k,
                  horizon.b + (top.b - horizon.b) * k, 1};
        std::vector<uint32_t> row;
        int count = r == 0 ? 1 : segments + 1;
        for (int i = 0; i < count; ++i) {
            float a = kTau * (i % segments) / segments;
            Vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
            // Normals point inward, so AddOriented faces the triangles toward a viewer inside the
            // dome.
            row.push_back(b.AddVertex(n * radius, -n, {static_cast<float>(i) / segments, 1.0f - float(r) / rings}, col));
        }
        idx.push_back(row);
    }
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            if (r == 0) {
                AddOriented(b, idx[0][0], idx[1][i], idx[1][i + 1]);
            } else {
                AddOriented(b, idx[r][i], idx[r][i + 1], idx[r + 1][i + 1]);
                AddOriented(b, idx[r][i], idx[r + 1][i + 1], idx[r + 1][i]);
            }
        }
    return b.Finish("sky_dome");
}

void RegisterMeshes() {
    auto reg = [](std::string name, std::function<std::shared_ptr<Mesh>()> make) {
        // Name and recipe are captured by value, so the stored function doesn't depend on this
        // call's locals. It renames the mesh from the general "cylinder" or "box" to the kit name.
        Meshes::Register(name, [name, make] {
            auto m = make();
            m->name = name;
            return m;
        });
    };
    reg("kit_box", [] { return Box(); });
    reg("kit_bevel_box", [] { return BevelBox(Vec3(1), 0.2f); });
    // One unit across and one high, so a part's scale is its size.
    reg("kit_cylinder", [] { return Cylinder(0.5f, 1.0f, 12, false); });
    reg("kit_cylinder_flat", [] { return Cylinder(0.5f, 1.0f, 8, true); });
    // Few sides: a software renderer pays per triangle, and at game distances 8 read as round.
    reg("kit_capsule", [] { return Capsule(0.5f, 2.0f, 8, 2); });
    reg("kit_sphere", [] { return Sphere(0.5f, 10, 6); });
    // One pass gives 80 facets; the smooth one below has 320 triangles.
    reg("kit_icosphere", [] { return Icosphere(0.5f, 1, true); });
    reg("kit_icosphere_smooth", [] { return Icosphere(0.5f, 2, false); });
    reg("kit_cone", [] { return Cone(0.5f, 1.0f, 10, true); });
    reg("kit_wedge", [] { return Wedge(); });
    reg("kit_quad", [] { return Quad(); });
    reg("kit_plane", [] { return Plane(Vec2(1), 1); });
    reg("kit_ground", [] { return Ground(Vec2(80, 80), 40, Color::White(), 0.12f, 0.06f); });
    reg("kit_sky_dome", [] { return SkyDome(400.0f, Color::Hex(0x3E6FB0), Color::Hex(0xC9DCEB)); });
}

}  // namespace cl::art
