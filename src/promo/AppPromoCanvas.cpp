#include "promo/AppPromoCanvas.h"

#include "platform/StaticState.h"


namespace cl {

Ref<AppPromoCanvas> AppPromoCanvas::instance;

void AppPromoCanvas::Awake() {
    if (!instance) instance = this;
}

void AppPromoCanvas::HideAd() {}
void AppPromoCanvas::ShowAd() {}
void AppPromoCanvas::ShowAd(Node* screenAnchor) { (void)screenAnchor; }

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

void AppPromoCanvas::RegisterStatics() {
    StaticState::Register(
        "AppPromoCanvas", [] { return Json{{"instance", static_cast<bool>(instance)}}; },
        [] { instance.Reset(); });
}

}  // namespace cl
