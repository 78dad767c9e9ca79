/*
 * Calls RegisterStatics on five enemy classes; RegisterGame runs this ahead of its closing
 * StaticState::RequireAllRegistered call, and that order must stay.
 */
#include "enemies/Register.h"

#include "enemies/Bots.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/FlyingBots.h"
#include "enemies/Hazards.h"

namespace cl {

void RegisterEnemies() {
    Enemy::RegisterStatics();
    EnemyManager::RegisterStatics();
    FlyingBots::RegisterStatics();
    Bots::RegisterStatics();
    EnemyCoverPointHealth::RegisterStatics();
}

}  // namespace cl
