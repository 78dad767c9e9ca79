/*
 * Keeps a canvas text in step with the hub's static state. Update takes the English words from
 * TextFor, passes them through Wording::Shown and writes the result only if it differs from what
 * is on screen. Separately, scaleEffect and scaleActual pulse the node's scale with tweens.
 */
#include "ui/VoTextUpdater.h"

#include "hub/Monitor.h"
#include "platform/Canvas.h"
#include "platform/Tween.h"
#include "ui/Wording.h"

namespace cl {

namespace {
std::string OrEmpty(const std::optional<std::string>& s) { return s ? *s : std::string(); }
}  // namespace

std::optional<std::string> VoTextUpdater::TextFor(int number) {
    switch (number) {
        case 1: return OrEmpty(Monitor::enemiesLabel);
        case 2: return std::to_string(Monitor::requiredKeys);
        case 3: return "You Need " + std::to_string(Monitor::requiredKeys);
        case 4: return std::to_string(Monitor::availableKeys);
        case 101: return OrEmpty(Monitor::responseHeading);
        case 102: return OrEmpty(Monitor::responseDescription);
        default: return std::nullopt;
    }
}

void VoTextUpdater::Awake() {
    // scaleEffect names this handler by string when its tween completes, so the two names must
    // match.
    RegisterMessage("scaleActual", [this] { scaleActual(); });
}

void VoTextUpdater::Start() {
    textComponent = N().GetComponent<CanvasText>();
    ActualScale = N().LocalScale();
    fadeFlag = -1;
    // TextFor has nothing for 1000, so Update does not overwrite these words.
    if (number == 1000 && textComponent) {
        textComponent->text = "Select it";
        ++textUpdates;
    }
}

void VoTextUpdater::Update() {
    if (!textComponent) return;
    const auto raw = TextFor(number);
    if (!raw) return;
    // Read in the interface language; the statics keep the game's own words.
    const int language = Monitor::selectedLanguage;
    const std::string text = Wording::Shown(*raw, language);
    // A plain number such as "5" has no Arabic wording and stays left to right.
    textComponent->rightToLeft = language == 1 && text != *raw;
    if (text != textComponent->text) {
        textComponent->text = text;
        ++textUpdates;
    }
}

void VoTextUpdater::scaleEffect(float scl) {
    // The target is based on the scale recorded in Start, so repeated calls do not add up.
    Tween::ScaleTo(&N(), ActualScale * scl, 0.1f).SetEase(Ease::InSine).OnComplete(&N(), "scaleActual");
}

void VoTextUpdater::scaleActual() {
    Tween::Stop(&N());
    Tween::ScaleTo(&N(), ActualScale, 0.1f).SetEase(Ease::OutBack);
}

}  // namespace cl
