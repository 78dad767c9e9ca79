// The language toggle of the main menu: English (0) or Arabic (1), stored and
// handed to the HUD hub, which swaps its texts on its next frame.
#pragma once

#include "platform/Component.h"

namespace cl {

class LanguageSelection : public Behaviour {
public:
    static int selectedLanguage;

    void Awake() override;
    void Start() override;
    // Bound to the language button.
    void SelectLanguage();

    static void RegisterStatics();
};

}  // namespace cl
