// The advert handler on the house adverts, headless and frame by frame: the
// retry rule, interstitials, the reward cycle through the HUD hub, the
// banner's place and the rewarded-video button.
#include "hub/KWBridge.h"
#include "platform/ads/HouseAds.h"
#include "services/AdvertConfig.h"
#include "services/AdvertHandler.h"
#include "services/RewardVideoButton.h"
#include "shell/CanvasKit.h"
#include "shell/HubScene.h"
#include "support/GameFixture.h"

#include <cmath>

namespace cl::test {
namespace {

using Status = KWBridge::RewardVideoStatus;
using Pos = AdvertHandler::BannerPos;

// Boots real scenes on the test engine with the house adverts as the provider, moves time on by
// whole frames, and checks the handler through its public fields, the screen nodes and the
// provider's request count. Requests start from KWBridge or a tapped button, reach the handler,
// and come back as closed events that the tests join as a probe. Fill and latency have to be set
// before a boot, because the handler sends its first requests then. Tests that loop over cases
// tear the fixture down and set it up again, so no advert, subscription or scene carries over.
class AdvertTest : public GameFixture {
protected:
    // The base set-up comes first because Adverts needs the engine. Every test then starts with
    // adverts that always fill and arrive without delay. The build count is static, so it has to
    // be cleared here or it would carry over from the test before.
    void SetUp() override {
        GameFixture::SetUp();
        levelBuilds = 0;
        Adverts(1.0, 0.0);
        // A level stand-in: the hub, and a count of how often it was built.
        Scenes::Register("AdvertLevel", [] {
            ++levelBuilds;
            BuildHub();
        });
    }
    ads::HouseAds& House() { return engine->Module<ads::HouseAds>(); }
    void Adverts(double fill, double latency) {
        House().settings.fill = fill;
        House().settings.latency = latency;
    }
    // Dereferences the shared instance, so a scene that builds a handler must have been booted
    // first.
    AdvertHandler& Handler() { return *AdvertHandler::instance.Get(); }
    // Turns seconds into frames at 60 a second, so 0.4 becomes 24. Rounding keeps a product that
    // lands just under a whole number from losing a frame.
    void Seconds(double s) { Frame(static_cast<int>(std::lround(s * 60))); }
    int Alive(const std::string& name) {
        int n = 0;
        for (Node* node : engine->Nodes()) n += node->Name() == name;
        return n;
    }
    // Boots into a scene of its own that carries a handler with that banner place.
    void BootWithBanner(Pos pos) {
        // Scene builders here capture nothing, so the position travels through a static that must
        // be set before the boot runs the builder. The builder then sets it on the new handler
        // before any frame has run, in time for the first banner request.
        bannerPosForScene = pos;
        Scenes::Register("BannerScene", [] {
            BuildHub();
            BuildAdvertHandler()->GetComponent<AdvertHandler>()->bannerPos = bannerPosForScene;
        });
        engine->Boot(Scenes::IndexOf("BannerScene"));
        Frame(3);
    }
    // Static because the scene builders use them without capturing the fixture.
    static inline int levelBuilds = 0;
    static inline Pos bannerPosForScene = Pos::LowerCenter;
};

// The request count tells the story: 3 at the start, 5 after the first retry (video and
// interstitial, no banner), still 5 through the pause, and 7 after the next retry.
TEST_F(AdvertTest, RetriesEveryFiveSecondsOfGameTimeAndAllButStopWhenPaused) {
    Adverts(0.0, 0.0);  // nothing ever fills, so every retry asks again
    BootToMenu();
    ASSERT_TRUE(AdvertHandler::instance);
    EXPECT_EQ(House().LoadsRequested(), 3);  // interstitial, banner, video
    const auto first = Handler().interstitial;
    const auto banner = Handler().bannerView;

    Seconds(4.8);
    EXPECT_EQ(House().LoadsRequested(), 3);
    Seconds(0.4);  // past 5 s: video again, a new interstitial; the banner exists
    EXPECT_EQ(House().LoadsRequested(), 5);
    EXPECT_NE(Handler().interstitial, first);
    EXPECT_EQ(Handler().bannerView, banner);
    EXPECT_FALSE(Handler().bannerView->IsLoaded());  // a failed banner is never asked again

    Time::timeScale = 0.001f;  // the pause command's scale
    // A minute of frames at scale 0.001 is only 0.06 s of game time, far too little to reach the
    // next five-second retry.
    Seconds(60);
    EXPECT_EQ(House().LoadsRequested(), 5);
    Time::timeScale = 1;
    Seconds(5.2);
    EXPECT_EQ(House().LoadsRequested(), 7);
}

// With 30 s of latency nothing can have arrived by the retry at 5 s. The waiting request is
// dropped for a new one, which is not loaded either, so an advert slower than the retry never gets
// to show.
TEST_F(AdvertTest, AnInterstitialStillLoadingIsReplacedByANewRequest) {
    Adverts(1.0, 30.0);  // slower than the retry
    BootToMenu();
    const auto first = Handler().interstitial;
    Seconds(5.3);
    EXPECT_NE(Handler().interstitial, first);
    EXPECT_FALSE(Handler().interstitial->IsLoaded());
}

TEST_F(AdvertTest, ShowingAnInterstitialBeforeTheFirstFrameClosesAtOnce) {
    Scenes::Register("HandlerOnly", [] { BuildAdvertHandler(); });
    engine->Boot(Scenes::IndexOf("HandlerOnly"));  // created, first frame not run
    int closed = 0;
    AdvertHandler::OnInterstatialAdClosed.Join(this, "probe", [&] { ++closed; });
    // No frame runs between this call and the checks, so the closed event has to be raised inside
    // the call. Whoever waits for it to carry on would otherwise be stuck when there is nothing to
    // show.
    Handler().ShowInstertialAd();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::none);
}

TEST_F(AdvertTest, InterstitialShowsOverEverythingClosesAfterItsDelayAndIsReplaced) {
    BootToMenu();
    Frame(2);
    int closed = 0;
    AdvertHandler::OnInterstatialAdClosed.Join(this, "probe", [&] { ++closed; });
    const auto shown = Handler().interstitial;
    ASSERT_TRUE(shown->IsLoaded());

    KWBridge::LaunchAdInterstitial();
    Frame();
    EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::interstitial);
    EXPECT_TRUE(Shown("AdScreen"));
    EXPECT_FALSE(Shown("AdCloseButton"));
    // The close button comes after 2 s, or 120 frames. The frame above plus these 114 make 115,
    // still too early; the 12 frames further down bring it to 127.
    Seconds(1.9);
    EXPECT_FALSE(Shown("AdCloseButton"));

