// Registers this folder's classes that keep shared statics.
#pragma once

namespace cl {

void RegisterEnemies();

}  // namespace cl
