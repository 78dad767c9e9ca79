#include "shell/Game.h"

#include "shell/BootScene.h"

namespace cl {

void RegisterGame() {
    RegisterBootScene();  // build index 0
}

}  // namespace cl
