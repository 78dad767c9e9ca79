/*
 * Start publishes the bar as the shared instance and records its full size; Update narrows it from
 * that record. Bars with a number other than 21 are left alone.
 */
#include "ui/VoBarUpdater.h"

#include "hub/LevelLink.h"
#include "platform/StaticState.h"


namespace cl {

Instance<VoBarUpdater> VoBarUpdater::instance{"VoBarUpdater"};

void VoBarUpdater::Start() {
    instance = this;
    rectTransform = N().GetComponent<RectTransform>();
    ActualScale = N().LocalScale();
    if (rectTransform) {
        ActualPosition = rectTransform->AnchoredPosition();
        ActualSize = rectTransform->Size();
    }
}

void VoBarUpdater::Update() {
    if (number != 21 || !rectTransform) return;
    const std::optional<float> fraction = levellink::HealthFraction();
    // The width comes from ActualSize, not the current width, so frames do not compound: 200 at
    // 0.5 stays 100.
    if (!fraction) return;
    // After death the fraction can go below 0, and the width with it.
    rectTransform->SetSize({ActualSize.x * *fraction, rectTransform->Size().y});
}

void VoBarUpdater::RegisterStatics() {
    instance.Register();
}

}  // namespace cl
