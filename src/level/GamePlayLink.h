// Links the level controller to the floors below it: the enemies' player link
// and the hub's give-up event and health reader.
#pragma once

namespace cl {

// Installs them once; GamePlay.cpp calls it while statics are set up.
bool LinkGamePlay();

}  // namespace cl
