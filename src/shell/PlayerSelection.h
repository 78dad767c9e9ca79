// Character selection of the main menu. So far only what the arrow buttons
// reach: the instance and the chosen number.
#pragma once

#include "platform/Component.h"
#include "platform/Instance.h"

namespace cl {

class PlayerSelection : public Behaviour {
public:
    static Instance<PlayerSelection> instance;
    static int playerNumber;  // 1 to 4

    void Awake() override;
    // Shows the character playerNumber names.
    void SelectedPlayer();
    static void SelectedPlayerOnInstance();

    static void RegisterStatics();
};

}  // namespace cl
