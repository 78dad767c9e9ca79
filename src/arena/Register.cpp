/*
 * Sets up the arena controller's shared statics, then its scene.
 */
#include "arena/Register.h"

#include "arena/ArenaScene.h"
#include "arena/GamePlayRushGun.h"

namespace cl {

void RegisterArena() {
    GamePlayRushGun::RegisterStatics();
    RegisterArenaScene();
}

}  // namespace cl
