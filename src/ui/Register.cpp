/*
 * Registers the static instances of the two UI classes that keep one.
 */
#include "ui/Register.h"

#include "ui/VoBarUpdater.h"
#include "ui/VolabelInstantiater.h"

namespace cl {

void RegisterUi() {
    VoBarUpdater::RegisterStatics();
    VolabelInstantiater::RegisterStatics();
}

}  // namespace cl
