// The templates of the player's side of a level: the player characters'
// ragdolls, the player's bullet, the head-shot label, the hit effects, sparks
// and bullet holes, and the effects of a cover block.
#pragma once

#include "platform/Render.h"
#include "platform/Template.h"

namespace cl {

// The bullet flies 200 units a second: its probe must reach past one frame
// of travel, or it could pass a thin wall without reporting.
constexpr float kPlayerBulletProbe = 3.6f;

Template PlayerBulletTemplate();
Template HeadShotLabelTemplate();
Template BulletHitEffectTemplate();  // dust on walls and ground
Template SparkEffectTemplate();      // sparks on metal
Template HoleEffectTemplate();       // a decal whose up axis is the surface normal
Template PlayerRagdollTemplate(int character);  // 1 … 4
Template CoverHitEffectTemplate();   // a cover block hit
Template CoverSmokeTemplate();       // and its smoke
Template PlayerBlastTemplate();      // a ground bot going off at the player
Material WallHoleMaterial();
Material MetalHoleMaterial();

}  // namespace cl
