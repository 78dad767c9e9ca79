// Shape descriptions and the analytic geometry of boxes, spheres and capsules.
#include "platform/physics/PhysicsInternal.h"

#include "platform/Render.h"

#include <algorithm>
#include <cmath>

namespace cl::physics_detail {

namespace {
// Smallest half extent and radius, so that a zero size or scale still gives a shape with some
// volume.
constexpr float kMinSize = 1e-4f;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The capsule's axis as a unit vector in its frame.
Vec3 AxisVector(int axis) {
    Vec3 v(0);
    v[std::clamp(axis, 0, 2)] = 1;
    return v;
}
}  // namespace

// SyncCollider compares the result with the stored description and rebuilds the shape on any
// difference, so a value that should cause a rebuild has to be part of it.
ShapeDesc Describe(const Collider& c, Vec3 s) {
    ShapeDesc d;
    d.type = c.Shape();
    switch (d.type) {
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            // Size (2, 0, 1) under scale (-1, 1, 1) gives half extents (1, 0.0001, 0.5): mirroring
            // drops out and the flat side gets the minimum.
            d.halfExtents = glm::max(glm::abs(b.size * s) * 0.5f, Vec3(kMinSize));
            break;
        }
        case ColliderShape::Sphere: {
            const auto& sp = static_cast<const SphereCollider&>(c);
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5
            // under (1, 3, 2) becomes 1.5.
            d.radius = std::max(std::fabs(sp.radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}), kMinSize);
            break;
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            d.axis = std::clamp(cap.direction, 0, 2);
            // The two axes across the capsule: for axis 1 these are 2 and 0. The larger of their
            // scales sets the radius.
            const int o1 = (d.axis + 1) % 3, o2 = (d.axis + 2) % 3;
            d.radius = std::max(std::fabs(cap.radius) * MaxAbs(s[o1], s[o2]), kMinSize);
            const float h = std::fabs(cap.height * s[d.axis]);
            // Half the length of the inner segment, caps excluded: height 2 and radius 0.5 give
            // 0.5. A height below twice the radius gives 0, which is a sphere.
            d.halfHeight = std::max(0.0f, h * 0.5f - d.radius);
            break;
        }
        case ColliderShape::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            auto mesh = m.SharedMesh();
            d.mesh = mesh.get();
            d.meshVersion = mesh ? mesh->version : 0;
            // Mixes both counts, so a mesh whose vertex or index count changed is usually noticed
            // even if its version was not raised: 100 vertices and 300 indices give 3400.
            d.meshSize = mesh ? mesh->vertices.size() * 31 + mesh->indices.size() : 0;
            d.scale = s;
            break;
        }
    }
    return d;
}

Pose ShapePose(const Collider& c, const Node& n, Vec3 s) {
    Pose p;
    p.rot = n.Rotation();
    p.pos = n.Position();
    // The centre is scaled in the node's axes and then turned into the world. Meshes ignore it and
    // sit at the node's origin.
    if (c.Shape() != ColliderShape::Mesh) p.pos += p.rot * (s * c.center);
    return p;
}

