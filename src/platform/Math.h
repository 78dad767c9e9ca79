// Vector, quaternion and colour types shared by the whole game.
//
// World axes: x right, y up, z forward (into the screen for an unrotated
// camera); left-handed, so a positive turn about y swings +z toward +x and a
// positive turn about x tips +z downward. Euler angles are in degrees and are
// applied z first, then x, then y (q = qy * qx * qz).
// Screen coordinates are pixels with the origin at the bottom left.
#pragma once

#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace cl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Hex(unsigned rgb, float a = 1.0f) {
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
    }
};

// Axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Vector helpers, so that game code needs nothing but this header.
template <typename V> inline float Length(const V& v) { return glm::length(v); }
template <typename V> inline float Distance(const V& a, const V& b) { return glm::distance(a, b); }
template <typename V> inline float Dot(const V& a, const V& b) { return glm::dot(a, b); }
template <typename V> inline V Normalize(const V& v) { return glm::normalize(v); }
template <typename V> inline V Min(const V& a, const V& b) { return glm::min(a, b); }
template <typename V> inline V Max(const V& a, const V& b) { return glm::max(a, b); }
template <typename V> inline V Abs(const V& v) { return glm::abs(v); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
inline Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }

inline Vec3 Right() { return {1, 0, 0}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Forward() { return {0, 0, 1}; }

// Euler angles in degrees, applied z, x, y.
Quat FromEuler(Vec3 degrees);
// Angles in [0, 360), the inverse of FromEuler.
Vec3 ToEuler(const Quat& q);
// A rotation whose forward (+z) points along dir with up as close to `up` as possible.
Quat LookRotation(Vec3 dir, Vec3 up = Up());
float Lerp(float a, float b, float t);
float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float DeltaAngle(float from, float to);
float LerpAngle(float a, float b, float t);
std::string ToString(Vec3 v);

}  // namespace math
}  // namespace cl
