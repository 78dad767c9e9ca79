// The templates the spawner copies: the three soldier kinds with their head
// colliders, health bars, guns, muzzle flashes and ragdolls, and the enemy
// bullet. Each copy is made fresh by its builder.
#pragma once

#include "platform/Template.h"

namespace cl {

// enmType: 0 sniper, 1 rifleman, 2 grenadier.
Template SoldierTemplate(int enmType);
Template SoldierRagdollTemplate(int enmType);
// Tagged "bullet", a trigger on a rigid body without gravity, on the
// "Ignore Raycast" layer so the player's aim ray passes it.
Template EnemyBulletTemplate();
Template BloodBurstTemplate();

// Starting health of each kind.
int SoldierHealth(int enmType);

}  // namespace cl
