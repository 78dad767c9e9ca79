/*
 * Converts between world and screen space for a camera, and keeps the list of live cameras that
 * Main searches. The matrices and the two point conversions share the node's position and
 * rotation, the field of view and the screen's aspect, so picking agrees with what is drawn.
 */
#include "platform/Input.h"
#include "platform/Render.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> list;  // creation order of going live
    return list;
}
}  // namespace

void Camera::OnLiveChanged(bool nowLive) {
    auto& l = LiveCameras();
    // Erased first, so a camera is never listed twice and one that returns goes to the end.
    std::erase(l, this);
    if (nowLive) l.push_back(this);
}

Camera* Camera::Main() {
    auto& l = LiveCameras();
    for (Camera* c : l)
        if (c->N().CompareTag("MainCamera")) return c;
    // With no tagged camera, the one live the longest is used; null when none is live.
    return l.empty() ? nullptr : l.front();
}

float Camera::Aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // The node's scale is left out, so a scaled parent does not distort the view.
    const Mat4 world = glm::translate(Mat4(1.0f), N().Position()) * glm::mat4_cast(N().Rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed: the camera looks down +z.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const float w = static_cast<float>(std::max(1, Screen::width));
    const float h = static_cast<float>(std::max(1, Screen::height));
    // Maps 0..w to -1..1: x = 600 on a screen 800 wide gives 0.5.
    const float ndcX = 2.0f * screen.x / w - 1.0f;
    const float ndcY = 2.0f * screen.y / h - 1.0f;
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local{ndcX * t * Aspect(), ndcY * t, 1.0f};
    const Quat rot = N().Rotation();
    Ray r;
    r.direction = glm::normalize(rot * local);
    // The local z is 1, so scaling by nearClip puts the origin on the near plane.
    r.origin = N().Position() + rot * (local * nearClip);
    return r;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 local = glm::inverse(N().Rotation()) * (world - N().Position());
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = local.z;
    // Avoids dividing by zero in the camera's own plane. The returned z is the real one, so a
    // negative z marks a point behind the camera.
    const float safeZ = std::fabs(z) < 1e-6f ? 1e-6f : z;
    const float ndcX = local.x / (safeZ * t * Aspect());
    const float ndcY = local.y / (safeZ * t);
    return {(ndcX + 1.0f) * 0.5f * Screen::width, (ndcY + 1.0f) * 0.5f * Screen::height, z};
}

}  // namespace cl
