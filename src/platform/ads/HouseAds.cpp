#include "platform/ads/HouseAds.h"

#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ads/HouseAdsImpl.h"

#include <algorithm>

namespace cl::ads {

const char* AdPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
    }
    return "Bottom";
}

AdService& Service() { return Engine::Current().Module<HouseAds>(); }

// ---------------------------------------------------------------- main-thread queue

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(queue);
    }
    for (auto& fn : batch)
        if (fn) fn();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

// ---------------------------------------------------------------- worker

// Every engine has the advert module, most never show an advert: the thread
// starts with the first job.
AdWorker::AdWorker() = default;

AdWorker::~AdWorker() {
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void AdWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        ++posted;
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    wake.notify_one();
}

uint64_t AdWorker::Posted() {
    std::lock_guard lock(mutex);
    return posted;
}

void AdWorker::WaitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return done == posted; });
}

void AdWorker::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stop || !jobs.empty(); });
        if (jobs.empty()) return;  // stopping, and nothing is left
        auto job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr;  // what it kept alive goes now, outside the lock
        lock.lock();
        ++done;
        idle.notify_all();
    }
}

// ---------------------------------------------------------------- loads

double HouseAds::Impl::Draw() {
    if (!seeded) {
        rng.seed(settings ? settings->seed : 0);
        seeded = true;
    }
    return static_cast<double>(rng() >> 11) * 0x1.0p-53;  // [0, 1), the same on every library
}

void HouseAds::Impl::RequestLoad(HouseAdCore& core, std::function<void(bool)> finish) {
    core.state = AdState::loading;
    ++loads;
    ++waitingLoads;
    if (!creatives.empty()) core.creative = nextCreative++ % creatives.size();
    const double due = Time::realtimeSinceStartup + std::max(0.0, settings->latency);
    const double fill = std::clamp(settings->fill, 0.0, 1.0);
    worker.Post([this, due, fill, finish = std::move(finish)]() mutable {
        const bool fills = Draw() < fill;
        pending.push_back({due, nextSerial++, fills, std::move(finish)});
    });
}

void HouseAds::Impl::Tick(double now) {
    std::vector<Pending> due;
    std::vector<Pending> keep;
    for (auto& p : pending) (p.due <= now + 1e-9 ? due : keep).push_back(std::move(p));
    pending = std::move(keep);
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due || (a.due == b.due && a.serial < b.serial); });
    for (auto& p : due) {
        p.finish(p.fills);
        --waitingLoads;
    }
}

namespace {
// On the worker: a load that is still wanted becomes loaded or failed and says so.
template <typename Ad>
void Finish(const std::shared_ptr<Ad>& ad, bool fills) {
    AdState expected = AdState::loading;
    if (!ad->core.state.compare_exchange_strong(expected, fills ? AdState::loaded : AdState::failed)) return;
    if (fills) ad->OnAdLoaded.Raise();
    else ad->OnAdFailedToLoad.Raise("No fill");
}

bool CanLoad(const HouseAdCore& core) {
    const AdState s = core.state;
    return s == AdState::idle || s == AdState::failed || s == AdState::used;
}

// Asks the service for a fill, unless the advert is loading, loaded, on the
// screen or destroyed; a load may name the unit it is for.
template <typename Ad>
void StartLoad(Ad& ad, const std::string* adUnitId = nullptr) {
    auto impl = ad.core.owner.lock();
    if (!impl || !CanLoad(ad.core)) return;
    if (adUnitId) ad.core.adUnitId = *adUnitId;
    auto self = ad.shared_from_this();
    impl->RequestLoad(ad.core, [self](bool fills) { Finish(self, fills); });
}
}  // namespace

void HouseInterstitial::LoadAd(const AdRequest&) { StartLoad(*this); }

