#include "level/ShooterCamera.h"

#include "level/GamePlay.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace cl {

void ShooterGameCamera::Awake() {
    // The presets widen with the screen: a 3:2 screen gives (±1, 0.7, 0).
    const float a = static_cast<float>(Screen::width) / static_cast<float>(std::max(1, Screen::height)) / 1.5f;
    pivotOffsetSitLeftSide = {a, 0.7f, 0};
    pivotOffsetSitRightSide = {-a, 0.7f, 0};
    pivotOffsetShootRightHand = {1.25f * a, 1, 0};
    pivotOffsetShootLeftHand = {-1.25f * a, 1, 0};
}

void ShooterGameCamera::Start() {
    const int targetLayer = cameraTarget ? cameraTarget->Layer() : Layers::Default;
    mask = Layers::AllMask & ~(1u << targetLayer) & ~(1u << Layers::IgnoreRaycast);
    cam = GetNode();
    if (cameraTarget) smoothPlayerPos = cameraTarget->Position();
    followHeight = smoothPlayerPos.y;
    maxCamDist = 2;
    actualMaxHorizotalAngle = maxHorizotalAngle;
    actualMinHorizotalAngle = minHorizotalAngle;
}

void ShooterGameCamera::Update() {
    if (GamePlay::playerStatus == GamePlay::deActived) return;  // the look-at turns it now
    // On a keyboard the up and down keys tilt the view; left and right change
    // cover (the cover buttons read them), and the mouse drag turns it.
    if (!Input::IsTouchPlatform() && GamePlay::playerStatus == GamePlay::actived)
        angleV += Input::GetAxis("Vertical");
    if (angleV == 0) angleV = -5;  // the view starts tilted slightly down
    angleH = std::clamp(angleH, minHorizotalAngle, maxHorizotalAngle);
    angleV = std::clamp(angleV, minVerticalAngle, maxVerticalAngle);
    if (fovCube)
        if (Camera* main = Camera::Main()) main->fieldOfView = fovCube->Position().z;
    if (!cam || !cameraTarget) return;

    const Quat aim = math::FromEuler({-angleV, angleH, 0});
    const Quat yaw = math::FromEuler({0, angleH, 0});
    cam->SetRotation(aim);

    const Vec3 target = cameraTarget->Position();
    smoothPlayerPos = {target.x, followHeight, target.z};  // no bob when standing up
    const Vec3 wanted = smoothPlayerPos + yaw * pivotOffset + aim * camOffset;
    const Vec3 close = target + yaw * closeOffset;
    const float d = math::Length(wanted - close);
    maxCamDist += (d - maxCamDist) * std::min(1.0f, Time::deltaTime * 5);
    const Vec3 dir = d > 1e-6f ? (wanted - close) / d : Vec3{0, 0, -1};

    float distance = maxCamDist;
    RaycastHit h;
    if (Physics::Raycast(close, dir, h, maxCamDist + 0.3f, mask)) {
        distance = h.distance - 0.3f;  // pull in at once, 0.3 clear of the wall
        maxCamDist = distance;
    }
    cam->SetPosition(close + dir * distance);
}

void SmoothLookAt::Start() {
    if (auto* body = GetComponent<RigidBody>()) body->freezeRotation = true;
}

void SmoothLookAt::LateUpdate() {
    if (!target) return;
    const Vec3 from = N().Position();
    const Vec3 to = target->Position();
    if (math::Length(to - from) < 1e-5f) return;
    if (smooth) {
        const Quat want = math::LookRotation(to - from);
        N().SetRotation(math::Slerp(N().Rotation(), want, std::min(1.0f, Time::deltaTime * damping)));
    } else {
        N().LookAt(to, math::Up());
    }
}

}  // namespace cl
