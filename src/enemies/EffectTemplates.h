// The hit effects that the player's shots and the enemies' weapons share:
// dust, sparks, and a cover block's hit and smoke.
#pragma once

#include "platform/Template.h"

namespace cl {

Template BulletHitEffectTemplate();  // dust on walls and ground
Template SparkEffectTemplate();      // sparks on metal
Template CoverHitEffectTemplate();   // a cover block hit
Template CoverSmokeTemplate();       // and its smoke

}  // namespace cl
