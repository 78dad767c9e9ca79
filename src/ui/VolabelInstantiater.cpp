/*
 * Publishes the component as the shared instance in Awake; one that wakes later replaces it.
 */
#include "ui/VolabelInstantiater.h"

#include "platform/StaticState.h"


namespace cl {

Instance<VolabelInstantiater> VolabelInstantiater::instance{"VolabelInstantiater"};

void VolabelInstantiater::Awake() { instance = this; }

void VolabelInstantiater::RegisterStatics() {
    instance.Register();
}

}  // namespace cl