    // While it shows, a press on the menu under it reaches nothing.
    Tap("helpButton2");
    Frame(3);
    EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");
    EXPECT_FALSE(engine->LoadPending());

    Seconds(0.2);
    ASSERT_TRUE(Shown("AdCloseButton"));
    Tap("AdCloseButton");
    Frame(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::none);
    // The press that closed the advert must not stay held, or it could carry over to the menu
    // underneath.
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(shown->IsLoaded());  // destroyed after closing
    EXPECT_EQ(Handler().interstitial, shown);  // kept until the next retry

    // Runs past the next retry, which swaps the used interstitial for a loaded one. The closed
    // count must stay at 1: replacing an advert is not closing it.
    Seconds(5.1);
    EXPECT_NE(Handler().interstitial, shown);
    EXPECT_TRUE(Handler().interstitial->IsLoaded());
    EXPECT_EQ(closed, 1);

    // And the menu takes presses again.
    Tap("helpButton2");
    Frame(2);
    EXPECT_EQ(engine->ActiveSceneName(), "HelpScene");
}

TEST_F(AdvertTest, RewardCycleAfterALossReloadsTheLevelOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool skip;
        int builds;
        Status seenAtClose;
    };
    // The build count includes the first load of the level, so 2 means one reload and 1 means
    // none.
    const Case cases[] = {
        {"watched", false, 2, Status::giveReward},
        {"skipped", true, 1, Status::dontGiveReward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case on a new engine with the build count at 0; otherwise the second case
        // would inherit the first one's scene, status and probe.
        TearDown();
        SetUp();
        std::vector<Status> seen;
        // Joined before the hub, so it sees the status before the hub resets it.
        AdvertHandler::OnRewardVideoClosed.Join(this, "probe", [&] { seen.push_back(KWBridge::rewardVideoStatus); });
        BootToMenu();
        engine->LoadScene("AdvertLevel");
        Frame(3);
        ASSERT_EQ(levelBuilds, 1);
        ASSERT_TRUE(Handler().RewardVideoReady());

        Monitor::gameStatus = Monitor::lost;
        Frame(2);
        // The result screen asks for an interstitial on the loss; the player closes it first.
        if (House().NowShowing() == ads::HouseAds::Showing::interstitial) {
            // Three seconds is past the 2 s wait for the close button.
            Seconds(3);
            Tap("AdCloseButton");
            Frame(3);
        }
        ASSERT_EQ(House().NowShowing(), ads::HouseAds::Showing::none);
        Tap("videoButton7");
        EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::rewardedVideo);
        EXPECT_TRUE(Shown("AdSkipButton"));
        EXPECT_TRUE(Shown("AdCountdown"));
        // The video lasts 5 s. After 2 s the countdown reads 3, and the 3.2 s of the watched case
        // take it past the end, while the skipped case leaves with time still to go.
        EXPECT_EQ(Named("AdCountdown")->GetComponent<CanvasText>()->text, "5");
        Seconds(2);
        EXPECT_EQ(Named("AdCountdown")->GetComponent<CanvasText>()->text, "3");

        if (c.skip) Tap("AdSkipButton");
        else Seconds(3.2);
        Frame(3);
        EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::none);
        // Comparing the whole list checks both that the video closed exactly once and which status
        // it carried at that moment. The hub has put the status back to none by the time it is
        // read below.
        EXPECT_EQ(seen, std::vector<Status>{c.seenAtClose});
        EXPECT_EQ(levelBuilds, c.builds);
        EXPECT_EQ(KWBridge::rewardVideoStatus, Status::none);
        Frame(10);
        EXPECT_EQ(levelBuilds, c.builds);  // once, not again
    }
}

