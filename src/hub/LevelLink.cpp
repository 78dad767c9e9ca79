#include "hub/LevelLink.h"

namespace cl::levellink {

namespace {
HealthReader healthReader = nullptr;
}

GameEvent& GiveUp() {
    // Made on first use, so the level may join it while statics are set up.
    static GameEvent event;
    return event;
}

void InstallHealthReader(HealthReader reader) { healthReader = reader; }

std::optional<float> HealthFraction() { return healthReader ? healthReader() : std::nullopt; }

}  // namespace cl::levellink
