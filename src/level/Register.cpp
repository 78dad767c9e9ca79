#include "level/Register.h"

#include "level/GamePlay.h"

namespace cl {

void RegisterLevel() {
    GamePlay::RegisterStatics();
}

}  // namespace cl
