#include "level/Register.h"

#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "level/PlayerDamage.h"

namespace cl {

void RegisterLevel() {
    RegisterLevelScenes();
    GamePlay::RegisterStatics();
    PlayerCoverPointHealth::RegisterStatics();
}

}  // namespace cl
