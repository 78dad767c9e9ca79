// The advert settings file: good values are taken, anything bad is logged
// and keeps its default.
#include "platform/Log.h"
#include "services/AdvertConfig.h"
#include "support/BadFiles.h"
#include "support/TestEngine.h"

#include <fstream>

namespace cl::test {
namespace {

using Pos = AdvertHandler::BannerPos;

// Each test works in a temporary folder of its own: it puts a settings file, or something
// unreadable, at a path there, loads it with AdvertSettings::Load, and compares the result with
// AdvertSettings::Defaults() and with the captured log. A LogCapture has to exist before the load,
// because the tests check how many lines the load wrote as well as their wording. The last test
// loads the shipped file instead.
class AdvertConfigTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override { RemoveTree(dir); }
    // The stream is a temporary that closes at the end of its statement, so the text is fully on
    // disk before the path is returned. Every call overwrites the same adverts.json.
    std::string Write(const std::string& text) {
        const std::string path = dir + "/adverts.json";
        std::ofstream(path) << text;
        return path;
    }
    std::string dir;
};

TEST_F(AdvertConfigTest, ReadsGoodValuesAndKeepsDefaultsForBadOnes) {
    const std::string app = "ca-app-pub-1234567890123456~1234567890";
    const std::string unit = "ca-app-pub-1234567890123456/1234567890";
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        std::string adId, bannerAdId;
        Pos pos;
        std::string logged;  // part of the one log line expected; empty: none
    };
    // Expected ids come from Defaults() rather than being spelled out, so the table still holds if
    // the default ids change.
    const AdvertSettings d = AdvertSettings::Defaults();
    // Each row has at most one fault, since exactly one log line is allowed. Leaving out bannerPos
    // is not a fault: the "unit id as app id" row has none, yet expects only the adId line.
    // Positions may be numbers: 6 gives Pos::none without a log line, while 7 is refused and
    // LowerCenter stays.
    const Case cases[] = {
        {"good", R"({"adId":")" + app + R"(","instertialAdId":")" + unit + R"(","bannerAdId":")" + unit +
                     R"(","rewardVideoId":")" + unit + R"(","bannerPos":"UpperRight"})",
         app, unit, Pos::UpperRight, ""},
        {"missing file", "", d.adId, d.bannerAdId, Pos::LowerCenter, "no such file; using the default advert ids"},
        {"not json", "{\"adId\": ", d.adId, d.bannerAdId, Pos::LowerCenter, "not a JSON object"},
        {"an array", "[1, 2]", d.adId, d.bannerAdId, Pos::LowerCenter, "not a JSON object"},
        {"unit id as app id", R"({"adId":")" + unit + R"(","instertialAdId":")" + unit + R"(","bannerAdId":")" + unit +
                                  R"(","rewardVideoId":")" + unit + R"("})",
         d.adId, unit, Pos::LowerCenter, "adId is not an id of the form ca-app-pub-<16 digits>~<10 digits>"},
        {"number as id", R"({"adId":")" + app + R"(","instertialAdId":")" + unit + R"(","bannerAdId":12,"rewardVideoId":")" +
                             unit + R"("})",
         app, d.bannerAdId, Pos::LowerCenter, "bannerAdId is not an id"},
        {"position by number", R"({"adId":")" + app + R"(","instertialAdId":")" + unit + R"(","bannerAdId":")" + unit +
                                   R"(","rewardVideoId":")" + unit + R"(","bannerPos":6})",
         app, unit, Pos::none, ""},
        {"unknown position", R"({"adId":")" + app + R"(","instertialAdId":")" + unit + R"(","bannerAdId":")" + unit +
                                 R"(","rewardVideoId":")" + unit + R"(","bannerPos":"Middle"})",
         app, unit, Pos::LowerCenter, "bannerPos \"Middle\" is not one of"},
        {"position out of range", R"({"adId":")" + app + R"(","instertialAdId":")" + unit + R"(","bannerAdId":")" +
                                      unit + R"(","rewardVideoId":")" + unit + R"(","bannerPos":7})",
         app, unit, Pos::LowerCenter, "bannerPos 7 is not one of"},
        {"missing key", R"({"adId":")" + app + R"(","bannerAdId":")" + unit + R"(","rewardVideoId":")" + unit + R"("})",
         app, unit, Pos::LowerCenter, "instertialAdId is missing; keeping " + d.instertialAdId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // none.json is never written, so the missing-file row cannot pick up the adverts.json an
        // earlier row left in the folder.
        const std::string path = c.text.empty() ? dir + "/none.json" : Write(c.text);
        const AdvertSettings s = AdvertSettings::Load(path);
        EXPECT_EQ(s.adId, c.adId);
        EXPECT_EQ(s.bannerAdId, c.bannerAdId);
        EXPECT_EQ(s.bannerPos, c.pos);
        if (c.logged.empty()) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            // This has to be an ASSERT, because the next checks index the first line.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find("Advert settings " + path + ": "), std::string::npos) << log.Lines()[0];
            EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
        }
    }
}

// Whatever stands in place of the file, the defaults are kept and the line
// says what it is, at once.
TEST_F(AdvertConfigTest, APathHoldingNoFileKeepsTheDefaultsAndSaysWhy) {
    const std::string path = dir + "/adverts.json";
    const AdvertSettings d = AdvertSettings::Defaults();
    for (const BadFileCase& c : BadFileCases(64 * 1024)) {
        SCOPED_TRACE(c.name);
        MakeBadFile(c.kind, path, 64 * 1024);
        LogCapture log;
        AdvertSettings s;
        {
            HangGuard guard;
            Unprivileged user(c.kind);
            s = AdvertSettings::Load(path);
        }
        EXPECT_EQ(s.adId, d.adId);
        EXPECT_EQ(s.bannerPos, d.bannerPos);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "Advert settings " + path + ": " + c.reason + "; using the default advert ids");
    }
}

TEST_F(AdvertConfigTest, ShippedFileIsReadWithoutComplaint) {
    LogCapture log;
    const AdvertSettings s = AdvertSettings::Load(AdvertSettings::ShippedPath());
    // The empty log is what shows that the file was read: a missing file would log a line, whereas
    // LowerCenter below is also the default.
    EXPECT_TRUE(log.Lines().empty()) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(s.bannerPos, Pos::LowerCenter);
}

}  // namespace
}  // namespace cl::test
