/*
 * A behaviour that runs a button's whole press cycle by itself. Start reads the node's pictures,
 * colour and size; Update then tests the pointer against the hit area, starts or ends the hold and
 * calls the hooks. The first CanvasImage on the node carries the event pictures, the second the
 * tint. isSomeoneSelected is shared by all listeners, which is how a press begun on one can slide
 * onto another.
 */
#include "shell/ButtonListener.h"

#include "platform/Input.h"
#include "platform/StaticState.h"
#include "platform/Tween.h"

#include <nlohmann/json.hpp>


namespace cl {

// Without it a press begun on empty screen would select any button it is dragged across.
int ButtonListener::isSomeoneSelected = 0;

namespace {
constexpr float kCarriedAway = 2.0f;  // a held button moved this far lets go
constexpr float kHeldScale = 0.8f;
}  // namespace

void ButtonListener::Awake() { OnAwake(); }

void ButtonListener::Start() {
    auto images = N().GetComponents<CanvasImage>();
    rawImageComponent = images.empty() ? nullptr : images[0];
    imageComponent = images.size() > 1 ? images[1] : nullptr;
    isEnabled = true;
    if (imageComponent) normalColor = imageComponent->color;

    if (rawImageComponent && rawImageComponent->texture) {
        buttonClicked = buttonUp = buttonExit = rawImageComponent->texture;
    }
    if (heldTexture) buttonEnter = buttonDown = buttonHold = heldTexture;

    isSelected = 0;
    mouseStatus = 0;
    isSomeoneSelected = 0;

    ActualScale = N().LocalScale();
    const Vec3 world = N().LossyScale();
    if (auto* rt = N().GetComponent<RectTransform>()) {
        const Vec2 size = rt->Size();
        // Parents' scales count too: 300 wide under a total scale of 0.5 gives 150. Being measured
        // once, the hit area does not shrink with the held button.
        ActualWidth = size.x * world.x;
        ActualHeight = size.y * world.y;
    }
    // Runs last, so a subclass can replace anything set above.
    OnStart();
}

void ButtonListener::ShowPicture(const std::shared_ptr<Texture>& t) {
    // An event without a picture of its own keeps the one showing.
    if (t && rawImageComponent) rawImageComponent->texture = t;
}

void ButtonListener::Down() {
    isRecting = 1;
    isSomeoneSelected = 1;
    OnButtonDown();
    ShowPicture(buttonDown);
}

void ButtonListener::Enter() {
    isRecting = 1;
    OnButtonEnter();
    ShowPicture(buttonEnter);
}

void ButtonListener::Up() {
    OnButtonUp();
    wasSelected = 0;
    ShowPicture(buttonUp);
}

void ButtonListener::SpringBack() {
    if (!scaleOnHold) return;
    Tween::Stop(&N());
    Tween::ScaleTo(&N(), ActualScale, 0.5f).SetEase(Ease::OutElastic);
}

void ButtonListener::ReleaseWithClick() {
    isSelected = 0;
    SpringBack();
    OnButtonClicked();
    if (imageComponent) imageComponent->color = normalColor;
    ShowPicture(buttonClicked);
}

void ButtonListener::Exit() {
    if (isSelected != 1) return;
    isSelected = 0;
    SpringBack();
    OnButtonExit();
    // Alpha 0 in heldColor means no tint, so an exit then leaves the colour alone, whereas a click
    // restores it regardless.
    if (imageComponent && heldColor.a != 0) imageComponent->color = normalColor;
    ShowPicture(buttonExit);
}

void ButtonListener::HandleTouches(const Rect& r) {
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
            case TouchPhase::Moved:
                if (inside && isSomeoneSelected == 1) Enter();
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Up clears only wasSelected, so the click test on isSelected still holds, and
                // OnButtonUp comes before OnButtonClicked.
                if (wasSelected) Up();
                if (inside && isSelected == 1) ReleaseWithClick();
                break;
        }
    }
}

void ButtonListener::HandleMouse(const Rect& r) {
    if (isSelected) isRecting = 1;
    const bool inside = r.Contains(Input::MousePosition());
    if (Input::GetButtonDown("Fire1")) {
        // Set wherever the press lands, so that this button can be entered by a drag that began on
        // another one.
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

void ButtonListener::Update() {
    OnUpdate();
    // A button under a hidden panel is not on the screen and takes no input.
    if (!isEnabled || !N().VisibleInHierarchy()) return;

    const Vec3 p = N().Position();
    // The node's position is the middle: at x 400 with a width of 100 the area runs from 350 to
    // 450.
    const Rect r{p.x - ActualWidth * 0.5f, p.y - ActualHeight * 0.5f, ActualWidth, ActualHeight};
    isRecting = 0;
    if (Input::IsTouchPlatform()) HandleTouches(r);
    else HandleMouse(r);

    // wasSelected stays 1 after this exit, so while the button remains more than 2 away a pointer
    // still on it cannot select it again.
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
        // Reached in the frame of the selection as well, so a hold picture, if there is one,
        // replaces the down picture at once.
        OnButtonHold();
        ShowPicture(buttonHold);
        if (imageComponent && heldColor.a != 0) imageComponent->color = heldColor;
    }
}

void ButtonListener::RegisterStatics() {
    StaticState::Register(
        "ButtonListener", [] { return nlohmann::json{{"isSomeoneSelected", isSomeoneSelected}}; },
        [] { isSomeoneSelected = 0; });
}

}  // namespace cl
