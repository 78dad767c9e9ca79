// One call registers every generated mesh and picture by name; each is made
// on its first Get. Sounds register separately (Sounds.h).
#pragma once

namespace cl::art {

void RegisterArt();

}  // namespace cl::art
