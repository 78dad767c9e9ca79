#pragma once

namespace cl {
// "AreaScene": the level map that carries the marker to the next level.
void RegisterAreaScene();
}
