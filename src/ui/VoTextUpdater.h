// HUD texts that follow static state: each frame the updater builds the text
// its number names and writes it only when it changed.
//   1 kill counter, 2 keys a continue costs, 3 "You Need " + that number,
//   4 keys the player has, 101 alert heading, 102 alert text,
//   1000 "Select it" (written once)
#pragma once

#include "platform/Canvas.h"
#include "platform/Component.h"

#include <optional>
#include <string>

namespace cl {

class VoTextUpdater : public Behaviour {
public:
    int number = 0;
    Ref<CanvasText> textComponent;
    Vec3 ActualScale{1, 1, 1};
    int fadeFlag = 0;
    int textUpdates = 0;  // times the text was rewritten; a steady value costs none

    void Awake() override;
    void Start() override;
    void Update() override;

    void scaleEffect(float scl);
    void scaleActual();

    // The text for a number, or none when the number shows nothing live.
    static std::optional<std::string> TextFor(int number);
};

}  // namespace cl
