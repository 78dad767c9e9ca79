#include "ui/ButtonListener.h"

#include "platform/StaticState.h"

namespace cl {

int ButtonListener::isSomeoneSelected = 0;

void ButtonListener::Start() {
    // The first canvas image is the picture; the tint goes on a second one if
    // the node has it, otherwise on the picture itself.
    auto images = N().GetComponents<CanvasImage>();
    rawImageComponent = images.empty() ? nullptr : images[0];
    imageComponent = images.size() > 1 ? images[1] : rawImageComponent.Get();
    isEnabled = true;
    if (imageComponent) normalColor = imageComponent->color;

    SetUpButton();
    OnStart();
}

void ButtonListener::Tint(TintMoment moment) {
    if (!imageComponent) return;
    switch (moment) {
        case TintMoment::Clicked:
            imageComponent->color = normalColor;
            break;
        case TintMoment::Exited:
            if (heldColor.a != 0) imageComponent->color = normalColor;
            break;
        case TintMoment::Held:
            if (heldColor.a != 0) imageComponent->color = heldColor;
            break;
    }
}

void ButtonListener::Update() {
    OnUpdate();
    // A disabled button ignores input, but one that is hidden still lets go.
    if (isEnabled || !N().VisibleInHierarchy()) HandleInput();
}

namespace {
const StaticState::Declaration kStatics{"ButtonListener"};
}  // namespace

void ButtonListener::RegisterStatics() {
    StaticState::Register(
        "ButtonListener", [] { return Json{{"isSomeoneSelected", isSomeoneSelected}}; },
        [] { isSomeoneSelected = 0; });
}

}  // namespace cl
