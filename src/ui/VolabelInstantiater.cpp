#include "ui/VolabelInstantiater.h"

#include "platform/StaticState.h"


namespace cl {

Ref<VolabelInstantiater> VolabelInstantiater::instance;

void VolabelInstantiater::Awake() { instance = this; }

void VolabelInstantiater::RegisterStatics() {
    StaticState::Register(
        "VolabelInstantiater", [] { return Json{{"instance", static_cast<bool>(instance)}}; },
        [] { instance.Reset(); });
}

}  // namespace cl
