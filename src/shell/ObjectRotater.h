// Spins a model on display slowly about its vertical axis; a drag spins it by
// hand, the spin runs down by friction, then the idle spin returns in the
// sense of the last drag.
#pragma once

#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Math.h"

namespace cl {

class ObjectRotater : public Behaviour {
public:
    // Spin modes.
    enum Mode { idle = 1, dragged = 2, coasting = 3, coasted = 4 };

    static Instance<ObjectRotater> instance;  // the one created last

    float speed = 10;  // degrees: per second idling, per 1/60 s step otherwise
    float backupSpeed = 10;
    int flag = idle;
    Vec3 prevPoint{0, 0, 0};
    float directionPoint = 1;
    int direction = 1;
    int isButtonPressed = 0;

    void Awake() override;
    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Resumes the idle spin; the first call outside a coast only arms it.
    void Restart();

    static void RegisterStatics();
};

}  // namespace cl
