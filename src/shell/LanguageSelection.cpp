/*
 * Keeps the interface language as 0 or 1 and shares it with the hub. Awake reads the stored
 * choice, Start copies it to Monitor, and each SelectLanguage message flips it, saves it and
 * updates Monitor again, so both copies agree.
 */
#include "shell/LanguageSelection.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/StaticState.h"
#include "shell/Monitor.h"
#include "shell/PrefKeys.h"
#include "shell/StoredChoices.h"

namespace cl {

int LanguageSelection::selectedLanguage = 0;

namespace {
const StaticState::Declaration kStatics{"LanguageSelection"};
}  // namespace

void LanguageSelection::Awake() {
    selectedLanguage = StoredChoices::Language();
    RegisterMessage("SelectLanguage", [this] { SelectLanguage(); });
}

void LanguageSelection::Start() { Monitor::selectedLanguage = selectedLanguage; }

void LanguageSelection::SelectLanguage() {
    // Any value other than 0 goes back to 0, so an unexpected stored number is corrected by the
    // first press.
    selectedLanguage = selectedLanguage == 0 ? 1 : 0;
    Prefs::SetInt(PrefKeys::SelectedLanguage, selectedLanguage);
    Monitor::selectedLanguage = selectedLanguage;
    Log::Write("SelectLanguage");
}

void LanguageSelection::RegisterStatics() {
    // The first function captures the value, the second resets it to 0 without touching the saved
    // preference.
    StaticState::Register(
        "LanguageSelection", [] { return Json{{"selectedLanguage", selectedLanguage}}; },
        [] { selectedLanguage = 0; });
}

}  // namespace cl
