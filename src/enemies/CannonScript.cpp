/*
 * Turns a press, drag and release of the pointer into a single ball launch. Start fills a pool of
 * hidden dots; Update then reads the pointer, loads an inactive ball on the press, turns the
 * launcher and lays the dots along the predicted arc while the pointer is held, and gives the ball
 * its impulse on release. Preview and shot both take their force from GetForceFrom with the ball's
 * and the pointer's positions, so they agree on strength and direction.
 */
#include "enemies/CannonScript.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {

// The preview covers at least this much and at most that much of the flight.
constexpr float kShortestPreview = 0.5f;
constexpr float kLongestPreview = 3.0f;

const Touch* FirstTouch() { return Input::TouchCount() > 0 ? &Input::GetTouch(0) : nullptr; }

}  // namespace

void CannonScript::Start() {
    trajectoryPoints.clear();
    for (int k = 0; k < numOfTrajectoryPoints && TrajectoryPointPrefeb; ++k) {
        Node* dot = TrajectoryPointPrefeb.Instantiate();
        dot->SetHidden(true);
        trajectoryPoints.emplace_back(dot);
    }
    isPressed = isBallThrown = false;
}

bool CannonScript::PointerDown() const {
    if (const Touch* t = FirstTouch()) return t->phase == TouchPhase::Began;
    return Input::GetMouseButtonDown(0);
}

bool CannonScript::PointerUp() const {
    if (const Touch* t = FirstTouch()) return t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
    return Input::GetMouseButtonUp(0);
}

Vec3 CannonScript::PointerWorld() const {
    const Touch* t = FirstTouch();
    const Vec2 screen = t ? t->position : Input::MousePosition();
    const Vec3 at = N().Position();
    Camera* cam = Camera::Main();
    if (!cam) return {screen.x, screen.y, at.z};
    const Ray r = cam->ScreenPointToRay(screen);
    // A ray almost parallel to the launcher's plane would make the division below blow up; the
    // launcher's own position comes back instead, which amounts to no drag.
    if (std::abs(r.direction.z) < 1e-6f) return at;
    const float s = (at.z - r.origin.z) / r.direction.z;
    return r.origin + r.direction * s;
}

Vec2 CannonScript::GetForceFrom(Vec3 fromPos, Vec3 toPos) const {
    return Vec2(toPos.x - fromPos.x, toPos.y - fromPos.y) * power;
}

float CannonScript::PreviewStep(Vec2 velocity) const {
    const Vec3 g3 = Physics::Gravity();
    const float g = math::Length(Vec2(g3.x, g3.y));
    // Up and back down to the launch height: the part of the arc that shows
    // where the ball goes. A flat or downward shot previews its first half
    // second.
    float span = g > 1e-4f ? 2 * velocity.y / g : kLongestPreview;
    // With gravity 10 and an upward speed of 10 the span is 2 s, so 30 dots sit about 0.067 s
    // apart. A downward shot gives a negative span, raised here to the shortest.
    span = std::clamp(span, kShortestPreview, kLongestPreview);
    return span / static_cast<float>(std::max(1, numOfTrajectoryPoints));
}

void CannonScript::setTrajectoryPoints(Vec3 pStartPosition, Vec2 pVelocity) {
    const float speed = std::sqrt(pVelocity.x * pVelocity.x + pVelocity.y * pVelocity.y);
    const float angle = std::atan2(pVelocity.y, pVelocity.x);
    const Vec3 g3v = Physics::Gravity();
    const float g = math::Length(Vec2(g3v.x, g3v.y));
    const float g3 = math::Length(g3v);
    const float step = PreviewStep(pVelocity);
    for (int k = 0; k < static_cast<int>(trajectoryPoints.size()); ++k) {
        Node* dot = trajectoryPoints[k].Get();
        if (!dot) continue;
        // k + 1 keeps the first dot off the launcher and puts the last one at the end of the span.
        const float t = static_cast<float>(k + 1) * step;
        dot->SetPosition({pStartPosition.x + speed * t * std::cos(angle),
                          pStartPosition.y + speed * t * std::sin(angle) - 0.5f * g * t * t, 2});
        dot->SetHidden(false);
        dot->SetEulerAngles({0, 0, std::atan2(pVelocity.y - t * g3, pVelocity.x) * 57.29578f});
    }
}

void CannonScript::Update() {
    if (isBallThrown) return;
    if (PointerDown()) {
        isPressed = true;
        if (!ball && BallPrefb) {
            const Vec3 at = N().Position();
            ball = BallPrefb.Instantiate(Vec3(at.x, at.y, 1));
            // Inactive until the release, though its position already serves as the start of the
            // drag.
            ball->SetActive(false);
        }
    } else if (PointerUp()) {
        isPressed = false;
        if (!ball) return;  // nothing was loaded: a release without a press
        ball->SetActive(true);
        const Vec2 f = GetForceFrom(ball->Position(), PointerWorld());
        if (auto* rb = ball->GetComponent<RigidBody>()) {
            rb->useGravity = true;
            rb->AddForce(Vec3(f, 0), ForceMode::Impulse);
        }
        isBallThrown = true;
        return;
    }
    if (isPressed && ball) {
        const Vec2 f = GetForceFrom(ball->Position(), PointerWorld());
        N().SetEulerAngles({0, 0, std::atan2(f.y, f.x) * 57.29578f});
        const auto* rb = ball->GetComponent<RigidBody>();
        // An impulse divided by the mass is the change in velocity: a drag of 2 units at power 25
        // gives 50, and a mass of 5 turns that into a launch speed of 10.
        const float mass = rb ? rb->mass : 1.0f;
        setTrajectoryPoints(N().Position(), f / mass);
    }
}

}  // namespace cl
