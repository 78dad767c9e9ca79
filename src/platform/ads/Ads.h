// The advertising service as the game sees it: an app id, interstitial
// objects made per ad unit, a banner at one of six places, and the one
// rewarded-video object of the app. Each advert reports what happens to it
// through its events.
//
// A service may raise its events on a thread of its own. Subscribers must
// hand them over to the main thread before they touch the game
// (MainThreadQueue does that, in the order they came).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace cl::ads {

// A list of subscribers that may be raised from any thread.
template <typename... Args>
class AdEvent {
public:
    using Fn = std::function<void(Args...)>;
    int Join(Fn fn) {
        std::lock_guard lock(mutex);
        subscribers.emplace_back(++lastId, std::move(fn));
        return lastId;
    }
    void Leave(int id) {
        std::lock_guard lock(mutex);
        std::erase_if(subscribers, [id](const auto& s) { return s.first == id; });
    }
    // Calls every subscriber in join order, outside the lock.
    void Raise(Args... args) const {
        std::vector<std::pair<int, Fn>> copy;
        {
            std::lock_guard lock(mutex);
            copy = subscribers;
        }
        for (auto& s : copy)
            if (s.second) s.second(args...);
    }
    size_t Count() const {
        std::lock_guard lock(mutex);
        return subscribers.size();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::pair<int, Fn>> subscribers;
    int lastId = 0;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
const char* AdPositionName(AdPosition p);

// fullWidth: as wide as the screen, as high as the service's banner for that
// screen (the smart banner); otherwise width x height in pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;
    static AdSize SmartBanner() { return {0, 0, true}; }
};

// What a request may carry; a plain request carries nothing.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

struct Reward {
    std::string type;
    double amount = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows it if it is loaded; otherwise nothing happens.
    virtual void Show() = 0;
    // Frees it; a destroyed advert never loads or shows again.
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;  // the reason
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual AdPosition Position() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // A short text naming the object, for logs.
    virtual std::string ToString() const = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdStarted;
    AdEvent<Reward> OnAdRewarded;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // The same object for the whole run.
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
};

// The current engine's advertising service: the game's own house adverts.
AdService& Service();

// Hands work from any thread to the main thread, which runs it in the order
// it was posted when it calls Drain.
class MainThreadQueue {
public:
    void Post(std::function<void()> fn);
    // Runs what was posted before the call; work posted meanwhile waits for the next Drain.
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> queue;
};

}  // namespace cl::ads
