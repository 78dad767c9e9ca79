// Inside the house advert service: the worker thread, the advert objects and
// the canvas that shows them. Only HouseAds*.cpp include this.
#pragma once

#include "platform/Node.h"
#include "platform/ads/HouseAds.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

namespace cl::ads {

// One thread running jobs in the order they were posted.
class AdWorker {
public:
    AdWorker();
    ~AdWorker();  // runs what is left, then stops
    void Post(std::function<void()> job);
    // Returns once every job posted before the call has run.
    void WaitIdle();
    uint64_t Posted();

private:
    void Run();
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> jobs;
    uint64_t posted = 0, done = 0;
    bool stop = false;
    std::thread thread;
};

// What every house advert goes through. Written by both threads.
enum class AdState : int { idle, loading, loaded, failed, showing, used, destroyed };

struct HouseAdCore {
    std::weak_ptr<HouseAds::Impl> owner;
    std::atomic<AdState> state{AdState::idle};
    size_t creative = 0;
    std::string adUnitId;
};

class HouseInterstitial;
class HouseVideo;
class HouseBanner;

struct HouseAds::Impl {
    struct Pending {
        double due;
        uint64_t serial;
        bool fills;
        std::function<void(bool)> finish;
    };

    HouseAds::Settings* settings = nullptr;
    std::string appId;
    int loads = 0;
    std::vector<Creative> creatives;
    Look look;
    size_t nextCreative = 0;
    std::shared_ptr<HouseVideo> video;
    std::vector<std::weak_ptr<HouseBanner>> banners;

    // ---- the worker's own
    std::mt19937_64 rng;
    bool seeded = false;
    std::vector<Pending> pending;
    uint64_t nextSerial = 0;
    std::atomic<int> waitingLoads{0};  // asked for and not yet answered
    uint64_t postedAtLastTick = 0;      // main thread

    // ---- the screen (main thread)
    Showing showing = Showing::none;
    std::shared_ptr<HouseInterstitial> shownInterstitial;
    float shownFor = 0;
    bool pressStartedOnClose = false, pressStartedOnSkip = false;
    Ref<Node> root, bannerStrip, bannerPicture, screen, picture, headline, closeButton, skipButton, countdown,
        progress;

    // Starts a load: the worker draws fill now and answers after the latency.
    void RequestLoad(HouseAdCore& core, std::function<void(bool)> finish);
    // On the worker: answers every load whose time has come, oldest first.
    void Tick(double now);
    double Draw();

    // ---- HouseAdsView.cpp
    void BuildView();
    void OpenScreen(Showing kind, size_t creative);
    void UpdateScreen(float realDt);
    void CloseScreen(bool watchedToEnd);
    void SyncBanner();

    // Declared last, so it stops first and its jobs still find everything above.
    AdWorker worker;
};

class HouseInterstitial : public InterstitialAd, public std::enable_shared_from_this<HouseInterstitial> {
public:
    HouseAdCore core;
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return core.state == AdState::loaded; }
    void Show() override;
    void Destroy() override;
};

class HouseVideo : public RewardBasedVideoAd, public std::enable_shared_from_this<HouseVideo> {
public:
    HouseAdCore core;
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return core.state == AdState::loaded; }
    void Show() override;
    std::string ToString() const override { return "RewardBasedVideoAd (house adverts)"; }
};

class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    HouseAdCore core;
    AdPosition position = AdPosition::Bottom;
    AdSize size;
    std::atomic<bool> hidden{false};
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return core.state == AdState::loaded; }
    AdPosition Position() const override { return position; }
    void Show() override { hidden = false; }
    void Hide() override { hidden = true; }
    void Destroy() override { core.state = AdState::destroyed; }
};

}  // namespace cl::ads
