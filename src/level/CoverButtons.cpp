#include "level/CoverButtons.h"

#include "level/GamePlay.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Overlay.h"

namespace cl {

void LeftClick::Start() {
    // The player starts in the left cover.
    if (auto* img = GetComponent<OverlayImage>()) img->enabled = false;
}

void CoverButton::Press(bool fromTouch) {
    GamePlay* g = GamePlay::instance.Get();
    auto* img = GetComponent<OverlayImage>();
    if (!g || !img || !img->Showing() || GamePlay::playerStatus == GamePlay::deActived) return;
    if (!g->TakesCoverPress()) return;  // paused, won or lost: the image stays as it is
    if (g->animationStatus == 0) {
        img->enabled = false;
        g->ButtonPressed(button);
    }
    if (GamePlay::oneTimeFlag == 2) {
        GamePlay::oneTimeFlag = 3;
        if (fromTouch && button == 1) Log::Write("DEACTIVE");
        g->DeactiveIndicator();
    }
}

void CoverButton::Update() {
    auto* img = GetComponent<OverlayImage>();
    if (img && Input::TouchCount() > 0 && GamePlay::playerStatus != GamePlay::deActived) {
        for (const Touch& t : Input::Touches()) {
            if (!img->Showing() || !img->HitTest(t.position)) continue;
            if (t.phase == TouchPhase::Began) Press(true);
        }
    }
    // The keys press the button whose side they name, once per key press.
    const float axis = Input::GetAxis("Horizontal");
    const bool pressed = button == 0 ? axis < -0.5f : axis > 0.5f;
    const bool wasPressed = button == 0 ? lastAxis < -0.5f : lastAxis > 0.5f;
    lastAxis = axis;
    if (pressed && !wasPressed) Press(false);
}

void CoverButton::OnPointerDown(const PointerEvent& e) {
    if (e.pointerId < 0) Press(false);  // the mouse; touches are read above
}

}  // namespace cl
