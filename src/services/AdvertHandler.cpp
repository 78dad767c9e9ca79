/*
 * Keeps an interstitial, a banner and a reward video requested from the advert service and tells
 * the game when the full-screen ones close. Start sets up the service, makes the first requests
 * and joins the events; Update handles queued reports and repeats the requests at an interval.
 * Reports that change state go through OnMain, which posts them to the dispatcher, so they run
 * inside Update. The outcome of a reward video travels in KWBridge::rewardVideoStatus through
 * opening, rewarded and closed, and is settled before the closed event is raised.
 */
#include "services/AdvertHandler.h"

#include "hub/KWBridge.h"
#include "hub/Monitor.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ads/HouseAds.h"
#include "services/HouseAdverts.h"

#include <utility>

namespace cl {

Instance<AdvertHandler> AdvertHandler::instance{"AdvertHandler"};
GameEvent AdvertHandler::OnRewardVideoClosed;
GameEvent AdvertHandler::OnInterstatialAdClosed;

namespace {
// The hub sits below the handler: it learns of closed videos through this.
[[maybe_unused]] const bool kHubLinked = (Monitor::rewardVideoClosed = &AdvertHandler::OnRewardVideoClosed, true);
}  // namespace

namespace {
// The order must match the values of BannerPos, since a name's index is cast to the enum and back.
constexpr const char* kPosNames[] = {"LowerCenter", "LowerLeft", "LowerRight", "UpperCenter",
                                     "UpperLeft",   "UpperRight", "none"};

ads::AdPosition ServicePosition(AdvertHandler::BannerPos p) {
    switch (p) {
        case AdvertHandler::BannerPos::LowerLeft: return ads::AdPosition::BottomLeft;
        case AdvertHandler::BannerPos::LowerRight: return ads::AdPosition::BottomRight;
        case AdvertHandler::BannerPos::UpperCenter: return ads::AdPosition::Top;
        case AdvertHandler::BannerPos::UpperLeft: return ads::AdPosition::TopLeft;
        case AdvertHandler::BannerPos::UpperRight: return ads::AdPosition::TopRight;
        // Covers LowerCenter. The place none does not get this far, because CreateBannerAd returns
        // first.
        default: return ads::AdPosition::Bottom;
    }
}

ads::AdRequest PlainRequest() { return {}; }
}  // namespace

const char* AdvertHandler::BannerPosName(BannerPos p) {
    const int i = static_cast<int>(p);
    // A value outside 0 to 6 is named LowerCenter rather than read past the table.
    return i >= 0 && i <= 6 ? kPosNames[i] : "LowerCenter";
}

// The match is exact, including case; out is left unchanged when no name fits.
bool AdvertHandler::ParseBannerPos(const std::string& name, BannerPos& out) {
    for (int i = 0; i <= 6; ++i)
        if (name == kPosNames[i]) {
            out = static_cast<BannerPos>(i);
            return true;
        }
    return false;
}

// The handler is never destroyed in a run, but the service may outlive a test's engine.
std::function<void()> AdvertHandler::OnMain(void (AdvertHandler::*act)()) {
    // Neither capture keeps its target alive. The queue is checked when the report comes and the
    // handler when the posted act runs, so a report is dropped if either has gone by then.
    std::weak_ptr<ads::MainThreadQueue> queue = dispatcher;
    Ref<AdvertHandler> self = this;
    return [queue, self, act] {
        if (auto q = queue.lock())
            q->Post([self, act] {
                if (AdvertHandler* h = self.Get()) (h->*act)();
            });
    };
}

std::function<void(ads::Reward)> AdvertHandler::OnMain(void (AdvertHandler::*act)(const ads::Reward&)) {
    std::weak_ptr<ads::MainThreadQueue> queue = dispatcher;
    Ref<AdvertHandler> self = this;
    // The reward is taken and captured by value, because the posted act runs after this call has
    // returned.
    return [queue, self, act](ads::Reward reward) {
        if (auto q = queue.lock())
            q->Post([self, act, reward] {
                if (AdvertHandler* h = self.Get()) (h->*act)(reward);
            });
    };
}

void AdvertHandler::Awake() {
    if (instance) {
        // The handler of an earlier scene is the one that counts.
        DestroyImmediate(&N());
        return;
    }
    // Only a handler that finds no earlier one gets here. It then outlives scene changes, and with
    // it the adverts it holds and the events it has joined.
    instance = this;
    N().DontDestroyOnLoad();
}

void AdvertHandler::Start() {
    ads::AdService& service = ads::Service();
    // Remembered now, so that Update provides the house adverts again only after a change of
    // language.
    shownLanguage = Monitor::selectedLanguage;
    ProvideHouseAdverts(shownLanguage);
    service.Initialize(adId);

    // Until this is set, LoadRewardVideoAd and ShowRewardVideoAd do nothing. The same object
    // serves every later load, so its events are joined just once, below.
    rewardBasedVideo = service.RewardBasedVideo();
    Log::Write("rewardBasedVideo " + rewardBasedVideo->ToString());

    LaodInstertialAd();
    CreateBannerAd();
    if (bannerView) {
        // Nothing to do on any of them; joined so that every report is heard.
        bannerView->OnAdLoaded.Join([] {});
        bannerView->OnAdFailedToLoad.Join([](std::string) {});
        bannerView->OnAdOpening.Join([] {});
        bannerView->OnAdClosed.Join([] {});
        bannerView->OnAdLeavingApplication.Join([] {});
    }

    LoadRewardVideoAd();
    rewardBasedVideo->OnAdLoaded.Join([] {});
    rewardBasedVideo->OnAdFailedToLoad.Join([](std::string) {});
    rewardBasedVideo->OnAdOpening.Join(OnMain(&AdvertHandler::HandleRewardBasedVideoOpening));
    rewardBasedVideo->OnAdStarted.Join([] {});
    rewardBasedVideo->OnAdRewarded.Join(
        OnMain(&AdvertHandler::HandleRewardBasedVideoRewarded));
    rewardBasedVideo->OnAdClosed.Join(OnMain(&AdvertHandler::HandleRewardBasedVideoClosed));
    rewardBasedVideo->OnAdLeavingApplication.Join([] {});

    // Joined last, when the adverts that these requests show have been set up.
    KWBridge::OnLaunchAdInterstitial.Join(this, "ShowInstertialAd", [this] { ShowInstertialAd(); });
    KWBridge::OnLaunchRewardVideoAd.Join(this, "ShowRewardVideoAd", [this] { ShowRewardVideoAd(); });
}

void AdvertHandler::Update() {
    // Runs the reports posted through OnMain. Coming before the retry, it lets an interstitial
    // closed since the last frame be replaced in this same update if the interval has passed.
    dispatcher->Drain();
    if (Monitor::selectedLanguage != shownLanguage) {
        shownLanguage = Monitor::selectedLanguage;
        ProvideHouseAdverts(shownLanguage);
    }
    // Game time: the retries all but stop while a pause runs the game at 0.001.
    _time += Time::deltaTime;
    if (_time > static_cast<float>(INVOKE_REWARD_AD_TIME)) {
        // Restarts from zero, so time beyond the interval is not carried over. Each of the three
        // calls below returns early if its advert needs no new request.
        _time = 0;
        LoadRewardVideoAd();
        LaodInstertialAd();
        CreateBannerAd();
    }
}

void AdvertHandler::ShowInstertialAd() {
    // With no interstitial at all the closed event is raised at once, so that listeners waiting
    // for it can go on.
    if (interstitial) interstitial->Show();
    else OnInterstatialAdClosed.Raise();
}

void AdvertHandler::ShowRewardVideoAd() {
    // A video that is not loaded is not shown, and no closed event is raised for it.
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void AdvertHandler::LaodInstertialAd() {
    // A loaded interstitial is kept until it is shown; otherwise each retry makes a new object.
    if (interstitial && interstitial->IsLoaded()) return;
    // An unloaded one is dropped without being destroyed.
    interstitial = ads::Service().CreateInterstitial(instertialAdId);
    interstitial->OnAdLoaded.Join([] {});
    interstitial->OnAdFailedToLoad.Join([](std::string) {});
    interstitial->OnAdOpening.Join([] {});
    // The joins belong to the object, so every new interstitial needs its own.
    interstitial->OnAdClosed.Join(OnMain(&AdvertHandler::HandleInterstitialClosed));
    interstitial->OnAdLeavingApplication.Join([] {});
    // Requested after the joins, so that no report of this load can come before its listeners.
    interstitial->LoadAd(PlainRequest());
}

void AdvertHandler::CreateBannerAd() {
    // Once a banner exists the retries leave it alone; with the place none it is never created.
    if (bannerView || bannerPos == BannerPos::none) return;
    bannerView = ads::Service().CreateBanner(bannerAdId, ads::AdSize::SmartBanner(), ServicePosition(bannerPos));
    bannerView->LoadAd(PlainRequest());
}

void AdvertHandler::LoadRewardVideoAd() {
    // Null until Start has fetched it; a video already loaded is kept.
    if (!rewardBasedVideo || rewardBasedVideo->IsLoaded()) return;
    rewardBasedVideo->LoadAd(PlainRequest(), rewardVideoId);
}

void AdvertHandler::HandleInterstitialClosed() {
    // Raised before the destroy, so listeners run while the interstitial still exists.
    OnInterstatialAdClosed.Raise();
    // The field keeps the destroyed object; the next retry finds it not loaded and makes a new one.
    if (interstitial) interstitial->Destroy();
}

// Clears the outcome of an earlier video, so that it cannot count for this one.
void AdvertHandler::HandleRewardBasedVideoOpening() { KWBridge::rewardVideoStatus = KWBridge::RewardVideoStatus::none; }

void AdvertHandler::HandleRewardBasedVideoRewarded(const ads::Reward&) {
    KWBridge::rewardVideoStatus = KWBridge::RewardVideoStatus::completeWatched;
}

void AdvertHandler::HandleRewardBasedVideoClosed() {
    // A rewarded video goes from none to completeWatched to giveReward; one closed without the
    // reward report goes from none to dontGiveReward. The status is set before the event, so
    // listeners find the final value.
    KWBridge::rewardVideoStatus = KWBridge::rewardVideoStatus == KWBridge::RewardVideoStatus::completeWatched
                                      ? KWBridge::RewardVideoStatus::giveReward
                                      : KWBridge::RewardVideoStatus::dontGiveReward;
    OnRewardVideoClosed.Raise();
}

// ---------------------------------------------------------------- statics

void AdvertHandler::ResetStatics() {
    instance.Reset();
    // Both events are reset in place, so the pointer that the hub holds to the reward video event
    // stays valid.
    OnRewardVideoClosed.ResetWithBuiltIn();
    OnInterstatialAdClosed.ResetWithBuiltIn();
}

Json AdvertHandler::DumpStatics() {
    Json d{{"instance", static_cast<bool>(instance)},
           {"OnRewardVideoClosed", OnRewardVideoClosed.Count()},
           {"OnInterstatialAdClosed", OnInterstatialAdClosed.Count()}};
    // May be null: then the loaded flags below are false and bannerPos is a JSON null.
    const AdvertHandler* h = instance.Get();
    d["interstitialLoaded"] = h && h->interstitial && h->interstitial->IsLoaded();
    d["rewardVideoLoaded"] = h && h->RewardVideoReady();
    d["bannerLoaded"] = h && h->bannerView && h->bannerView->IsLoaded();
    d["bannerPos"] = h ? Json(BannerPosName(h->bannerPos)) : Json(nullptr);
    std::string showing = "none";
    // Current is asked only when an engine exists; without one, or without the house adverts
    // module, showing stays "none".
    if (Engine::HasCurrent())
        if (auto* house = Engine::Current().FindModule<ads::HouseAds>()) {
            if (house->NowShowing() == ads::HouseAds::Showing::interstitial) showing = "interstitial";
            if (house->NowShowing() == ads::HouseAds::Showing::rewardedVideo) showing = "rewardedVideo";
        }
    d["showing"] = showing;
    return d;
}

void AdvertHandler::RegisterStatics() {
    // Starts from a clean state before the dump and reset functions are registered under the class
    // name.
    ResetStatics();
    StaticState::Register("AdvertHandler", DumpStatics, ResetStatics);
}

}  // namespace cl
