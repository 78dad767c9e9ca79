/*
 * Keeps one promotion panel for the run and rotates its slots on the pause, won and lost screens.
 * ShowAd without an anchor leaves the slots to AppPromoTransform's rotation; with an anchor it
 * clears isAdActive and starts ScreenStep, which queues its own next step through changeAD. Both
 * begin with HideAd, which stops the panel's routines, so an old rotation does not run beside a
 * new one. The current slot, the frames and the mode flags are statics of AppPromoTransform,
 * shared by both rotations.
 */
#include "promo/AppPromoCanvas.h"

#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/StaticState.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoFrame.h"
#include "promo/AppPromoTransform.h"
#include "promo/StaticCoroutine.h"

namespace cl {

Ref<AppPromoCanvas> AppPromoCanvas::instance;

namespace {
const StaticState::Declaration kStatics{"AppPromoCanvas"};
const Vec3 kParked{3453, 3453, 3455};
}  // namespace

void AppPromoCanvas::Start() {
    if (!instance) {
        instance = this;
        N().DontDestroyOnLoad();
    } else if (AppPromoTransform::isAdReadyStatic) {
        // The anchor that made this copy goes on with the panel that stays;
        // left pointing at a destroyed copy, its rotation would never show a slot again.
        if (AppPromoTransform::appPromoCanvas.Get() == this) AppPromoTransform::appPromoCanvas = instance;
        Destroy(&N());
    }
}

void AppPromoCanvas::HideAd() {
    const auto& frames = AppPromoTransform::appPromoFramesStatic;
    Log::Write(std::to_string(frames ? frames->size() : 0));
    if (frames)
        for (const auto& f : *frames)
            if (AppPromoFrame* frame = f.Get()) frame->N().SetLocalPosition(kParked);
    if (AppPromoTransform::isAdReadyStatic)
        N().SetActive(false);
    else
        AppPromoTransform::hideAfterAdReady = true;
    StopAllRoutines();
}

void AppPromoCanvas::ShowAd() {
    HideAd();
    AppPromoTransform::isAdActive = true;
    N().SetActive(true);
    // Only the buttons go back to the origin of their frames. HideAd has parked the frames, and
    // they stay there until PlaceSlot moves one.
    for (int i = 0; i < 3; ++i)
        if (AppPromoButton* b = AppPromoTransform::ButtonOf(i)) b->N().SetLocalPosition({0, 0, 0});
    StopAllRoutines();
}

void AppPromoCanvas::ShowAd(Node* screenAnchor) {
    HideAd();
    // The anchor's rotation ends at its next step when it sees this, so the two do not both
    // advance ShowAdNumber.
    AppPromoTransform::isAdActive = false;
    N().SetActive(true);
    changeAD(AppPromoTransform::ShowAdNumber, 0, screenAnchor);
}

RoutineHandle AppPromoCanvas::changeAD(int index, int delay, Node* at) {
    return StartRoutine(ScreenStep(index, delay, Ref<Node>(at)));
}

Routine AppPromoCanvas::ScreenStep(int index, int delay, Ref<Node> at) {
    (void)index;  // the step works on the shared ShowAdNumber
    co_await StaticCoroutine::WaitForRealTime(static_cast<float>(delay));
    // Tested after the wait, because ShowAd or showAd may have given the slots back to the anchor
    // meanwhile.
    if (AppPromoTransform::isAdActive) co_return;
    int& slot = AppPromoTransform::ShowAdNumber;
    slot = (slot + 1) % 3;
    if (!N().ActiveInHierarchy()) {
        // The slot has already moved on here, so the retry a second later takes the one after it.
        changeAD(slot, 1, at.Get());
        co_return;
    }
    AppPromoTransform::ParkSlots();
    AppPromoButton* b = AppPromoTransform::ButtonOf(slot);
    if (AppPromoTransform::SlotReady(slot)) {
        // SlotReady is true only if the button exists, so b needs no test in this branch.
        b->ActivateImages();
        AppPromoTransform::PlaceSlot(slot, at.Get());
        changeAD(slot, AppPromoTransform::changeAdAfterSecondsStatic, at.Get());
        StartRoutine(b->ImpressionRoutine());
    } else {
        // Loads the remembered picture again, while the rotation moves on to the next slot after
        // one second.
        if (b) StartRoutine(b->GetTextureRoutine(b->imageURL, b->PromoAppDetailsIndex1));
        changeAD(slot, 1, at.Get());
    }
}

void AppPromoCanvas::HideAdStatic() {
    if (auto* p = instance.Get()) p->HideAd();
}

void AppPromoCanvas::ShowAdStatic() {
    if (auto* p = instance.Get()) p->ShowAd();
}

void AppPromoCanvas::ShowAdStatic(Node* screenAnchor) {
    if (auto* p = instance.Get()) p->ShowAd(screenAnchor);
}

void AppPromoCanvas::ShowAdInPauseSlot() {
    if (auto* p = instance.Get()) p->ShowAd(p->gamePauseTransform.Get());
}

void AppPromoCanvas::ShowAdInWonSlot() {
    if (auto* p = instance.Get()) p->ShowAd(p->gameWonTransform.Get());
}

void AppPromoCanvas::ShowAdInLostSlot() {
    if (auto* p = instance.Get()) p->ShowAd(p->gameLostTransform.Get());
}

void AppPromoCanvas::RegisterStatics() {
    StaticState::Register(
        "AppPromoCanvas", [] { return Json{{"instance", static_cast<bool>(instance)}}; },
        [] { instance.Reset(); });
}

}  // namespace cl
