// "ArenaScene": the endless run. Two scenery blocks with a door each scroll
// toward the player; the arena controller on the camera sends the waves.
#pragma once

namespace cl {

void RegisterArenaScene();

}  // namespace cl
