// A label for advert diagnostics: it mirrors the static testAds text, four
// seconds of game time after each frame in which the two differ.
#pragma once

#include "platform/Canvas.h"
#include "platform/Component.h"

#include <optional>
#include <string>

namespace cl {

class TestAds : public Behaviour {
public:
    // The text to mirror; nothing writes it, so it holds no string.
    static std::optional<std::string> testAds;

    void Start() override;
    void Update() override;
    Routine DisplayLog();

    Ref<CanvasText> label;

    static void RegisterStatics();
};

}  // namespace cl
