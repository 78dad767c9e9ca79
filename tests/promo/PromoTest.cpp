// Cross-promotion end to end through the engine, against a promotion server
// on 127.0.0.1: the start sequence and where each failure stops it, the
// picks, pictures, presses, and the panel's two rotations.
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/image/AnimatedImage.h"
#include "platform/net/Browser.h"
#include "platform/net/Http.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "promo/AppPromoFrame.h"
#include "promo/AppPromoTransform.h"
#include "promo/PromoTestServer.h"
#include "shell/ButtonResponder.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <map>
#include <chrono>
#include <thread>

namespace cl {
namespace {

// Where slots and frames wait while they are not on show, far outside the screen.
const Vec3 kParked{3453, 3453, 3455};

// Boots the game against a local promotion server and records the addresses it would open. The
// server and the record are members, so they outlive the TearDown and SetUp calls that some tests
// make in a loop: request counts add up over such restarts, and those tests compare with a count
// taken before.
class PromoTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fixed seed makes the random picks the same on each run.
        Random::Seed(7);
        Device::Reset();
        Settings::Set("promoServer", server.Url());
        // Stands in for the real browser: notes the address and reports success.
        Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The game ends first, while its server address and the recording opener are still in
        // place.
        GameFixture::TearDown();
        Settings::Reset();
        Browser::Reset();
        Device::Reset();
    }
    // Frames with a short pause each, so that replies from the server thread come in; bounded.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        // The condition is tested before each frame and once more after the last, so a reply that
        // comes in on the final frame still counts. With the default limit the pauses alone give
        // the server at least 3 s of real time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void Settle(int frames = 90) {
        // A condition that is never true makes this run for the full number of frames.
        RunUntil([] { return false; }, frames);
    }
    static AppPromoButton* Slot(int i) { return AppPromoTransform::ButtonOf(i); }
    // Frames run until ShowAdNumber moves on (at most 400).
    int FramesUntilTheSlotChanges() {
        const int before = AppPromoTransform::ShowAdNumber;
        int frames = 0;
        // No pause between frames here: the count measures the rotation's clock, not the server. A
        // result of 400 normally means the slot did not change.
        for (; AppPromoTransform::ShowAdNumber == before && frames < 400; ++frames) Frame();
        return frames;
    }
    // Boots with the animations held, lets slot 0's come first, then the rest:
    // slot 0 is shown from its ready report and every slot ends up ready.
    void BootAndShowSlotZeroFirst() {
        {
            // The server answers on its own thread, so its fields are changed only under its
            // mutex; the hold must be set before the boot sends the first request.
            std::lock_guard lock(server.mutex);
            server.holdAnimations = true;
        }
        BootToMenu();
        EXPECT_EQ(AppPromoTransform::ShowAdNumber, 0);  // 2 until the first anchor started
        // Wait until all three slots have been given an address to play; until then there is no
        // name to release for slot 0.
        ASSERT_TRUE(RunUntil([] {
            for (int i = 0; i < 3; ++i)
                if (!Slot(i) || Slot(i)->LandScapePlayer()->fileName.empty()) return false;
            return true;
        }, 3000));
        // Release wants the path alone, so the server's address is cut from the front of the file
        // name.
        server.Release(Slot(0)->LandScapePlayer()->fileName.substr(server.Url().size()));
        // Only slot 0's animation has been let go, so the first ready report can come from no
        // other slot. Releasing all at once would leave the first slot shown to chance.
        ASSERT_TRUE(RunUntil([] { return AppPromoTransform::isAdReadyStatic; }, 3000));
        server.ReleaseAll();
        ASSERT_TRUE(RunUntil([] { return AllReady(); }, 3000));
    }
    static bool AllReady() {
        for (int i = 0; i < 3; ++i)
            if (!AppPromoTransform::SlotReady(i)) return false;
        return true;
    }
    static bool Parked(int i) { return glm::distance(Slot(i)->N().Position(), kParked) < 1.0f; }
    // Parked itself, or in a frame that is parked.
    static bool OffScreen(int i) { return Slot(i)->N().Position().x > 3000; }
    // The picks come in random order, so they are sorted before comparing. A slot that does not
    // exist yet gives "?", which sorts before any letter, and one that has not picked gives an
    // empty string, which sorts before everything.
    static std::vector<std::string> Picks() {
        std::vector<std::string> ids;
        for (int i = 0; i < 3; ++i) ids.push_back(Slot(i) ? Slot(i)->ClickedAppID : "?");
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    test::PromoTestServer server;
    std::vector<std::string> opened;
};