Bounds ShapeBounds(const ShapeDesc& d, const Pose& p) {
    Bounds b;
    auto boxAround = [&](Vec3 he) {
        const glm::mat3 r = glm::mat3_cast(p.rot);
        Vec3 ext(0);
        // Each turned box axis adds its absolute reach along the world axes. A box with half
        // extents of 1 turned 45 degrees about z reaches about 1.414 in x and y, and 1 in z.
        for (int i = 0; i < 3; ++i) ext += glm::abs(r[i]) * he[i];
        b.min = p.pos - ext;
        b.max = p.pos + ext;
    };
    switch (d.type) {
        case ColliderShape::Box: boxAround(d.halfExtents); break;
        case ColliderShape::Sphere:
            b.min = p.pos - Vec3(d.radius);
            b.max = p.pos + Vec3(d.radius);
            break;
        case ColliderShape::Capsule: {
            const Vec3 axis = p.rot * AxisVector(d.axis) * d.halfHeight;
            b.min = glm::min(p.pos - axis, p.pos + axis) - Vec3(d.radius);
            b.max = glm::max(p.pos - axis, p.pos + axis) + Vec3(d.radius);
            break;
        }
        case ColliderShape::Mesh: {
            // Nothing to enclose, so the bounds shrink to a single point at the pose.
            if (!d.mesh || d.mesh->vertices.empty()) {
                b.min = b.max = p.pos;
                break;
            }
            const Vec3 lo = d.mesh->BoundsMin() * d.scale, hi = d.mesh->BoundsMax() * d.scale;
            // A negative scale swaps lo and hi, which the abs puts right: x from -1 to 3 under
            // scale -2 gives centre -2 and half extent 4, so -6 to 2.
            const Vec3 c = (lo + hi) * 0.5f, he = glm::abs(hi - lo) * 0.5f;
            Pose q{p.pos + p.rot * c, p.rot};
            const glm::mat3 r = glm::mat3_cast(q.rot);
            Vec3 ext(0);
            for (int i = 0; i < 3; ++i) ext += glm::abs(r[i]) * he[i];
            b.min = q.pos - ext;
            b.max = q.pos + ext;
            break;
        }
    }
    return b;
}

namespace {

// Ray against a sphere from outside: entry distance.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    const Vec3 m = o - c;
    // Solves t² + 2bt + cc = 0, which holds only for a unit direction d. From 5 away, straight at
    // a sphere of radius 1: cc = 24, b = -5, disc = 1, so t = 4.
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0) return false;  // starts inside
    const float b = glm::dot(m, d);
    if (b > 0) return false;    // pointing away
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

float SegmentDistanceSq(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length, as in a capsule without a straight part, is treated as the point a
    // instead of dividing by zero.
    const float u = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 q = a + ab * u;
    return glm::dot(p - q, p - q);
}

}  // namespace

