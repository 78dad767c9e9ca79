/*
 * Launches a video through the bridge when the handler has one loaded, otherwise fills in the
 * alert.
 */
#include "services/RewardVideoButton.h"

#include "hub/KWBridge.h"
#include "hub/Monitor.h"
#include "services/AdvertHandler.h"

namespace cl {

void RewardVideoButton::WatchVideoRequest() {
    const AdvertHandler* handler = AdvertHandler::instance.Get();
    // No handler counts as no video, so the alert covers both.
    if (handler && handler->RewardVideoReady()) {
        KWBridge::LaunchRewardVideoAd();
        return;
    }
    Monitor::responseHeading = kUnavailableHeading;
    Monitor::responseDescription = kUnavailableText;
    Monitor::alertStatus = Monitor::alertMessage;
}

}  // namespace cl