// The slots' requests form a chain, each sent only after the one before succeeded. Every case
// breaks the chain at one link and checks that this link was asked three times and the next not at
// all.
TEST_F(PromoTest, StartSequenceStopsWhereAFailureSays) {
    struct Case {
        const char* name;
        std::string failing;
        // What the server answers to the enabled check. Only a bare 1 lets the sequence go on; the
        // same digit in quotes counts as no.
        std::string enabled;
        std::vector<std::string> made, notMade;
    };
    const Case cases[] = {
        {"all well", "", "1", {"registerappiddeviceid", "getisadenabledfromappid", "getcategoryidfromourappid",
                               "getallappidsfromdeviceid", "getimagefromappid", "getorientationfromappid"}, {}},
        {"register fails", "registerappiddeviceid", "1", {"registerappiddeviceid"}, {"getisadenabledfromappid"}},
        {"check fails", "getisadenabledfromappid", "1", {"getisadenabledfromappid"}, {"getcategoryidfromourappid"}},
        {"quoted one", "", "\"1\"", {"getisadenabledfromappid"}, {"getcategoryidfromourappid"}},
        {"category fails", "getcategoryidfromourappid", "1", {"getcategoryidfromourappid"}, {"getallappidsfromdeviceid"}},
        {"list fails", "getallappidsfromdeviceid", "1", {"getallappidsfromdeviceid"}, {"getimagefromappid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the game for each case. The pair stays balanced, as the framework's own SetUp
        // came before the first case and its TearDown follows the last.
        TearDown();
        SetUp();
        {
            std::lock_guard lock(server.mutex);
            server.failing = c.failing.empty() ? std::set<std::string>{} : std::set<std::string>{c.failing};
            server.enabled = c.enabled;
        }
        // The server's counts run on from the earlier cases, so only the difference belongs to
        // this boot.
        std::map<std::string, int> before;
        for (const auto& r : c.made) before[r] = server.Count(r);
        for (const auto& r : c.notMade) before[r] = server.Count(r);
        BootToMenu();
        Settle(120);
        for (const auto& r : c.made) EXPECT_EQ(server.Count(r) - before[r], 3) << r;  // once per slot
        for (const auto& r : c.notMade) EXPECT_EQ(server.Count(r) - before[r], 0) << r;
        // A slot that was told no hides both of its picture buttons.
        if (c.enabled != "1") {
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(Slot(i)->portraitButton->ActiveSelf());
                EXPECT_FALSE(Slot(i)->LandScapeButton->ActiveSelf());
            }
        }
    }
    // The requests carry the ids as the protocol has them.
    const auto reqs = server.http.Requests();
    const auto reg = std::find_if(reqs.begin(), reqs.end(), [](auto& r) { return r.find("registerappiddeviceid") != std::string::npos; });
    ASSERT_NE(reg, reqs.end());
    EXPECT_NE(reg->find("?AppID=org_DOT_coverline_DOT_game&DeviceID="), std::string::npos) << *reg;
    // The identifier is everything after the 9 characters of "DeviceID=". As the rest is checked
    // to be letters and digits only, this also shows that nothing follows it in the request.
    const std::string device = reg->substr(reg->find("DeviceID=") + 9);
    EXPECT_GE(device.size(), 16u);
    // isalnum is undefined for negative values, so the characters are taken as unsigned.
    EXPECT_TRUE(std::all_of(device.begin(), device.end(), [](unsigned char ch) { return std::isalnum(ch); })) << device;
    EXPECT_TRUE(log->Contains(server.Url() + "/prod_Android/getisadenabledfromappid?AppID=org_DOT_coverline_DOT_game"));
    EXPECT_TRUE(log->Contains("7"));  // the category, quotes stripped
}

TEST_F(PromoTest, ListsOfThreeTwoAndOneGiveThePicksOfTheProtocol) {
    struct Case { std::string list; std::vector<std::string> picks; };
    // Three slots share the list. With two ids the second fills two slots, and with one it fills
    // all three. Blanks, line breaks and empty entries between commas must not turn into ids.
    const Case cases[] = {
        {"[\"a.one\",\"b.two\",\"c.three\"]", {"a.one", "b.two", "c.three"}},
        {"[\"a.one\",\"b.two\"]", {"a.one", "b.two", "b.two"}},
        {"[\"a.one\"]", {"a.one", "a.one", "a.one"}},
        // JSON as it is usually written: blanks after the commas, or one id a line.
        {"[\"a.one\", \"b.two\", \"c.three\"]", {"a.one", "b.two", "c.three"}},
        {"[\n  \"a.one\",\n  \"b.two\"\r\n]\n", {"a.one", "b.two", "b.two"}},
        {"[\"a.one\",,\"b.two\", ]", {"a.one", "b.two", "b.two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        TearDown();
        SetUp();
        {
            std::lock_guard lock(server.mutex);
            server.list = c.list;
        }
        BootToMenu();
        // The front of the sorted picks is the smallest, so once it is neither empty nor "?" all
        // three slots have picked.
        ASSERT_TRUE(RunUntil([] { return Slot(0) && !Picks().front().empty() && Picks().front() != "?"; }));
        Settle(30);
        EXPECT_EQ(Picks(), c.picks);
        ASSERT_TRUE(AppPromoButton::splittedAppIDsArray);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(Slot(0)->resultString.rfind("https://play.google.com/store/apps/details?id=", 0), 0u);
        // The link of the last pick is the one cached.
        EXPECT_EQ(Prefs::GetString("PromoStoreLink").rfind("https://play.google.com/store/apps/details?id=", 0), 0u);
    }
}

TEST_F(PromoTest, AnEmptyListAsksForNothingAndKeepsTheSavedLink) {
    const std::string saved = "https://play.google.com/store/apps/details?id=org.coverline.saved";
    // No entries, a blank, entries that are themselves empty or blank, and an empty reply: all
    // must come out as a list without ids.
    for (const char* list : {"[]", "[ ]", "[\"\", \" \"]", ""}) {
        SCOPED_TRACE(list);
        TearDown();
        SetUp();
        {
            std::lock_guard lock(server.mutex);
            server.list = list;
        }
        // Saved before the boot, so the slots find it; an empty list must not overwrite it.
        Prefs::SetString("PromoStoreLink", saved);
        const int lists = server.Count("getallappidsfromdeviceid");
        const int asked = server.Count("getorientationfromappid") + server.Count("getimagefromappid");
        BootToMenu();
        // All three slots must have asked for the list before the absence of later requests means
        // anything.
        ASSERT_TRUE(RunUntil([&] { return server.Count("getallappidsfromdeviceid") - lists == 3; }));
        Settle(60);
        // The array has a value but no elements: a list did arrive, unlike the state before any
        // reply.
        ASSERT_TRUE(AppPromoButton::splittedAppIDsArray);
        EXPECT_TRUE(AppPromoButton::splittedAppIDsArray->empty());
        EXPECT_EQ(server.Count("getorientationfromappid") + server.Count("getimagefromappid"), asked);
        EXPECT_EQ(Prefs::GetString("PromoStoreLink"), saved);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i)->ClickedAppID.empty());
    }
}

TEST_F(PromoTest, AListAsLargeAsTheCapIsCountedInTheLogNotWrittenOut) {
    std::string list = "[";
    int ids = 0;
    // Adds ids until the text is within 64 bytes of 1 MiB. An entry here is at most 24 bytes long,
    // so the last one and the closing bracket still fit under that size.
    for (; list.size() < (1u << 20) - 64; ++ids) list += (ids ? ", \"org.example.app" : "\"org.example.app") + std::to_string(ids) + "\"";
    list += "]";
    ASSERT_LE(list.size(), Http::settings.maxTextBody);
    {
        std::lock_guard lock(server.mutex);
        server.list = list;
    }
    BootToMenu();
    ASSERT_TRUE(RunUntil([] { return AppPromoButton::splittedAppIDsArray.has_value(); }));
    Settle(30);
    // Each pick takes its id out of the shared list.
    EXPECT_EQ(AppPromoButton::splittedAppIDsArray->size(), static_cast<size_t>(ids - 3));  // three picks taken
    EXPECT_TRUE(log->Contains("Promotion: " + std::to_string(ids) + " apps in the list"));
    EXPECT_TRUE(log->Contains("org.example.app0"));
    EXPECT_TRUE(log->Contains("org.example.app4"));
    // The log names the first five ids, app0 to app4, and gives the rest as a number. As the text
    // is searched for as part of a line, this rules out app50 and its like too.
    EXPECT_FALSE(log->Contains("org.example.app5"));
    EXPECT_LT(log->Lines().size(), 200u);
}

TEST_F(PromoTest, AFailedListFallsBackToTheSavedLinkOrTheDefaultApp) {
    {
        std::lock_guard lock(server.mutex);
        server.failing = {"getallappidsfromdeviceid"};
    }
    BootToMenu();
    Settle(120);
    // With nothing saved, the link falls back to the default app's store page.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Slot(i)->resultString, "https://play.google.com/store/apps/details?id=org.coverline.arena");
    // The chain stopped at the list, so no picture was asked for and no slot can become ready.
    EXPECT_FALSE(AllReady());

    // A saved link is used as it is; one that is not a store link is never opened.
    TearDown();
    SetUp();
    {
        std::lock_guard lock(server.mutex);
        server.failing = {"getallappidsfromdeviceid"};
    }
    // Not a store link. It still becomes resultString unchanged; the check comes in OpenURL, which
    // is why the opener must have recorded nothing.
    Prefs::SetString("PromoStoreLink", "file:///etc/passwd");
    BootToMenu();
    Settle(120);
    EXPECT_EQ(Slot(0)->resultString, "file:///etc/passwd");
    Slot(0)->OpenURL();
    EXPECT_TRUE(opened.empty());
}

TEST_F(PromoTest, GifInTheAddressMeansAnimatedAndAnEarlyPictureIsLandscape) {
    {
        std::lock_guard lock(server.mutex);
        server.pictureSuffix = ".png?kind=gif";  // "gif" only in the query
        server.orientation = "\"Portrait\"";
        // Holds the orientation back for 600 ms. A picture that arrives before it goes to the
        // landscape player, although the answer on its way says portrait.
        server.orientationDelayMs = 600;  // the picture comes first
    }
    BootToMenu();
    ASSERT_TRUE(RunUntil([] { return Slot(0) && !Slot(0)->LandScapePlayer()->fileName.empty(); }));
    AppPromoButton* b = Slot(0);
    EXPECT_NE(b->LandScapePlayer()->fileName.find("?kind=gif"), std::string::npos);
    // The portrait player must stay without a file, or the slot would have its picture in two
    // places.
    EXPECT_TRUE(b->PortraitPlayer()->fileName.empty());
    EXPECT_TRUE(b->LandScapeButton->ActiveSelf());
    // The landscape player plays it: the slot becomes ready.
    ASSERT_TRUE(RunUntil([] { return AppPromoTransform::SlotReady(0); }, 3000));
}

TEST_F(PromoTest, PressingTwiceQuicklyOpensTheStoreOnce) {
    {
        std::lock_guard lock(server.mutex);
        // Keeps the first press's report under way for 400 ms, so the second tap falls inside it.
        server.clickDelayMs = 400;
    }
    BootToMenu();
    // Whichever slot the rotation puts on screen first.
    ASSERT_TRUE(RunUntil([] {
        // Read once into a local, so that all three conditions are about the same slot.
        const int i = AppPromoTransform::ShowAdNumber;
        return Slot(i) && AppPromoTransform::SlotReady(i) && !OffScreen(i);
    }, 3000));
    const int shown = AppPromoTransform::ShowAdNumber;
    Node* area = Slot(shown)->LandScapeButton.Get();
    ASSERT_TRUE(area->ActiveInHierarchy());
    // Makes sure that nothing lies over the button at its centre; otherwise the taps would land
    // elsewhere and the test would say nothing about double presses.
    ASSERT_EQ(engine->PickAt(Centre(area)), area) << (engine->PickAt(Centre(area)) ? engine->PickAt(Centre(area))->Name() : "none");
    Tap(area);
    Tap(area);
    // didOpenURL is also false before any press, so the conversion count is needed to tell that
    // the reports have gone out.
    ASSERT_TRUE(RunUntil([&] { return !Slot(shown)->didOpenURL && server.Count("appiddeviceidconversioncount") > 0; }));
    // Time for a second opening to show itself, should there be one.
    Settle(30);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Slot(shown)->resultString);
    EXPECT_EQ(server.Count("appidclickcount"), 1);
    EXPECT_EQ(server.Count("appiddeviceidconversioncount"), 1);
    EXPECT_FALSE(Slot(shown)->didOpenURL);  // the click report ended

    // A restart of the slot's frame while a click report is under way (the
    // rotation does that) does not leave the button deaf for the rest of the run.
    Tap(area);
    // Checked with no frame in between: the store opens within the tap and does not wait for the
    // click report.
    ASSERT_EQ(opened.size(), 2u);
    Node* frame = Slot(shown)->N().Parent();
    // Switching the frame off and on cuts into the report that is still delayed. didOpenURL was
    // set by the tap, and while it stays set further presses are ignored, so the restart has to
    // end with it cleared.
    frame->SetActive(false);
    frame->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return !Slot(shown)->didOpenURL; }));
    Slot(shown)->OpenURL();
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(PromoTest, NoNetworkMeansRegistrationFailsOnEveryStartAndNothingIsReady) {
    Settings::Set("promoServer", "http://127.0.0.1:1");
    for (int start = 0; start < 2; ++start) {
        TearDown();
        SetUp();
        // SetUp has just put the test server's address in place, so the dead one must be set after
        // it and before the boot. Port 1 on the local machine is expected to have no listener.
        Settings::Set("promoServer", "http://127.0.0.1:1");
        BootToMenu();
        Settle(240);
        int failures = 0;
        // The comparison adds 1 for each line that begins with the text and 0 for the others.
        for (const auto& l : log->Lines()) failures += l.rfind("Promotion: device registration failed", 0) == 0;
        // One for each slot, on the second start as on the first: a failed registration is not
        // remembered as done.
        EXPECT_EQ(failures, 3);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(AppPromoTransform::SlotReady(i));
        EXPECT_FALSE(AppPromoTransform::isAdReadyStatic);
    }
}

