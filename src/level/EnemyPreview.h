// "EnemyPreview": the three soldier templates up close on the street, as a
// designer checks them: a rifleman firing with its muzzle flash and a hurt
// health bar, a grenadier about to throw, a sniper with its laser on, and a
// ragdoll falling beside them.
#pragma once

namespace cl {

void BuildEnemyPreviewScene();
void RegisterEnemyPreviewScene();

}  // namespace cl
