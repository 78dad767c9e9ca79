#include "enemies/Register.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyPreview.h"

namespace cl {

void RegisterEnemies() {
    Enemy::RegisterStatics();
    EnemyManager::RegisterStatics();
    // A designer's view of the soldier templates, after the level scenes.
    RegisterEnemyPreviewScene();
}

}  // namespace cl