TEST_F(AdvertTest, RewardVideoButtonAsksOnlyForALoadedVideo) {
    struct Case {
        const char* name;
        double fill;
        int launches;
        bool message;
    };
    const Case cases[] = {
        {"no video", 0.0, 0, true},
        {"loaded video", 1.0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Has to follow SetUp, which sets the fill back to 1, and come before the boot, which
        // sends the first requests.
        Adverts(c.fill, 0.0);
        Scenes::Register("VideoButton", [] {
            BuildHub();
            Node* root = CanvasKit::Root("VideoButtonCanvas", 1);
            CanvasKit::Button<RewardVideoButton>(root, "rewardVideoButton", {0, 0}, {200, 80}, "btn_video", "VIDEO");
        });
        BootToMenu();
        engine->LoadScene("VideoButton");
        Frame(3);
        int launches = 0;
        KWBridge::OnLaunchRewardVideoAd.Join(this, "probe", [&] { ++launches; });
        // With no video the button must return before touching the status, so a value other than
        // none is planted to make any write visible.
        KWBridge::rewardVideoStatus = Status::completeWatched;  // must stay as it is when no video is loaded

        Tap("rewardVideoButton");
        Frame();  // the hub shows the panel on its next frame
        EXPECT_EQ(launches, c.launches);
        if (c.message) {
            EXPECT_EQ(Monitor::responseHeading.value_or(""), "Video Unavailable!");
            EXPECT_EQ(Monitor::responseDescription.value_or(""), "Unable to load video.Please Check\nyour Internet Connection.");
            EXPECT_EQ(Monitor::alertStatus, Monitor::alertMessageShown);
            EXPECT_TRUE(Shown("responseAlert222"));
            EXPECT_EQ(KWBridge::rewardVideoStatus, Status::completeWatched);
        } else {
            EXPECT_EQ(House().NowShowing(), ads::HouseAds::Showing::rewardedVideo);
            EXPECT_FALSE(Monitor::responseHeading.has_value());
        }
    }
}

// A handler outlives its scene. When a later scene builds another, the newcomer has to go without
// joining the bridge events or requesting adverts; a second subscription would answer each launch
// twice.
TEST_F(AdvertTest, ASecondSceneWithItsOwnHandlerKeepsTheFirst) {
    BootToMenu();
    Frame(2);
    AdvertHandler* first = &Handler();
    const auto banner = first->bannerView;
    const auto interstitial = first->interstitial;
    const auto video = first->rewardBasedVideo;
    const size_t joinedInterstitial = KWBridge::OnLaunchAdInterstitial.Count();
    const size_t joinedVideo = KWBridge::OnLaunchRewardVideoAd.Count();
    // Only a few frames pass between this and the comparison, well short of the five-second retry,
    // so any rise would come from the second handler.
    const int loads = House().LoadsRequested();

    Scenes::Register("WithHandler", [] {
        BuildHub();
        BuildAdvertHandler();
    });
    engine->LoadScene("WithHandler");
    Frame(3);
    EXPECT_EQ(AdvertHandler::instance.Get(), first);
    EXPECT_EQ(Alive("AdvertHandler"), 1);
    EXPECT_EQ(first->bannerView, banner);
    EXPECT_EQ(first->interstitial, interstitial);
    EXPECT_EQ(first->rewardBasedVideo, video);
    EXPECT_EQ(KWBridge::OnLaunchAdInterstitial.Count(), joinedInterstitial);
    EXPECT_EQ(KWBridge::OnLaunchRewardVideoAd.Count(), joinedVideo);
    EXPECT_EQ(House().LoadsRequested(), loads);
    EXPECT_TRUE(Shown("AdBanner"));
}

TEST_F(AdvertTest, BannerNoneNeverMakesABanner) {
    BootWithBanner(Pos::none);
    // Twelve seconds covers the retries at 5 s and 10 s, so this also shows that a retry does not
    // make the banner the scene did without.
    Seconds(12);
    EXPECT_EQ(Handler().bannerView, nullptr);
    EXPECT_FALSE(Shown("AdBanner"));
    EXPECT_EQ(Canvas::InsetTop() + Canvas::InsetBottom(), 0.0f);
}

TEST_F(AdvertTest, BannerSitsAtItsPlaceAndTheHudLaysOutInTheRest) {
    struct Case {
        Pos pos;
        bool top;
        float across;  // where the picture sits: 0 left, 0.5 centre, 1 right
        int width, height;
    };
    const Case cases[] = {
        {Pos::LowerCenter, false, 0.5f, 1280, 720}, {Pos::LowerLeft, false, 0, 1280, 720},
        {Pos::LowerRight, false, 1, 1280, 720},     {Pos::UpperCenter, true, 0.5f, 1280, 720},
        {Pos::UpperLeft, true, 0, 1280, 720},       {Pos::UpperRight, true, 1, 1280, 720},
        {Pos::LowerCenter, false, 0.5f, 2400, 1080}, {Pos::UpperCenter, true, 0.5f, 2400, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdvertHandler::BannerPosName(c.pos)) + " " + std::to_string(c.width));
        TearDown();
        SetUp();
        // The size is set before the boot so that the scene is laid out for it from the start.
        Screen::width = c.width;
        Screen::height = c.height;
        BootWithBanner(c.pos);
        ASSERT_TRUE(Shown("AdBanner"));
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const Rect strip = Named("AdBanner")->GetComponent<RectTransform>()->ScreenRect();
        const float bannerHeight = static_cast<float>(ads::HouseAds::BannerHeight());
        EXPECT_NEAR(strip.width, w, 0.5f);
        EXPECT_NEAR(strip.height, bannerHeight, 0.5f);
        // Screen y grows upwards: a lower strip starts at 0, and an upper one ends at the screen
        // height, such as 720.
        EXPECT_NEAR(c.top ? strip.y + strip.height : strip.y, c.top ? h : 0.0f, 0.5f);

        const Rect pic = Named("AdBannerPicture")->GetComponent<RectTransform>()->ScreenRect();
        // One formula covers all three alignments by comparing the same fraction of the picture
        // and of the screen. On a 1280-wide screen, 0 puts the left edge at 0, 0.5 puts the middle
        // at 640 and 1 puts the right edge at 1280.
        EXPECT_NEAR(pic.x + pic.width * c.across, w * c.across, 0.5f);

        // The hub's full-screen pictures stop at the strip.
        const Rect loading = Named("loadingBg")->GetComponent<RectTransform>()->ScreenRect();
        // The picture gives up exactly the strip's height. Under an upper banner it still starts
        // at 0 and ends below the strip; over a lower banner it starts where the strip ends.
        EXPECT_NEAR(loading.height, h - bannerHeight, 0.5f);
        if (c.top) {
            EXPECT_NEAR(loading.y + loading.height, h - bannerHeight, 0.5f);
        }
        else EXPECT_NEAR(loading.y, bannerHeight, 0.5f);
    }
}

TEST_F(AdvertTest, DumpTellsWhatIsLoadedAndWhereTheBannerIs) {
    // Two seconds of latency lets one run show both states: nothing loaded just after the boot,
    // everything loaded 2.2 s later.
    Adverts(1.0, 2.0);
    BootToMenu();
    auto d = StaticState::DumpAll()["AdvertHandler"];
    EXPECT_EQ(d["interstitialLoaded"], false);
    EXPECT_EQ(d["bannerPos"], "LowerCenter");
    Seconds(2.2);
    // The dump is a snapshot, so it has to be taken again once the adverts have arrived.
    d = StaticState::DumpAll()["AdvertHandler"];
    EXPECT_EQ(d["interstitialLoaded"], true);
    EXPECT_EQ(d["rewardVideoLoaded"], true);
    EXPECT_EQ(d["bannerLoaded"], true);
    EXPECT_EQ(d["showing"], "none");
    EXPECT_TRUE(log->Contains("rewardBasedVideo RewardBasedVideoAd (house adverts)"));
}

}  // namespace
}  // namespace cl::test
