// The house advert service on its own: latency, fill drawn from the seed,
// events raised on the worker thread in order, and adverts that go away.
#include "platform/Input.h"
#include "platform/ads/HouseAds.h"
#include "support/TestEngine.h"

#include <thread>

namespace cl::test {
namespace {

class HouseAdsTest : public EngineFixture {
protected:
    ads::HouseAds& House() { return engine->Module<ads::HouseAds>(); }
};

// At 60 frames a second the first check falls at 0.9 s, short of the one second latency, and the
// second at 62 frames, about 1.03 s.
TEST_F(HouseAdsTest, ALoadAnswersAfterItsLatency) {
    House().settings.latency = 1.0;
    auto ad = House().CreateInterstitial("unit");
    ad->LoadAd({});
    Frame(54);  // 0.9 s
    EXPECT_FALSE(ad->IsLoaded());
    Frame(8);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(HouseAdsTest, FillIsDrawnFromTheSeedAndMatchesTheShare) {
    // Loads 40 adverts with half of them expected to fill and no latency, then writes the results
    // as a string of 1s and 0s, so two runs can be compared draw by draw and not just by their
    // totals.
    auto outcomes = [this](uint64_t seed) {
        House().settings = {0.5, 0.0, seed};
        std::vector<std::shared_ptr<ads::InterstitialAd>> list;
        for (int i = 0; i < 40; ++i) {
            list.push_back(House().CreateInterstitial("unit"));
            list.back()->LoadAd({});
        }
        Frame();
        std::string s;
        for (auto& ad : list) s += ad->IsLoaded() ? '1' : '0';
        return s;
    };
    const std::string first = outcomes(7);
    // The old engine is destroyed before the new one is built, so the two never exist together.
    // The new one starts its draws from the beginning.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(outcomes(7), first);
    const auto filled = std::count(first.begin(), first.end(), '1');
    // About 20 of 40 are expected. The bounds are loose, and the fixed seed means the count does
    // not vary from run to run.
    EXPECT_GT(filled, 10);
    EXPECT_LT(filled, 30);
}

TEST_F(HouseAdsTest, VideoEventsComeFromTheWorkerInOrder) {
    House().settings.latency = 0;
    auto video = House().RewardBasedVideo();
    EXPECT_EQ(House().RewardBasedVideo(), video);  // one per app
    // The handlers run on the worker thread, so the lock guards the list and the flag they change.
    std::mutex m;
    std::vector<std::string> events;
    bool offMain = true;
    const auto mainThread = std::this_thread::get_id();
    auto note = [&](const char* what) {
        std::lock_guard lock(m);
        events.push_back(what);
        // Once one event arrives on the main thread the flag stays false.
        offMain = offMain && std::this_thread::get_id() != mainThread;
    };
    video->OnAdLoaded.Join([&] { note("loaded"); });
    video->OnAdOpening.Join([&] { note("opening"); });
    video->OnAdStarted.Join([&] { note("started"); });
    video->OnAdRewarded.Join([&](ads::Reward) { note("rewarded"); });
    video->OnAdClosed.Join([&] { note("closed"); });
    video->LoadAd({}, "unit");
    Frame();
    video->Show();
    EXPECT_TRUE(Input::PointerHeld());
    // The cast drops any part of a frame, and the two extra frames give the closing time to
    // happen.
    Frame(static_cast<int>(ads::HouseAds::kVideoLength * 60) + 2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
    EXPECT_TRUE(offMain);
    EXPECT_FALSE(video->IsLoaded());  // watched: it has to load again
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(HouseAdsTest, ShowsOnlyWhatIsLoadedOneAtATimeAndADestroyedOneGoesQuietly) {
    House().settings.latency = 0;
    auto a = House().CreateInterstitial("a");
    auto b = House().CreateInterstitial("b");
    a->Show();  // not loaded: nothing
    Frame();
    EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::none);
    a->LoadAd({});
    b->LoadAd({});
    Frame();
    int closed = 0;
    a->OnAdClosed.Join([&] { ++closed; });
    a->Show();
    b->Show();  // one at a time
    Frame();
    EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::interstitial);
    // The refused Show did not use up b's advert.
    EXPECT_TRUE(b->IsLoaded());
    a->Destroy();
    Frame();
    EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::none);
    EXPECT_FALSE(Input::PointerHeld());
    // Destroying an advert on screen frees the screen and the pointer but raises no closed event.
    EXPECT_EQ(closed, 0);
    a->LoadAd({});
    Frame();
    EXPECT_FALSE(a->IsLoaded());  // destroyed for good
}

}  // namespace
}  // namespace cl::test
