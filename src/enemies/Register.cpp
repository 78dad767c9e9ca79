#include "enemies/Register.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"

namespace cl {

void RegisterEnemies() {
    Enemy::RegisterStatics();
    EnemyManager::RegisterStatics();
}

}  // namespace cl
