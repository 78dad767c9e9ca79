// The templates of the player's side of a level: the player characters'
// ragdolls, the player's bullet, the head-shot label and the bullet holes.
// The hit effects and a cover block's effects, which enemies use too, are in
// enemies/EffectTemplates.h.
#pragma once

#include "enemies/EffectTemplates.h"
#include "platform/Render.h"
#include "platform/Template.h"

namespace cl {

// The bullet flies 200 units a second: its probe must reach past one frame
// of travel, or it could pass a thin wall without reporting.
constexpr float kPlayerBulletProbe = 3.6f;

Template PlayerBulletTemplate();
Template HeadShotLabelTemplate();
Template HoleEffectTemplate();       // a decal whose up axis is the surface normal
Template PlayerRagdollTemplate(int character);  // 1 … 4
Template PlayerBlastTemplate();      // a ground bot going off at the player
Material WallHoleMaterial();
Material MetalHoleMaterial();

}  // namespace cl
