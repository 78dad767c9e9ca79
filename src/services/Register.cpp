#include "services/Register.h"

#include "services/AdvertHandler.h"
#include "services/KWBridge.h"

namespace cl {

void RegisterServices() {
    KWBridge::RegisterStatics();
    AdvertHandler::RegisterStatics();
}

}  // namespace cl
