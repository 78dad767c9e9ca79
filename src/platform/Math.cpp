/*
 * Converts between Euler angles, quaternions and directions, and steps or blends values. Angles
 * are degrees at the interface and radians inside.
 */
#include "platform/Math.h"

#include <algorithm>
#include <cstdio>

namespace cl::math {

Quat FromEuler(Vec3 d) {
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Right());
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Up());
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Forward());
    // The rightmost factor acts first, which gives the z, x, y order that ToEuler takes apart.
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which would leave the range [0,
    // 360).
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

Vec3 ToEuler(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz from the rotated basis.
    const Quat q = glm::normalize(qIn);
    const Mat4 m = glm::mat4_cast(q);
    // Column-major: m[col][row]. Element (row, col).
    auto e = [&](int row, int col) { return m[col][row]; };
    const float sx = -e(1, 2);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(e(0, 2), e(2, 2));
        z = std::atan2(e(1, 0), e(1, 1));
    } else {
        // Gimbal lock: fold z into y.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        // With x at 90 degrees, only y - z can be recovered: (90, 50, 20) comes back as (90, 30,
        // 0).
        y = std::atan2(-e(2, 0), e(0, 0));
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(Vec3 dir, Vec3 up) {
    // A direction of almost no length cannot be normalized, so it gives no rotation.
    if (glm::length(dir) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(dir);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1), f);  // looking straight up or down
    // Reached when up and dir both lie along z, where the fallback axis is parallel too.
    if (glm::length(r) < 1e-6f) r = Right();
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(basis));
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // The second test avoids dividing by zero when maxDelta is negative and the points coincide.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

// The signed shortest turn, in [-180, 180]: from 350 to 10, -340 becomes 20.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

std::string ToString(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace cl::math
