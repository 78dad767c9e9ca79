/*
 * Hit-tests one button against the touches or the mouse on each Update and turns the result into
 * events, pictures and a springy scale. The input handlers fire the pointer events and note in
 * isRecting whether a pointer holds the button; Update then compares that with isSelected to begin
 * or end the hold. wasSelected outlives isSelected, so the up event still comes after a finger has
 * slid off. isSomeoneSelected is shared by all these buttons, which lets a press begun on one
 * slide onto another. Start must run first, since it measures the hit size.
 */
#include "shell/ButtonListenerCS.h"

#include "platform/Log.h"
#include "shell/Monitor.h"

#include "platform/Input.h"
#include "platform/StaticState.h"
#include "platform/Tween.h"

#include <nlohmann/json.hpp>


namespace cl {

int ButtonListenerCS::isSomeoneSelected = 0;

namespace {
constexpr float kCarriedAway = 2.0f;  // a held button moved this far lets go
constexpr float kHeldScale = 0.8f;
}  // namespace

void ButtonListenerCS::Awake() { OnAwake(); }

void ButtonListenerCS::Start() {
    imageComponent = N().GetComponent<CanvasImage>();
    if (imageComponent && imageComponent->texture) {
        // The picture found at start is the resting one, shown again after a click, release or
        // exit.
        buttonClicked = buttonUp = buttonExit = imageComponent->texture;
    }
    if (heldTexture) buttonEnter = buttonDown = buttonHold = heldTexture;

    isSelected = 0;
    mouseStatus = 0;
    isSomeoneSelected = 0;

    // Unlike ButtonListener, the hit size uses the local scale.
    ActualScale = N().LocalScale();
    if (auto* rt = N().GetComponent<RectTransform>()) {
        const Vec2 size = rt->Size();
        ActualWidth = size.x * ActualScale.x;
        ActualHeight = size.y * ActualScale.y;
    }
    OnStart();
}

void ButtonListenerCS::ShowPicture(const std::shared_ptr<Texture>& t) {
    // An event without a picture of its own keeps the one showing.
    if (t && imageComponent) imageComponent->texture = t;
}

void ButtonListenerCS::Down() {
    isRecting = 1;
    isSomeoneSelected = 1;
    OnButtonDown();
    ShowPicture(buttonDown);
}

void ButtonListenerCS::Enter() {
    isRecting = 1;
    OnButtonEnter();
    ShowPicture(buttonEnter);
}

void ButtonListenerCS::Up() {
    OnButtonUp();
    wasSelected = 0;
    ShowPicture(buttonUp);
}

// Goes back to the scale measured in Start, not to a multiple of the current one, so an
// interrupted shrink leaves no drift.
void ButtonListenerCS::SpringBack() {
    if (!scaleOnHold) return;
    Tween::Stop(&N());
    Tween::ScaleTo(&N(), ActualScale, 0.5f).SetEase(Ease::OutElastic);
}

void ButtonListenerCS::ReleaseWithClick() {
    isSelected = 0;
    SpringBack();
    OnButtonClicked();
    ShowPicture(buttonClicked);
}

// Returns at once unless the button is held, so Update may call it on each idle frame, and a
// click, which has already cleared isSelected, does not bring an exit as well.
void ButtonListenerCS::Exit() {
    if (isSelected != 1) return;
    isSelected = 0;
    SpringBack();
    OnButtonExit();
    ShowPicture(buttonExit);
}

void ButtonListenerCS::HandleTouches(const Rect& r) {
    if (Input::TouchCount() == 0) {
        isSomeoneSelected = 0;
        return;
    }
    for (const Touch& t : Input::Touches()) {
        const bool inside = r.Contains(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                if (inside) Down();
                break;
            case TouchPhase::Stationary:
                if (inside && isSomeoneSelected == 1) isRecting = 1;
                break;
            // Enter comes with each move inside, even when the button is already held, so
            // OnButtonEnter must bear repeats; the mouse path enters once per slide onto the
            // button.
            case TouchPhase::Moved:
                if (inside && isSomeoneSelected == 1) Enter();
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (wasSelected) Up();
                if (inside && isSelected == 1) ReleaseWithClick();
                break;
        }
    }
}

void ButtonListenerCS::HandleMouse(const Rect& r) {
    // Update has just cleared isRecting, and a still mouse sends no event to raise it again, so a
    // held button carries its hold over from the last frame.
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
        }
        isSomeoneSelected = 0;
    }
    if (mouseStatus == 1 && isSomeoneSelected == 1) {
        if (inside && !isRecting) Enter();
        else if (!inside && isRecting == 1) isRecting = 0;
    }
}

void ButtonListenerCS::Update() {
    // A button under a hidden panel is not on the screen and takes no input.
    if (!N().VisibleInHierarchy()) {
        OnUpdate();
        return;
    }
    const Vec3 p = N().Position();
    const Rect r{p.x - ActualWidth * 0.5f, p.y - ActualHeight * 0.5f, ActualWidth, ActualHeight};
    isRecting = 0;
    if (Input::IsTouchPlatform()) HandleTouches(r);
    else HandleMouse(r);

    // Tested first, so a button that has moved, say, 3 units since the press lets go under a still
    // finger, and while that far off it can't be held again until Up clears wasSelected.
    if (wasSelected == 1 && glm::distance(p, PositionBackUp) > kCarriedAway) {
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
    }
    OnUpdate();
}

void ButtonListenerCS::RegisterStatics() {
    StaticState::Register(
        "ButtonListenerCS", [] { return nlohmann::json{{"isSomeoneSelected", isSomeoneSelected}}; },
        [] { isSomeoneSelected = 0; });
}

}  // namespace cl

namespace cl {

void ButtonResponderCS::OnButtonClicked() {
    if (buttonNumber == 7) {
        Log::Write("TryingADs");
        Monitor::alertStatus = 0;
    }
}

}  // namespace cl
