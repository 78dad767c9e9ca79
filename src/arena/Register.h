// Registers the arena's scene and its classes that keep shared statics.
#pragma once

namespace cl {

void RegisterArena();

}  // namespace cl