TEST_F(PromoTest, WithNoServerSetNothingIsAskedAndTheLogSaysWhy) {
    // Takes out the address that SetUp stored, and must come before the boot.
    Settings::Reset();  // no "promoServer", and the defaults name none
    BootToMenu();
    Settle(120);
    int told = 0, failures = 0;
    for (const auto& l : log->Lines()) {
        told += l.rfind("Promotion: no promotion server is set", 0) == 0;
        failures += l.rfind("Promotion: device registration failed", 0) == 0;
    }
    EXPECT_EQ(told, 3);  // once for each of the panel's three slots
    EXPECT_EQ(failures, 0);
    // The test server is running all the while, so an empty request list shows that the game did
    // not reach it by some other way.
    EXPECT_TRUE(server.http.Requests().empty());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(AppPromoTransform::SlotReady(i));
}

TEST_F(PromoTest, AnchorModeShowsOneSlotAndRotatesInGameTime) {
    BootAndShowSlotZeroFirst();
    // An ASSERT inside the helper leaves only the helper, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    Node* anchor = Named("AppPromoTransform");
    const int first = AppPromoTransform::ShowAdNumber;
    EXPECT_EQ(first, 0);
    // The frame on show sits at the anchor.
    EXPECT_LT(glm::distance(AppPromoTransform::appPromoFramesStatic->at(0)->N().Position(), anchor->Position()), 0.01f);
    EXPECT_FALSE(OffScreen(0));
    EXPECT_TRUE(OffScreen(1));
    EXPECT_TRUE(OffScreen(2));
    // Every changeAdAfterSeconds (5) of game time the next slot shows: 0 -> 1 -> 2 -> 0.
    // The first step is counted from when slot 0 went on screen, which was earlier.
    std::vector<int> seen{first};
    for (int step = 0; step < 3; ++step) {
        const int frames = FramesUntilTheSlotChanges();
        if (step > 0) {
            // 5 s at 60 frames a second are 300 frames, with 10 either way for the frame on which
            // the timer is looked at.
            EXPECT_GE(frames, 290);
            EXPECT_LE(frames, 310);
        }
        const int now = AppPromoTransform::ShowAdNumber;
        seen.push_back(now);
        EXPECT_FALSE(OffScreen(now));
        // After a change the other two slots must be at the parking point themselves, a stricter
        // check than OffScreen above.
        EXPECT_TRUE(Parked((now + 1) % 3));
        EXPECT_TRUE(Parked((now + 2) % 3));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_GE(server.Count("appidimpressioncount"), 3);
}

TEST_F(PromoTest, ScreenModeRotatesInRealTimeWhileThePauseCreeps) {
    BootAndShowSlotZeroFirst();
    if (HasFatalFailure()) return;
    // At this scale 5 s of game time would take 5000 s, so a change after about 300 frames can
    // only come from the real clock.
    Time::timeScale = 0.001f;
    AppPromoCanvas::ShowAdInPauseSlot();
    // False here means that the anchor's rotation no longer has the panel and the pause slot does.
    EXPECT_FALSE(AppPromoTransform::isAdActive);
    Node* pause = AppPromoCanvas::instance->gamePauseTransform.Get();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsChildOf(Hub().pauseMenu.Get()));
    // Lets the frame move to the pause slot before its position is read.
    Frame(2);
    const int shown = AppPromoTransform::ShowAdNumber;
    EXPECT_LT(glm::distance(AppPromoTransform::appPromoFramesStatic->at(shown)->N().Position(), pause->Position()), 0.01f);
    // Headless frames are 1/60 s of real time: the next slot after 5 s, i.e. 300 frames.
    for (int step = 0; step < 2; ++step) {
        const int before = AppPromoTransform::ShowAdNumber;
        const int frames = FramesUntilTheSlotChanges();
        EXPECT_GE(frames, 295);
        EXPECT_LE(frames, 305);
        EXPECT_EQ(AppPromoTransform::ShowAdNumber, (before + 1) % 3);
    }
    // The scale is static and would carry over into whatever runs next.
    Time::timeScale = 1;
}

