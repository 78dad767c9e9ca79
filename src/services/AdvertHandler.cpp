#include "services/AdvertHandler.h"

#include "platform/StaticState.h"


namespace cl {

Ref<AdvertHandler> AdvertHandler::instance;
GameEvent AdvertHandler::OnRewardVideoClosed;
GameEvent AdvertHandler::OnInterstatialAdClosed;

void AdvertHandler::ResetStatics() {
    instance.Reset();
    OnRewardVideoClosed.ResetWithBuiltIn();
    OnInterstatialAdClosed.ResetWithBuiltIn();
}

void AdvertHandler::RegisterStatics() {
    ResetStatics();
    StaticState::Register(
        "AdvertHandler",
        [] {
            return Json{{"instance", static_cast<bool>(instance)},
                                  {"OnRewardVideoClosed", OnRewardVideoClosed.Count()},
                                  {"OnInterstatialAdClosed", OnInterstatialAdClosed.Count()}};
        },
        ResetStatics);
}

}  // namespace cl
