// Character selection of the main menu: shows the chosen character's model
// and name, stores the choice for the levels, and drops the model into place.
#pragma once

#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Math.h"

#include <string>
#include <vector>

namespace cl {

class PlayerSelection : public Behaviour {
public:
    static Instance<PlayerSelection> instance;
    static int playerNumber;  // 1 to 4

    // Scene fields: one model and one name caption per character, in order.
    std::vector<Ref<Node>> playerArray;
    std::vector<Ref<Node>> playerNames;
    Ref<Node> playerNameLabel;

    Vec3 playerPosition{0, 0, 0};      // where every chosen model comes to rest
    Vec3 playerNamePosition{0, 0, 0};  // where every chosen caption comes to rest
    std::vector<std::string> playerNameArray;

    void Awake() override;
    void Start() override;
    // Shows the character playerNumber names.
    void SelectedPlayer();
    static void SelectedPlayerOnInstance();

    static void RegisterStatics();
};

}  // namespace cl
