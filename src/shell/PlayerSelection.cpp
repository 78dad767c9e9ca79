#include "shell/PlayerSelection.h"

#include "platform/StaticState.h"


namespace cl {

Instance<PlayerSelection> PlayerSelection::instance{"PlayerSelection"};
int PlayerSelection::playerNumber = 0;

void PlayerSelection::Awake() { instance = this; }

void PlayerSelection::SelectedPlayer() {}

void PlayerSelection::SelectedPlayerOnInstance() {
    if (PlayerSelection* p = instance.Get()) p->SelectedPlayer();
}

void PlayerSelection::RegisterStatics() {
    instance.Register([](Json& j) { j["playerNumber"] = playerNumber; }, [] { playerNumber = 0; });
}

}  // namespace cl
