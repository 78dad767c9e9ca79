/*
 * Turns touches or the mouse into button hooks, pictures and a press animation. SetUpButton has to
 * run before HandleInput, as it takes the resting scale, the hit size and the pictures. Each
 * HandleInput call first works out isRecting, whether the pointer holds the button now, and then
 * moves isSelected after it. wasSelected outlasts isSelected until the pointer lifts, and the flag
 * behind someoneSelected lets a press slide onto a button.
 */
#include "shell/ButtonInput.h"

#include "platform/Input.h"
#include "platform/Tween.h"


namespace cl {

namespace {
constexpr float kCarriedAway = 2.0f;  // a held button moved this far lets go
constexpr float kHeldScale = 0.8f;
}  // namespace

void ButtonInput::Awake() { OnAwake(); }

void ButtonInput::SetUpButton(const Vec3& hitScale) {
    CanvasImage* picture = Picture();
    if (picture && picture->texture) {
        buttonClicked = buttonUp = buttonExit = picture->texture;
    }
    if (heldTexture) buttonEnter = buttonDown = buttonHold = heldTexture;

    isSelected = 0;
    mouseStatus = 0;
    *someoneSelected = 0;

    // SpringBack returns to this scale, so it has to be read while the button is at rest.
    ActualScale = N().LocalScale();
    if (auto* rt = N().GetComponent<RectTransform>()) {
        const Vec2 size = rt->Size();
        // A 200-wide rectangle with a hitScale of 0.5 gets a 100-wide hit area.
        ActualWidth = size.x * hitScale.x;
        ActualHeight = size.y * hitScale.y;
    }
}

void ButtonInput::ShowPicture(const std::shared_ptr<Texture>& t) {
    // An event without a picture of its own keeps the one showing.
    CanvasImage* picture = Picture();
    if (t && picture) picture->texture = t;
}

void ButtonInput::Down() {
    isRecting = 1;
    *someoneSelected = 1;
    OnButtonDown();
    ShowPicture(buttonDown);
}

void ButtonInput::Enter() {
    isRecting = 1;
    OnButtonEnter();
    ShowPicture(buttonEnter);
}

void ButtonInput::Up() {
    OnButtonUp();
    wasSelected = 0;
    ShowPicture(buttonUp);
}

void ButtonInput::SpringBack() {
    if (!scaleOnHold) return;
    Tween::Stop(&N());
    Tween::ScaleTo(&N(), ActualScale, 0.5f).SetEase(Ease::OutElastic);
}

void ButtonInput::ReleaseWithClick() {
    isSelected = 0;
    SpringBack();
    OnButtonClicked();
    Tint(TintMoment::Clicked);
    ShowPicture(buttonClicked);
}

void ButtonInput::Exit() {
    // HandleInput comes here on idle frames too; the check lets the hook run once per lost hold.
    if (isSelected != 1) return;
    isSelected = 0;
    SpringBack();
    OnButtonExit();
    Tint(TintMoment::Exited);
    ShowPicture(buttonExit);
}

void ButtonInput::HandleTouches(const Rect& r) {
    if (Input::TouchCount() == 0) {
        *someoneSelected = 0;
        return;
    }
    for (const Touch& t : Input::Touches()) {
        const bool inside = r.Contains(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                if (inside) Down();
                break;
            case TouchPhase::Stationary:
                // isRecting starts each frame at 0, so a resting finger has to set it again or the
                // button would exit.
                if (inside && *someoneSelected == 1) isRecting = 1;
                break;
            case TouchPhase::Moved:
                if (inside && *someoneSelected == 1) Enter();
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (wasSelected) Up();
                if (inside && isSelected == 1) ReleaseWithClick();
                break;
        }
    }
}

void ButtonInput::HandleMouse(const Rect& r) {
    if (isSelected) isRecting = 1;
    const bool inside = r.Contains(Input::MousePosition());
    if (Input::GetButtonDown("Fire1")) {
        mouseStatus = 1;
        if (inside) Down();
    }
    if (Input::GetButtonUp("Fire1")) {
        mouseStatus = 0;
        if (wasSelected) Up();
        if (inside && isSelected) {
            // The held button set isRecting to 1 above; left so, HandleInput would select it again
            // in the frame of its release.
            isRecting = 0;
            ReleaseWithClick();
        }
        *someoneSelected = 0;
    }
    if (mouseStatus == 1 && *someoneSelected == 1) {
        if (inside && !isRecting) Enter();
        else if (!inside && isRecting == 1) isRecting = 0;
    }
}

void ButtonInput::HandleInput() {
    // A button under a hidden panel is not on the screen and takes no input.
    if (!N().VisibleInHierarchy()) return;

    const Vec3 p = N().Position();
    const Rect r{p.x - ActualWidth * 0.5f, p.y - ActualHeight * 0.5f, ActualWidth, ActualHeight};
    isRecting = 0;
    // ButtonListenerCS would also take touches on Windows Phone; the engine
    // knows no such platform, so both classes share the touch platforms.
    if (Input::IsTouchPlatform()) HandleTouches(r);
    else HandleMouse(r);

    // A button pressed at y 300 and scrolled to 303 has moved 3, more than 2, so it lets go, and a
    // later release there brings no click.
    if (wasSelected == 1 && math::Distance(p, PositionBackUp) > kCarriedAway) {
        isRecting = 0;
        Exit();
    } else if (isRecting == 1 && isSelected == 0) {
        isSelected = 1;
        wasSelected = 1;
        PositionBackUp = p;
        if (scaleOnHold) {
            Tween::Stop(&N());
            // The target comes from ActualScale, not the present scale, so presses in quick
            // succession do not shrink it further.
            Tween::ScaleTo(&N(), ActualScale * kHeldScale, 0.7f).SetEase(Ease::OutElastic);
        }
    } else if (isRecting == 0) {
        Exit();
    }

    if (isSelected == 1) {
        OnButtonHold();
        ShowPicture(buttonHold);
        Tint(TintMoment::Held);
    }
}

}  // namespace cl