TEST_F(PromoTest, StillPicturesAreNeverShownAndAreFetchedAgain) {
    {
        std::lock_guard lock(server.mutex);
        // With no "gif" in the address the picture counts as a still one, which never makes its
        // slot ready.
        server.pictureSuffix = ".png";
    }
    BootToMenu();
    ASSERT_TRUE(RunUntil([] { return Slot(0) && Slot(0)->HasPictureSet(); }));
    const int fetchesBefore = server.http.Count("/pic/");
    // 400 frames are about 6.7 s of game time, longer than the 5 s rotation, so at least one turn
    // comes round.
    Settle(400);
    EXPECT_FALSE(AppPromoTransform::isAdReadyStatic);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(AppPromoTransform::SlotReady(i));
        EXPECT_TRUE(OffScreen(i));
    }
    EXPECT_GT(server.http.Count("/pic/"), fetchesBefore);  // the rotation asks for them again
}

TEST_F(PromoTest, ALaterPanelCopyRemovesItselfOnceASlotWasShown) {
    BootAndShowSlotZeroFirst();
    if (HasFatalFailure()) return;
    // Kept to compare with after the scene change: the panel must be the same object, not an equal
    // copy.
    AppPromoCanvas* first = AppPromoCanvas::instance.Get();
    engine->LoadScene("AreaScene");
    Settle(60);
    EXPECT_EQ(engine->ActiveSceneName(), "AreaScene");
    EXPECT_EQ(AppPromoCanvas::instance.Get(), first);
    EXPECT_EQ(engine->FindComponents<AppPromoCanvas>(true).size(), 1u);
    // The shared list of frames must still point into the first panel's tree; if a copy had put
    // its own frames there, they would be gone along with it.
    EXPECT_EQ(AppPromoTransform::appPromoFramesStatic->at(0)->GetNode()->Root(), &first->N());
}

