/*
 * Answers what the autoplayer can see at the moment of the call, from the node tree, the main
 * camera and physics raycasts, and keeps nothing between calls. IsShown is the gate that Shown and
 * ShownButton put nodes through, and InSight uses IsPartOf to accept a hit on a child of the
 * owner. Without a main camera Project reports out of view and InSight false, while
 * DegreesToCentre assumes a field of view of 60.
 */
#include "autoplay/Seen.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Overlay.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"
#include "ui/ButtonListenerCS.h"
#include "shell/ButtonResponder.h"

#include <cmath>

namespace cl::autoplay {

bool IsShown(const Node* n) {
    if (!n || !n->ActiveInHierarchy() || !n->VisibleInHierarchy()) return false;
    if (auto* img = n->GetComponent<OverlayImage>()) return img->Showing();
    return true;
}

Node* Shown(Engine& engine, std::string_view name) {
    Node* n = engine.Find(name);
    return IsShown(n) ? n : nullptr;
}

Node* ShownButton(Engine& engine, int number) {
    for (Node* n : engine.Nodes()) {
        if (!IsShown(n)) continue;
        if (auto* b = n->GetComponent<ButtonResponder>(); b && b->IsLive() && b->buttonNumber == number) return n;
        if (auto* b = n->GetComponent<ButtonResponderCS>(); b && b->IsLive() && b->buttonNumber == number) return n;
    }
    return nullptr;
}

OnScreen Project(Vec3 world) {
    OnScreen s;
    Camera* cam = Camera::Main();
    if (!cam) return s;
    const Vec3 p = cam->WorldToScreenPoint(world);
    s.at = {p.x, p.y};
    s.distance = p.z;
    // The depth test drops points behind the camera or nearer than 0.3; `at` and `distance` are
    // filled in even when this is false.
    s.inView = p.z > 0.3f && p.x >= 0 && p.y >= 0 && p.x <= Screen::width && p.y <= Screen::height;
    return s;
}

bool IsPartOf(const Node* n, const Node& owner) {
    for (; n; n = n->Parent())
        if (n == &owner) return true;
    return false;
}

bool InSight(Vec3 world, const Node& owner) {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    const Vec3 from = cam->GetNode()->Position();
    const Vec3 d = world - from;
    const float length = math::Length(d);
    // A point at the camera itself has no direction, and the division by length below would break
    // down.
    if (length < 1e-3f) return true;
    RaycastHit h;
    if (!Physics::Raycast(from, d / length, h, length + 0.5f)) return true;
    // Another body still counts as clear when it is met less than 0.3 short of the point: for a
    // point 10 away, a hit at 9.8 passes and one at 9.5 blocks.
    return IsPartOf(h.node, owner) || h.distance > length - 0.3f;
}

Vec2 DegreesToCentre(Vec2 at) {
    Camera* cam = Camera::Main();
    const float fov = cam ? cam->fieldOfView : 60;
    // Distance to the image plane in pixels: a height of 720 and 60 degrees give 360 / 0.577,
    // about 624, so a point 100 pixels right of centre is about 9.1 degrees off.
    const float focal = Screen::height * 0.5f / std::tan(fov * 0.5f * math::kDeg2Rad);
    const float dx = at.x - Screen::width * 0.5f, dy = at.y - Screen::height * 0.5f;
    return {std::atan2(dx, focal) / math::kDeg2Rad, std::atan2(dy, focal) / math::kDeg2Rad};
}

const Node* UnderCrosshair() {
    RaycastHit h;
    const Ray aim = Physics::ScreenPointToRay({Screen::width * 0.5f, Screen::height * 0.5f});
    return Physics::Raycast(aim, h, 600) ? h.node : nullptr;
}

}  // namespace cl::autoplay
