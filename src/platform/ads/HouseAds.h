// The game's own advertising service ("house adverts"): adverts made from
// the game's pictures, served by a worker thread after a load latency and
// with a fill rate (the share of loads that get an advert), and drawn by the
// service itself on a canvas above everything else.
//
// - An interstitial covers the screen; its close button ("AdCloseButton")
//   appears after kCloseDelay seconds.
// - The rewarded video plays for kVideoLength seconds with a countdown,
//   grants its reward when it ends and then closes; its skip button
//   ("AdSkipButton") closes it early and forfeits the reward.
// - The banner sits in a strip at the top or bottom edge as wide as the
//   screen; the game's canvases lay out in the rest (Canvas::SetScreenInsets).
// - While a full-screen advert shows it holds the pointer (Input::HoldPointer).
//
// Full-screen adverts run on real time, so a paused game can still close them.
// Loads, fills and every event go through the worker thread; each frame the
// service hands the worker the clock and waits for it to catch up, so a run
// with the same seed sees the same adverts at the same frames.
#pragma once

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/ads/Ads.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cl::ads {

class HouseAds : public EngineModule, public AdService {
public:
    struct Settings {
        double fill = 1.0;     // 0..1: share of loads that get an advert
        double latency = 0.5;  // seconds of real time before a load answers
        uint64_t seed = 0;     // of the fill draws
    };
    // One advert: a full-screen picture, a banner picture and a headline.
    struct Creative {
        std::string name;
        std::shared_ptr<Texture> picture;
        std::shared_ptr<Texture> banner;
        std::string headline;
        bool rightToLeft = false;
    };
    // The pictures of the service's own controls.
    struct Look {
        std::shared_ptr<Texture> closeButton;
        std::shared_ptr<Texture> skipButton;
        std::shared_ptr<Texture> badge;  // the small "Ad" mark
    };
    enum class Showing { none, interstitial, rewardedVideo };

    static constexpr float kCloseDelay = 2.0f;
    static constexpr float kVideoLength = 5.0f;
    static constexpr int kSortingOrder = 32000;

    Settings settings;

    HouseAds();
    ~HouseAds() override;

    // Adverts take turns through the list, one per load.
    void SetCreatives(std::vector<Creative> list, Look look);

    // ---- AdService
    void Initialize(const std::string& appId) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;

    // ---- EngineModule
    void FrameUpdate(float dt) override;

    // ---- what is going on, for the state dump and tests
    Showing NowShowing() const;
    const std::string& AppId() const;
    int LoadsRequested() const;
    // Seconds the full-screen advert has been up (real time); 0 when none.
    float ShowingFor() const;
    // Height in pixels of the banner strip for the current screen.
    static int BannerHeight();

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};

}  // namespace cl::ads
