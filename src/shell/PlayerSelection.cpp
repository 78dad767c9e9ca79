#include "shell/PlayerSelection.h"

#include "platform/StaticState.h"


namespace cl {

Ref<PlayerSelection> PlayerSelection::instance;
int PlayerSelection::playerNumber = 0;

void PlayerSelection::Awake() { instance = this; }

void PlayerSelection::SelectedPlayer() {}

void PlayerSelection::SelectedPlayerOnInstance() {
    if (PlayerSelection* p = instance.Get()) p->SelectedPlayer();
}

void PlayerSelection::RegisterStatics() {
    StaticState::Register(
        "PlayerSelection",
        [] { return Json{{"instance", static_cast<bool>(instance)}, {"playerNumber", playerNumber}}; },
        [] {
            instance.Reset();
            playerNumber = 0;
        });
}

}  // namespace cl
