#include "ui/VolabelInstantiater.h"

#include "platform/StaticState.h"

#include <nlohmann/json.hpp>

namespace cl {

Ref<VolabelInstantiater> VolabelInstantiater::instance;

void VolabelInstantiater::Awake() { instance = this; }

void VolabelInstantiater::RegisterStatics() {
    StaticState::Register(
        "VolabelInstantiater", [] { return nlohmann::json{{"instance", static_cast<bool>(instance)}}; },
        [] { instance.Reset(); });
}

}  // namespace cl
