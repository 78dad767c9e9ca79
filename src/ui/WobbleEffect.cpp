/*
 * Loops two scale tweens without an Update: each one's completion message starts the other, so
 * Awake has to register both handlers before Start launches the first.
 */
#include "ui/WobbleEffect.h"

#include "platform/Tween.h"

namespace cl {

void WobbleEffect::Awake() {
    // Replaces whatever the fields held before.
    dur = 0.5f;
    wobbleAmount = 0.01f;
    RegisterMessage("scaleOut", [this] { scaleOut(); });
    RegisterMessage("scaleIn", [this] { scaleIn(); });
}

void WobbleEffect::Start() { scaleOut(); }

void WobbleEffect::scaleOut() {
    const float a = wobbleAmount;
    Tween::ScaleTo(&N(), {-a, a, -a}, dur).SetEase(Ease::InOutSine).OnComplete(&N(), "scaleIn");
}

void WobbleEffect::scaleIn() {
    const float a = wobbleAmount;
    Tween::ScaleTo(&N(), {a, -a, a}, dur).SetEase(Ease::InOutSine).OnComplete(&N(), "scaleOut");
}

}  // namespace cl
