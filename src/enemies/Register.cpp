#include "enemies/Register.h"

#include "enemies/Bots.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "level/EnemyPreview.h"
#include "enemies/FlyingBots.h"
#include "enemies/Hazards.h"

namespace cl {

void RegisterEnemies() {
    Enemy::RegisterStatics();
    EnemyManager::RegisterStatics();
    FlyingBots::RegisterStatics();
    Bots::RegisterStatics();
    EnemyCoverPointHealth::RegisterStatics();
    // A designer's view of the soldier templates, after the level scenes.
    RegisterEnemyPreviewScene();
}

}  // namespace cl
