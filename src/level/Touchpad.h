// The drag pad on a canvas (horizontal drag of each frame, scaled by the
// platform), and the touch-pad sensitivity setting: the stored
// "TouchpadValue", stepped by `touchpadAddendValue` and applied to the look.
#pragma once

#include "platform/Component.h"

#include <string>

namespace cl {

class CanvasText;

class Touchpad : public Behaviour {
public:
    float speed = 1;
    bool isPressed = false;
    float horizontalValue = 0;
    bool isDragged = false;

    bool IsPressed() const { return isPressed; }
    float HorizontalValue() const { return horizontalValue; }

    void Start() override;
    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
};

class TouchpadTweaking : public Behaviour {
public:
    static constexpr const char* TouchpadPreference = "TouchpadValue";
    // The range the setting steps within.
    static constexpr float kLowest = 0.5f;
    static constexpr float kHighest = 3.0f;

    Ref<CanvasText> touchpadText;
    float touchpadAddendValue = 0.5f;

    void Start() override;

    static float GetTouchpadValue();
    // Stores the value and hands it to the running look.
    static void SetTouchpadValue(float value);
    void DisplayTouchpadValue();
    void IncreaseTouchpadValue();
    void DecreaseTouchpadValue();

    // The value the look uses for a stored one: within the range, 1 for a
    // value that is not a number.
    static float Applied(float stored);
    // The float's plain text form: "1", "1.5".
    static std::string Text(float value);
};

}  // namespace cl
