// The result screen on the kept hub: typing, times, summary, blink, the
// language layout, and the level times handed over by the level.
#include "hub/PrefKeys.h"
#include "hub/ResultScreen.h"
#include "support/GameFixture.h"

namespace cl::test {
namespace {

// Checks what the result screen draws once a level has ended and how level times are turned into
// best times. Boot stores the language before the menu comes up, then puts a fixed summary in
// Monitor::finalLabel. A test records a time with RecordLevelTime, sets Monitor::gameStatus to won
// or lost and steps one frame, after which the screen has moved the status on and filled its
// labels. The time has to be recorded before that frame, because the labels are read straight
// after it. Monitor and Prefs carry the state between the level side and the hub side.
class ResultScreenTest : public GameFixture {
protected:
    void Boot(int language = 0) {
        Prefs::SetInt(PrefKeys::SelectedLanguage, language);
        BootToMenu();
        Frame();
        Monitor::finalLabel = "Enemies Killed: 12\n\nShots: 40\n\nHead Shots: 3\n\nSeconds: 65";
    }
    CanvasText* T(const std::string& name) { return Named(name)->GetComponent<CanvasText>(); }
};

// Times are whole hundredths of a second, and no part is padded with zeros: 6534 is 65 s and 34
// hundredths, so 1:5:34. Minutes do not roll over into hours, so 360000 reads 60:0:0.
TEST_F(ResultScreenTest, TimesReadMinutesSecondsAndHundredths) {
    struct Case { int t; const char* text; };
    for (const Case c : {Case{0, "0:0:0"}, Case{6534, "1:5:34"}, Case{99, "0:0:99"}, Case{360000, "60:0:0"}})
        EXPECT_EQ(GameOver::TimeText(c.t), c.text) << c.t;
}

TEST_F(ResultScreenTest, AWinTypesTheHeadingShowsTimeAndSummaryThenBlinks) {
    Boot();
    RecordLevelTime(3, 65.344f, true);
    Monitor::gameStatus = Monitor::won;
    Frame();
    EXPECT_EQ(Monitor::gameStatus, Monitor::wonResult);  // moved on in the same frame
    EXPECT_TRUE(Shown("gameWinMenu"));                  // the hub saw the win first
    EXPECT_EQ(T("headingLabel")->text, "M");
    EXPECT_EQ(T("timeTaken")->text, "Time Taken: 1:5:34");
    EXPECT_EQ(T("timeBest")->text, *Monitor::finalLabel);  // no earlier win: no previous best
    EXPECT_EQ(T("timeBest")->alignment, TextAnchor::UpperLeft);
    EXPECT_GT(Named("timeBest")->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(T("timeBest")->lineSpacing, 0.52f);
    // Font size scales with the screen height from a base of 768, in integer arithmetic: 28800 /
    // 768 is 37.5, cut to 37.
    EXPECT_EQ(T("timeBest")->fontSize, 720 * 40 / 768);
    // One letter each 0.13 s: 20 letters take 2.6 s.
    Frame(8);
    EXPECT_EQ(T("headingLabel")->text, "Mi");
    // With the 8 frames before, this makes 158 frames or 2.63 s, just past the 2.6 s the whole
    // heading needs.
    Frame(150);
    EXPECT_EQ(T("headingLabel")->text, "Mission Accomplished");
    Node* description = Named("descriptionLabel");
    EXPECT_FALSE(description->ActiveSelf());
    Frame(8);
    // The phase of the blink is not assumed: whatever is seen here must be inverted 33 frames
    // (0.55 s) later and be back after 33 more.
    const bool first = description->ActiveSelf();
    Frame(33);
    EXPECT_NE(description->ActiveSelf(), first);
    Frame(33);
    EXPECT_EQ(description->ActiveSelf(), first);
    EXPECT_EQ(Monitor::gameStatus, Monitor::wonResult);
}

TEST_F(ResultScreenTest, ALossTypesMissionFailedAndLeavesTheTimes) {
    Boot();
    Monitor::gameStatus = Monitor::lost;
    Frame();
    EXPECT_EQ(Monitor::gameStatus, Monitor::lostResult);
    EXPECT_TRUE(Shown("gameLooseMenu"));
    EXPECT_TRUE(Shown("headingLabel"));
    EXPECT_EQ(T("timeTaken")->text, "");
    // A letter's 0.13 s is 7.8 frames, so 8 whole frames are allowed for each of the 14 letters,
    // plus two spare.
    Frame(14 * 8 + 2);
    EXPECT_EQ(T("headingLabel")->text, "Mission Failed");
}

TEST_F(ResultScreenTest, ASecondWinShowsThePreviousBestAndOnlyFasterWinsAreKept) {
    Boot();
    RecordLevelTime(7, 80.0f, true);
    EXPECT_EQ(Monitor::prevTimeTaken, 0);
    EXPECT_EQ(Prefs::GetInt(BestTimeKey(7), 0), 8000);
    RecordLevelTime(7, 50.5f, false);  // a loss keeps the best
    EXPECT_EQ(Prefs::GetInt(BestTimeKey(7), 0), 8000);
    // A slower win still hands over the stored best as the previous time, but must not overwrite
    // it.
    RecordLevelTime(7, 90.0f, true);
    EXPECT_EQ(Monitor::prevTimeTaken, 8000);
    EXPECT_EQ(Prefs::GetInt(BestTimeKey(7), 0), 8000);
    Monitor::gameStatus = Monitor::won;
    Frame();
    // The stored 8000 hundredths are 80 s, hence 1:20:0, added below the summary.
    EXPECT_EQ(T("timeBest")->text, *Monitor::finalLabel + "\n\nPrevious Best Time: 1:20:0");
    RecordLevelTime(7, 61.0f, true);
    EXPECT_EQ(Prefs::GetInt(BestTimeKey(7), 0), 6100);
    EXPECT_EQ(Prefs::GetInt(BestTimeKey(8), 0), 0);  // per level
    RecordLevelTime(7, -1.0f, true);  // a broken clock shows 0 and is logged
    EXPECT_EQ(Monitor::timeTaken, 0);
    EXPECT_NE(log->Lines().back().find("no usable time"), std::string::npos);
}

// Language 1 mirrors the layout the win test sees with language 0: x changes sign and the
// alignment goes from left to right.
TEST_F(ResultScreenTest, InArabicTheSummarySitsLeftWithRightAlignedArabicText) {
    Boot(1);
    RecordLevelTime(2, 10.0f, true);
    Monitor::gameStatus = Monitor::won;
    Frame();
    CanvasText* best = T("timeBest");
    EXPECT_LT(Named("timeBest")->LocalPosition().x, 0);
    EXPECT_EQ(best->alignment, TextAnchor::UpperRight);
    EXPECT_FLOAT_EQ(best->lineSpacing, 0.48f);
    ASSERT_NE(best->font, nullptr);
    EXPECT_EQ(best->font->name, "Arabic");
    EXPECT_TRUE(T("headingLabel")->rightToLeft);
    Frame(13 * 8 + 2);
    EXPECT_EQ(T("headingLabel")->text, GameOver::Heading(true, 1));
}

}  // namespace
}  // namespace cl::test
