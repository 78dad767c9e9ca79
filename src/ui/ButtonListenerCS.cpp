/*
 * Runs a canvas button that has a single image. Start fetches the image before SetUpButton and
 * OnStart, and each Update handles the input before calling OnUpdate. ButtonResponderCS acts on a
 * click only when buttonNumber is 7: it writes a log line and sets Monitor::alertStatus to 0.
 */
#include "ui/ButtonListenerCS.h"

#include "hub/Monitor.h"
#include "platform/Log.h"

#include "platform/StaticState.h"



namespace cl {

int ButtonListenerCS::isSomeoneSelected = 0;

void ButtonListenerCS::Start() {
    imageComponent = N().GetComponent<CanvasImage>();
    SetUpButton();
    OnStart();
}

void ButtonListenerCS::Update() {
    HandleInput();
    OnUpdate();
}

namespace {
const StaticState::Declaration kStatics{"ButtonListenerCS"};
}  // namespace

void ButtonListenerCS::RegisterStatics() {
    StaticState::Register(
        "ButtonListenerCS", [] { return Json{{"isSomeoneSelected", isSomeoneSelected}}; },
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