// dir must be a unit vector. A ray starting inside or on the shape is a miss, and t and normal
// mean something only when the result is true. Meshes are not handled here.
bool RayShape(const ShapeDesc& d, const Pose& p, Vec3 origin, Vec3 dir, float maxDist, float& t, Vec3& normal) {
    switch (d.type) {
        case ColliderShape::Sphere: {
            if (!RaySphere(origin, dir, p.pos, d.radius, t) || t > maxDist) return false;
            normal = glm::normalize(origin + dir * t - p.pos);
            return true;
        }
        case ColliderShape::Box: {
            const Quat inv = glm::inverse(p.rot);
            // Working in the box's frame turns its faces into axis-aligned slabs. Rotation keeps
            // lengths, so t needs no converting back.
            const Vec3 o = inv * (origin - p.pos), v = inv * dir;
            const Vec3 he = d.halfExtents;
            if (std::fabs(o.x) <= he.x && std::fabs(o.y) <= he.y && std::fabs(o.z) <= he.z) return false;
            float tmin = -1e30f, tmax = 1e30f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                // Parallel to this pair of faces: the ray either misses outright or is between
                // them all along, and dividing by v[i] is avoided.
                if (std::fabs(v[i]) < 1e-12f) {
                    if (o[i] < -he[i] || o[i] > he[i]) return false;
                    continue;
                }
                // Entry and exit of one slab: half extent 1, start at -4 and direction 1 give 3
                // and 5. The ray is in the box between the latest entry and the earliest exit, and
                // the latest entry names the face that was hit.
                float t1 = (-he[i] - o[i]) / v[i], t2 = (he[i] - o[i]) / v[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) { tmin = t1; axis = i; }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axis < 0 || tmin < 0 || tmin > maxDist) return false;
            t = tmin;
            Vec3 n(0);
            n[axis] = v[axis] > 0 ? -1.0f : 1.0f;
            normal = p.rot * n;
            return true;
        }
        case ColliderShape::Capsule: {
            const Vec3 axisW = p.rot * AxisVector(d.axis);
            const Vec3 a = p.pos - axisW * d.halfHeight, b = p.pos + axisW * d.halfHeight;
            if (SegmentDistanceSq(origin, a, b) <= d.radius * d.radius) return false;
            float best = 1e30f;
            Vec3 bestN(0);
            // The side: the infinite cylinder, kept between the caps.
            const Vec3 m = origin - p.pos;
            // With the parts along the axis removed, hitting the side becomes a ray against a
            // circle. vPerp is not a unit vector, hence qa in the formula.
            const Vec3 mPerp = m - axisW * glm::dot(m, axisW);
            const Vec3 vPerp = dir - axisW * glm::dot(dir, axisW);
            const float qa = glm::dot(vPerp, vPerp);
            // A ray running along the axis never crosses the side, so only the caps can be hit.
            if (qa > 1e-12f) {
                const float qb = glm::dot(mPerp, vPerp);
                const float qc = glm::dot(mPerp, mPerp) - d.radius * d.radius;
                const float disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    const float tc = (-qb - std::sqrt(disc)) / qa;
                    if (tc >= 0) {
                        const Vec3 hp = origin + dir * tc;
                        const float along = glm::dot(hp - p.pos, axisW);
                        if (std::fabs(along) <= d.halfHeight) {
                            best = tc;
                            bestN = glm::normalize(hp - (p.pos + axisW * along));
                        }
                    }
                }
            }
            // Whole spheres are tested, though half of each lies inside the capsule. That does no
            // harm: the ray starts outside, so the nearest hit is on the outer surface.
            for (Vec3 cap : {a, b}) {
                float ts;
                if (RaySphere(origin, dir, cap, d.radius, ts) && ts < best) {
                    best = ts;
                    bestN = glm::normalize(origin + dir * ts - cap);
                }
            }
            // Without a hit best is still 1e30, so this line also turns away misses, provided
            // maxDist is below that.
            if (best > maxDist) return false;
            t = best;
            normal = bestN;
            return true;
        }
        case ColliderShape::Mesh: return false;
    }
    return false;
}

bool SphereTouchesShape(const ShapeDesc& d, const Pose& p, Vec3 center, float radius) {
    switch (d.type) {
        case ColliderShape::Sphere: {
            const float r = radius + d.radius;
            return glm::dot(center - p.pos, center - p.pos) <= r * r;
        }
        case ColliderShape::Box: {
            const Vec3 o = glm::inverse(p.rot) * (center - p.pos);
            // The nearest point of the box, or the centre itself when it is inside, which gives
            // distance 0. A centre at x = 3 against half extent 1 is 2 away, so a radius of 2 just
            // touches.
            const Vec3 q = glm::clamp(o, -d.halfExtents, d.halfExtents);
            return glm::dot(o - q, o - q) <= radius * radius;
        }
        case ColliderShape::Capsule: {
            const Vec3 axisW = p.rot * AxisVector(d.axis);
            const float r = radius + d.radius;
            return SegmentDistanceSq(center, p.pos - axisW * d.halfHeight, p.pos + axisW * d.halfHeight) <= r * r;
        }
        case ColliderShape::Mesh: return false;
    }
    return false;
}

// Ericson, Real-Time Collision Detection, 5.1.5.
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The corners and edges are ruled out one after another, each with an early return, so the
    // last lines are reached only when the nearest point is inside the face.
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // vc is the unscaled weight of corner c; at or below zero p lies beyond edge ab. The fraction
    // is how far along the edge it falls: d1 = 2 and d3 = -2 give the midpoint.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Scales the three weights to add up to 1; the weight of a is what v and w leave over.
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    return a + ab * v + ac * w;
}

}  // namespace cl::physics_detail
