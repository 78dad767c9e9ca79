#pragma once

namespace cl {
// The scene with build index 0: sets the app up and moves on.
void RegisterBootScene();
}
