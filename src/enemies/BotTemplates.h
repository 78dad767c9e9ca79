// The templates of the machines and hazards: the flying bot with its bullet,
// the ground bot with its indicator, their explosions, and the sniper with
// its working laser.
#pragma once

#include "platform/Render.h"
#include "platform/Template.h"

namespace cl {

Template FlyingBotTemplate();
// The enemy bullet (tagged "bullet", a trigger with its harm), flown on a tween.
Template FlyingBotBulletTemplate();
Template GroundBotTemplate();
// The ground bot's indicator: an overlay image, placed and sized by the bot.
Template BotIndicatorTemplate();
Template MachineBlastTemplate();  // a drone or ground bot going up
Template DrumBlastTemplate();
Template LaserHitTemplate();      // where a sniper's shot strikes the player
// The sniper template with its laser armed (RotateLaser on its "laser" node).
Template SniperWithLaserTemplate();
Material LaserRedMaterial();
Material LaserBlueMaterial();

// Starting health and firing rate of the machines.
constexpr float kFlyingBotHealth = 3;
constexpr float kFlyingBotBulletsPerSecond = 3;
constexpr int kGroundBotHealth = 3;

}  // namespace cl
