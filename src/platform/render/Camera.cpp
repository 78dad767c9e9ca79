// Camera maths for the left-handed world: the view looks down +z, and the
// projection maps that to GL's clip space without mirroring anything.
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"

#include <glm/gtc/matrix_transform.hpp>

namespace cl {

// Picks the first live camera tagged MainCamera, or else the first live one in search order. The
// result is null with no current engine or no live camera, so callers must test it.
Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Engine::Current().FindComponents<Camera>()) {
        if (!c->IsLive()) continue;
        if (c->N().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Mat4 Camera::ViewMatrix() const {
    Vec3 pos = N().Position();
    Quat rot = N().Rotation();
    return glm::lookAtLH(pos, pos + rot * math::Forward(), rot * math::Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float nearPlane = std::max(nearClip, 1e-4f);
    // Keeps the planes apart, since equal ones would divide by zero in the matrix: near 0.1 puts
    // far at 0.1001 or beyond.
    float farPlane = std::max(farClip, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

namespace {
float Aspect() { return Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 1.0f; }
}  // namespace

// Unprojects one screen position at both ends of the depth range and joins the two points. The ray
// therefore starts on the near plane, not at the camera's position.
Ray Camera::ScreenPointToRay(Vec2 screen) const {
    float w = static_cast<float>(std::max(Screen::width, 1)), h = static_cast<float>(std::max(Screen::height, 1));
    // Screen y grows upwards here: y = 0 gives -1, the bottom edge. On a window 800 wide, x = 600
    // gives 600 / 800 * 2 - 1 = 0.5.
    Vec2 ndc{screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f};
    Mat4 inv = glm::inverse(ProjectionMatrix(Aspect()) * ViewMatrix());
    // Clip depth runs from -1 to 1, as the _NO projection lays it out. The inverse leaves w other
    // than 1, hence the divisions below.
    Vec4 nearPoint = inv * Vec4(ndc.x, ndc.y, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndc.x, ndc.y, 1.0f, 1.0f);
    Vec3 a = Vec3(nearPoint) / nearPoint.w;
    Vec3 b = Vec3(farPoint) / farPoint.w;
    Ray r;
    r.origin = a;
    Vec3 d = b - a;
    float len = glm::length(d);
    r.direction = len > 0 ? d / len : N().Forward();
    return r;
}

// Returns pixels in x and y and the distance along the view direction in z. A point behind the
// camera still gets x and y, so callers need the sign of z to tell it apart.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec4 clip = ProjectionMatrix(Aspect()) * ViewMatrix() * Vec4(world, 1.0f);
    float depth = glm::dot(world - N().Position(), N().Rotation() * math::Forward());
    // A point level with the camera has w near 0 and no place on the screen; dividing by it would
    // blow up.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, depth};
    Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * Screen::width, (ndc.y + 1.0f) * 0.5f * Screen::height, depth};
}

}  // namespace cl
