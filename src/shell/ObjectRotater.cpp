/*
 * Turns a node about its vertical axis through four modes held in flag. Pressing moves idle to
 * dragged, releasing moves dragged to coasting, and Update wears the speed down until Restart
 * brings back the idle spin.
 */
#include "shell/ObjectRotater.h"

#include "platform/Node.h"
#include "platform/Time.h"

#include <algorithm>

namespace cl {

Instance<ObjectRotater> ObjectRotater::instance{"ObjectRotater"};

namespace {
constexpr float kFriction = 0.01f;
constexpr float kDragDivisor = 5.0f;
constexpr float kMaxDragStep = 5.0f;

void SpinY(Node& n, float degrees) { n.Rotate({0, degrees, 0}); }
}  // namespace

void ObjectRotater::Awake() {
    instance = this;
    backupSpeed = speed;
}

void ObjectRotater::Update() {
    switch (flag) {
    case idle:
        SpinY(N(), speed * Time::deltaTime);
        break;
    case dragged:
    case coasting:
        // Friction only ever brings a positive spin down and a negative one up.
        if (speed > 0) speed -= kFriction;
        if (speed < 0) speed += kFriction;
        // Speed counts per 1/60 s here: a frame of 1/30 s turns the model by twice the speed.
        SpinY(N(), speed * (Time::deltaTime * 60.0f));
        // The test is a band because friction can step over zero: 0.005 drops to -0.005 and is
        // lifted back to 0.005.
        if (flag == coasting && ((speed >= -kFriction && speed < 0) || speed == 0 || (speed > 0 && speed <= kFriction))) {
            flag = coasted;
            Restart();
        }
        break;
    default:
        break;
    }
}

void ObjectRotater::OnPointerDown(const PointerEvent& e) {
    speed = 0;
    prevPoint = {e.position.x, e.position.y, 0};
    flag = dragged;
    directionPoint = e.position.x;
}

void ObjectRotater::OnPointerDrag(const PointerEvent& e) {
    // A move from x 300 to 280 gives 4 degrees; 60 pixels would give 12 and is held to 5.
    const float s = std::clamp((prevPoint.x - e.position.x) / kDragDivisor, -kMaxDragStep, kMaxDragStep);
    speed = s;
    SpinY(N(), s);
    direction = directionPoint >= e.position.x ? 1 : -1;
    prevPoint = {e.position.x, e.position.y, 0};
}

void ObjectRotater::OnPointerUp(const PointerEvent&) {
    if (flag == dragged) flag = coasting;
}

void ObjectRotater::Restart() {
    // Update sets coasted before calling, so only outside calls during a coast stop here.
    if (flag == coasting) return;
    if (flag == coasted || isButtonPressed == 1) {
        flag = idle;
        speed = backupSpeed * static_cast<float>(direction);
    } else {
        isButtonPressed = 1;
    }
}

void ObjectRotater::RegisterStatics() { instance.Register(); }

}  // namespace cl
