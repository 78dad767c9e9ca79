/*
 * Gives the level one registration call, covering its scenes and the statics of three gameplay
 * classes.
 */
#include "level/Register.h"

#include "enemies/PlayerDamage.h"
#include "level/FireBullets.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"

namespace cl {

void RegisterLevel() {
    RegisterLevelScenes();
    GamePlay::RegisterStatics();
    PlayerCoverPointHealth::RegisterStatics();
    FireBullets::RegisterStatics();
}

}  // namespace cl
