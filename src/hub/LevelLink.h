// What the floors below the level (the hub's buttons, the HUD bars) ask of
// the level controller. They cannot include the level, so the level installs
// its side here when the program starts: the give-up command is an event it
// joins, and the health bar reads its health fraction through a reader.
#pragma once

#include "hub/GameEvent.h"

#include <optional>

namespace cl::levellink {

// Raised by the give-up command (button 10); the level ends its game, if one plays.
GameEvent& GiveUp();

// The level controller's health fraction; nothing without a controller.
using HealthReader = std::optional<float> (*)();
void InstallHealthReader(HealthReader reader);
std::optional<float> HealthFraction();

}  // namespace cl::levellink
