#include "level/GamePlay.h"

#include "platform/StaticState.h"


namespace cl {

Instance<GamePlay> GamePlay::instance{"GamePlay"};

void GamePlay::Awake() { instance = this; }

void GamePlay::EndGame() {}

void GamePlay::EndGameOnInstance() {
    if (GamePlay* g = instance.Get()) g->EndGame();
}

void GamePlay::RegisterStatics() {
    instance.Register();
}

}  // namespace cl
