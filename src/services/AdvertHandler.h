// The advert handler talks to the advertising service. For now it only
// carries its two closed events, so that the HUD hub can join them; the
// handler itself comes with the advertising work.
#pragma once

#include "platform/Component.h"
#include "services/GameEvent.h"

namespace cl {

class AdvertHandler : public Behaviour {
public:
    static Ref<AdvertHandler> instance;
    // Raised after a rewarded video closed and KWBridge::rewardVideoStatus is decided.
    static GameEvent OnRewardVideoClosed;
    static GameEvent OnInterstatialAdClosed;

    static void RegisterStatics();
    static void ResetStatics();
};

}  // namespace cl
