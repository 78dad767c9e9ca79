// The touch look and the fire-button image. A drag anywhere on the screen
// turns the shooter camera (one degree per five pixels a 1/60 s frame at the
// default sensitivity); touches on the fire-button image light it instead.
// On a desktop the mouse dragged anywhere but on a button looks the same.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Instance.h"

#include <memory>

namespace cl {

class ShooterGameCamera;

class FireBullets : public Behaviour {
public:
    std::shared_ptr<Texture> texture_rightNormal, texture_rightGlow;
    Ref<ShooterGameCamera> cameraRotation;
    float horizontalVar = 0, verticalVar = 0;
    float touchValue = 5;     // drag divisor: higher is slower
    Rect rect{0, 0, 0, 0};    // where a touch keeps the button lit
    int isTouched = 0;
    int countTouches = 0;
    // The stored "TouchpadValue", kept within the settings' range: a larger
    // value turns the view faster.
    float sensitivity = 1;

    static int isTouchedCancled;  // 1 while touches on the button count as button touches
    static int isFired;           // 1 while the button is held
    static Instance<FireBullets> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the button and lets touches on it count as button touches.
    void EnableButton();

    static void RegisterStatics();

private:
    void Look(Vec2 delta);
    void MouseLook();
    void Show(const std::shared_ptr<Texture>& t);
    bool mouseLooking = false;
    Vec2 lastMouse{0, 0};
};

}  // namespace cl
