#include "level/GamePlay.h"

#include "platform/StaticState.h"


namespace cl {

Ref<GamePlay> GamePlay::instance;

void GamePlay::Awake() { instance = this; }

void GamePlay::EndGame() {}

void GamePlay::EndGameOnInstance() {
    if (GamePlay* g = instance.Get()) g->EndGame();
}

void GamePlay::RegisterStatics() {
    StaticState::Register(
        "GamePlay", [] { return Json{{"instance", static_cast<bool>(instance)}}; },
        [] { instance.Reset(); });
}

}  // namespace cl
