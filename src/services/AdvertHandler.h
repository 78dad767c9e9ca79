// The one behaviour that talks to the advertising service. It lives on a
// node kept across scene loads, once per run: it keeps a banner up, keeps an
// interstitial and a rewarded video loaded (retrying every few seconds of
// game time), shows them when the bridge asks, and turns the video's events
// into KWBridge::rewardVideoStatus and its own closed event, on which the
// HUD hub restarts the level.
//
// The service may report from a thread of its own; every report goes
// through the handler's dispatcher and is acted on in Update, in the order
// it came.
#pragma once

#include "hub/GameEvent.h"
#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/StaticState.h"
#include "platform/ads/Ads.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cl {

class AdvertHandler : public Behaviour {
public:
    enum class BannerPos : int32_t {
        LowerCenter = 0,
        LowerLeft = 1,
        LowerRight = 2,
        UpperCenter = 3,
        UpperLeft = 4,
        UpperRight = 5,
        none = 6,
    };

    // ---- settings (the advert configuration file sets them when the scene is built)
    static constexpr const char* kDefaultAdId = "ca-app-pub-0000000000000000~0000000000";
    static constexpr const char* kDefaultInterstitialId = "ca-app-pub-0000000000000000/1000000001";
    static constexpr const char* kDefaultBannerId = "ca-app-pub-0000000000000000/1000000002";
    static constexpr const char* kDefaultRewardVideoId = "ca-app-pub-0000000000000000/1000000003";
    std::string adId = kDefaultAdId;
    std::string instertialAdId = kDefaultInterstitialId;
    std::string bannerAdId = kDefaultBannerId;
    std::string rewardVideoId = kDefaultRewardVideoId;
    BannerPos bannerPos = BannerPos::LowerCenter;
    int32_t INVOKE_REWARD_AD_TIME = 5;

    // ---- runtime
    std::shared_ptr<ads::InterstitialAd> interstitial;
    std::shared_ptr<ads::RewardBasedVideoAd> rewardBasedVideo;
    std::shared_ptr<ads::BannerView> bannerView;
    float _time = 0;

    static Instance<AdvertHandler> instance;
    // Raised after a rewarded video closed and KWBridge::rewardVideoStatus is decided.
    static GameEvent OnRewardVideoClosed;
    static GameEvent OnInterstatialAdClosed;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowInstertialAd();
    void ShowRewardVideoAd();
    void LaodInstertialAd();
    void CreateBannerAd();
    void LoadRewardVideoAd();

    // What the handler does with the service's reports (on the main thread).
    void HandleInterstitialClosed();
    void HandleRewardBasedVideoOpening();
    void HandleRewardBasedVideoRewarded(const ads::Reward& reward);
    void HandleRewardBasedVideoClosed();

    // Whether a rewarded video is ready to show (the rewarded-video button asks).
    bool RewardVideoReady() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

    static const char* BannerPosName(BannerPos p);
    static bool ParseBannerPos(const std::string& name, BannerPos& out);

    static void RegisterStatics();
    static void ResetStatics();
    static Json DumpStatics();

private:
    // Wraps a report so that it runs in Update, on the main thread.
    std::function<void()> OnMain(void (AdvertHandler::*act)());
    std::function<void(ads::Reward)> OnMain(void (AdvertHandler::*act)(const ads::Reward&));

    std::shared_ptr<ads::MainThreadQueue> dispatcher = std::make_shared<ads::MainThreadQueue>();
    int shownLanguage = -1;
};

}  // namespace cl
