/*
 * Gathers the static-state registration of three service classes into one call.
 */
#include "services/Register.h"

#include "hub/KWBridge.h"
#include "services/AdvertHandler.h"
#include "services/TestAds.h"

namespace cl {

void RegisterServices() {
    KWBridge::RegisterStatics();
    AdvertHandler::RegisterStatics();
    TestAds::RegisterStatics();
}

}  // namespace cl