void HouseInterstitial::Show() {
    auto impl = core.owner.lock();
    if (!impl || core.state != AdState::loaded || impl->showing != HouseAds::Showing::none) return;
    core.state = AdState::showing;
    impl->shownInterstitial = shared_from_this();
    impl->OpenScreen(HouseAds::Showing::interstitial, core.creative);
    auto self = shared_from_this();
    impl->worker.Post([self] { self->OnAdOpening.Raise(); });
}

void HouseInterstitial::Destroy() {
    auto impl = core.owner.lock();
    core.state = AdState::destroyed;
    // Destroyed while on the screen: it goes without a word.
    if (impl && impl->shownInterstitial.get() == this) impl->CloseScreen(false);
}

void HouseVideo::LoadAd(const AdRequest&, const std::string& adUnitId) { StartLoad(*this, &adUnitId); }

void HouseVideo::Show() {
    auto impl = core.owner.lock();
    if (!impl || core.state != AdState::loaded || impl->showing != HouseAds::Showing::none) return;
    core.state = AdState::showing;
    impl->OpenScreen(HouseAds::Showing::rewardedVideo, core.creative);
    auto self = shared_from_this();
    impl->worker.Post([self] {
        self->OnAdOpening.Raise();
        self->OnAdStarted.Raise();
    });
}

void HouseBanner::LoadAd(const AdRequest&) { StartLoad(*this); }

// ---------------------------------------------------------------- the service

HouseAds::HouseAds() : impl(std::make_shared<Impl>()) {
    impl->settings = &settings;
    Canvas::ClearScreenInsets();
}

HouseAds::~HouseAds() {
    // Nodes are the engine's and may already be gone; only the shared state is ours.
    if (impl->showing != Showing::none) Input::HoldPointer(false);
    Canvas::ClearScreenInsets();
}

void HouseAds::SetCreatives(std::vector<Creative> list, Look look) {
    impl->creatives = std::move(list);
    impl->look = std::move(look);
    impl->nextCreative = 0;
}

void HouseAds::Initialize(const std::string& appId) { impl->appId = appId; }

std::shared_ptr<InterstitialAd> HouseAds::CreateInterstitial(const std::string& adUnitId) {
    auto ad = std::make_shared<HouseInterstitial>();
    ad->core.owner = impl;
    ad->core.adUnitId = adUnitId;
    return ad;
}

std::shared_ptr<BannerView> HouseAds::CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    auto ad = std::make_shared<HouseBanner>();
    ad->core.owner = impl;
    ad->core.adUnitId = adUnitId;
    ad->size = size;
    ad->position = position;
    impl->banners.push_back(ad);
    return ad;
}

std::shared_ptr<RewardBasedVideoAd> HouseAds::RewardBasedVideo() {
    if (!impl->video) {
        impl->video = std::make_shared<HouseVideo>();
        impl->video->core.owner = impl;
    }
    return impl->video;
}

void HouseAds::FrameUpdate(float) {
    // The screen first, so a close tapped this frame is reported this frame.
    impl->UpdateScreen(Time::unscaledDeltaTime);
    // With no load waiting and nothing handed over since the last frame the
    // worker has nothing to say, and the round trip is skipped.
    Impl* in = impl.get();
    if (in->waitingLoads > 0 || in->worker.Posted() != in->postedAtLastTick) {
        const double now = Time::realtimeSinceStartup;
        in->worker.Post([in, now] { in->Tick(now); });
        in->worker.WaitIdle();
        in->postedAtLastTick = in->worker.Posted();
    }
    impl->SyncBanner();
}

HouseAds::Showing HouseAds::NowShowing() const { return impl->showing; }
const std::string& HouseAds::AppId() const { return impl->appId; }
int HouseAds::LoadsRequested() const { return impl->loads; }
float HouseAds::ShowingFor() const { return impl->showing == Showing::none ? 0.0f : impl->shownFor; }

int HouseAds::BannerHeight() {
    // A phone's short side is about 360 density-independent pixels, and the
    // full-width banner of a screen that short is 32 of them.
    const int shortSide = std::min(Screen::width, Screen::height);
    return std::max(20, shortSide * 32 / 360);
}

}  // namespace cl::ads
