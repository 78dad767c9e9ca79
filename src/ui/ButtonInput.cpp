#include "ui/ButtonInput.h"

#include "platform/Input.h"
#include "platform/Tween.h"

#include <algorithm>

namespace cl {

namespace {
constexpr float kCarriedAway = 2.0f;  // a held button moved this far lets go
constexpr float kHeldScale = 0.8f;
}  // namespace

void ButtonInput::Awake() { OnAwake(); }

void ButtonInput::SetUpButton() {
    CanvasImage* picture = Picture();
    if (picture && picture->texture) {
        buttonClicked = buttonUp = buttonExit = picture->texture;
    }
    if (heldTexture) buttonEnter = buttonDown = buttonHold = heldTexture;

    isSelected = 0;
    mouseStatus = 0;
    *someoneSelected = 0;

    holdingFinger = kNoFinger;
    ActualScale = N().LocalScale();
    HitRect();
}

Rect ButtonInput::HitRect() {
    // Measured every frame from the same rectangle the renderer draws and the
    // engine picks, so a resize or a new canvas scale never leaves the hit
    // area behind the picture.
    const Vec3 p = N().Position();
    Rect r{p.x - ActualWidth * 0.5f, p.y - ActualHeight * 0.5f, ActualWidth, ActualHeight};
    if (auto* rt = N().GetComponent<RectTransform>()) {
        r = rt->ScreenRectAtScale(ActualScale);
        ActualWidth = r.width;
        ActualHeight = r.height;
    }
    return r;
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
    holdingFinger = kNoFinger;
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
        holdingFinger = kNoFinger;
        return;
    }
    const auto& touches = Input::Touches();
    if (holdingFinger != kNoFinger &&
        std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == holdingFinger; }))
        holdingFinger = kNoFinger;  // gone without lifting: nothing can release it any more
    for (const Touch& t : touches) {
        // Aiming with one finger while firing with another: once a finger has
        // the button, the others neither hold nor release it.
        if (holdingFinger != kNoFinger && t.fingerId != holdingFinger) continue;
        const bool inside = r.Contains(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                if (inside) {
                    holdingFinger = t.fingerId;
                    Down();
                }
                break;
            case TouchPhase::Stationary:
                if (inside && *someoneSelected == 1) {
                    holdingFinger = t.fingerId;
                    isRecting = 1;
                }
                break;
            case TouchPhase::Moved:
                if (inside && *someoneSelected == 1) {
                    holdingFinger = t.fingerId;
                    Enter();
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (wasSelected) Up();
                if (inside && isSelected == 1) ReleaseWithClick();
                holdingFinger = kNoFinger;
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
            isRecting = 0;
            ReleaseWithClick();
        } else if (isSelected) {
            isRecting = 0;  // let go outside, perhaps in the frame it left: that is its exit
        }
        *someoneSelected = 0;
    }
    if (mouseStatus == 1 && *someoneSelected == 1) {
        if (inside && !isRecting) Enter();
        else if (!inside && isRecting == 1) isRecting = 0;
    }
}

void ButtonInput::LetGoWhileHidden() {
    isRecting = 0;
    Exit();
    if (wasSelected) Up();
    // It no longer follows the finger or the mouse press it had; a release it
    // cannot see must not leave it waiting to be entered once shown again.
    holdingFinger = kNoFinger;
    mouseStatus = 0;
}

void ButtonInput::HandleInput() {
    // A button under a hidden panel is not on the screen and takes no input;
    // one held as its panel went (a lost level, the pause screen) lets go once.
    if (!N().VisibleInHierarchy()) {
        LetGoWhileHidden();
        return;
    }

    const Vec3 p = N().Position();
    const Rect r = HitRect();
    isRecting = 0;
    // ButtonListenerCS would also take touches on Windows Phone; the engine
    // knows no such platform, so both classes share the touch platforms.
    if (Input::IsTouchPlatform()) HandleTouches(r);
    else HandleMouse(r);

    if (wasSelected == 1 && math::Distance(p, PositionBackUp) > kCarriedAway) {
        isRecting = 0;
        Exit();
    } else if (isRecting == 1 && isSelected == 0) {
        isSelected = 1;
        wasSelected = 1;
        PositionBackUp = p;
        if (scaleOnHold) {
            Tween::Stop(&N());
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
