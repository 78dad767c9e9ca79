// Registers everything the game brings to the engine: scenes in build order,
// classes with shared static state, art and sounds.
#pragma once

namespace cl {
void RegisterGame();
}
