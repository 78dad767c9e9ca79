/*
 * Turns pointer drags into a horizontal value for each frame, and keeps the look sensitivity in
 * step with its stored copy. A drag event writes the value and raises a flag; Update lowers the
 * flag, and zeroes the value when no drag came since the Update before. Changes to the setting go
 * through SetTouchpadValue, which writes the preference and hands the clamped value to the current
 * FireBullets, if there is one.
 */
#include "level/Touchpad.h"

#include "level/FireBullets.h"
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace cl {

// ---- drag pad

void Touchpad::Start() {
    if (Input::platform == PlatformId::IPhone) {
        speed = 5;
        Log::Write("Touchpad : " + std::string(Input::PlatformName(Input::platform)));
    } else if (Input::platform == PlatformId::Android) {
        speed = 3;
        Log::Write("Touchpad : " + std::string(Input::PlatformName(Input::platform)));
    }
}

void Touchpad::OnPointerDown(const PointerEvent&) { isPressed = true; }

void Touchpad::OnPointerUp(const PointerEvent&) {
    isPressed = false;
    horizontalValue = 0;
}

void Touchpad::OnPointerDrag(const PointerEvent& e) {
    isDragged = true;
    horizontalValue = e.delta.x * speed;
}

void Touchpad::Update() {
    // A drag's value outlives one Update and is zeroed by the next that saw no drag, so a finger
    // held still reads 0 while isPressed stays true.
    if (!isDragged) horizontalValue = 0;
    isDragged = false;
}

// ---- sensitivity

float TouchpadTweaking::GetTouchpadValue() { return Prefs::GetFloat(TouchpadPreference, 1); }

float TouchpadTweaking::Applied(float stored) {
    // std::clamp would hand a NaN straight back. Infinities also become 1 here, not an end of the
    // range.
    if (!std::isfinite(stored)) return 1;
    return std::clamp(stored, kLowest, kHighest);
}

void TouchpadTweaking::SetTouchpadValue(float value) {
    Prefs::SetFloat(TouchpadPreference, value);
    if (FireBullets* f = FireBullets::instance.Get()) f->sensitivity = Applied(value);
}

std::string TouchpadTweaking::Text(float value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

void TouchpadTweaking::DisplayTouchpadValue() {
    if (touchpadText) touchpadText->text = Text(GetTouchpadValue());
}

void TouchpadTweaking::Start() {
    float v = GetTouchpadValue();
    // Also true for a stored NaN, which compares unequal to everything.
    if (Applied(v) != v) {
        Log::Write("TouchpadValue " + Text(v) + " is outside " + Text(kLowest) + " to " + Text(kHighest) + "; using " +
                   Text(Applied(v)));
        v = Applied(v);
    }
    SetTouchpadValue(v);  // the default becomes a stored value
    DisplayTouchpadValue();
    Log::Write("Touchpad Final : " + Text(v));
}

void TouchpadTweaking::IncreaseTouchpadValue() {
    // Clamped before and after the step: with a step of 0.5, a stored 10 counts as 3 and stays 3,
    // and 2.8 goes to 3 rather than 3.3.
    SetTouchpadValue(std::min(Applied(GetTouchpadValue()) + touchpadAddendValue, kHighest));
    DisplayTouchpadValue();
}

void TouchpadTweaking::DecreaseTouchpadValue() {
    SetTouchpadValue(std::max(Applied(GetTouchpadValue()) - touchpadAddendValue, kLowest));
    DisplayTouchpadValue();
}

}  // namespace cl