TEST_F(PromoTest, TheMenuRotationGoesOnAfterEveryReturnFromAnotherScene) {
    BootAndShowSlotZeroFirst();
    if (HasFatalFailure()) return;
    // Help and back, the level map and back (command 1 at level 1), help and back again:
    // each later menu brings a panel copy that removes itself.
    for (int away : {2, 1, 2}) {
        SCOPED_TRACE(away);
        ButtonResponder::RunCommand(away);
        Settle(60);
        // Confirms that the game really left the menu; without that, the return would prove
        // nothing.
        ASSERT_NE(engine->ActiveSceneName(), "FirstScene");
        ButtonResponder::RunCommand(3);
        Frame();
        ASSERT_EQ(engine->ActiveSceneName(), "FirstScene");
        // The server's count covers the whole test, so each round starts from its own.
        const int before = server.Count("appidimpressioncount");
        // 11 s of game time at the menu: a slot on show 0.3 s in, then the next every 5 s.
        Frame(660);
        Settle(20);  // the last report reaches the server
        // Shows at about 0.3, 5.3 and 10.3 s make three reports within the 11 s.
        EXPECT_GE(server.Count("appidimpressioncount") - before, 3);
        // The shared pointer must name the panel that stayed; left on a copy that removed itself,
        // it would have nothing to rotate.
        EXPECT_EQ(AppPromoTransform::appPromoCanvas.Get(), AppPromoCanvas::instance.Get());
        EXPECT_EQ(engine->FindComponents<AppPromoCanvas>(true).size(), 1u);
    }
}

TEST(PromoIds, RequestFormCannotChangeTheRequest) {
    struct Case { const char* id; const char* form; };
    // Dots become _DOT_, and characters with a meaning in an address are percent-encoded. So
    // "x&AppID=y" goes out as "x%26AppID%3Dy", one value, and can't add a second AppID to the
    // request.
    const Case cases[] = {
        {"com.games.shooter", "com_DOT_games_DOT_shooter"},
        {"abc_123", "abc_123"},
        {"x&AppID=y", "x%26AppID%3Dy"},
        {"a b/c?#", "a%20b%2Fc%3F%23"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppPromoButton::RequestForm(c.id), c.form) << c.id;
    // StoreForm turns the protocol's form back into the dotted id that store links use.
    EXPECT_EQ(AppPromoButton::StoreForm("com_DOT_games_DOT_shooter"), "com.games.shooter");
    // A category from the server goes out as a query value and keeps its dots.
    EXPECT_EQ(AppPromoButton::QueryValue("7.2&x=1"), "7.2%26x%3D1");
}

}  // namespace
}  // namespace cl
