// The runner's advert options, as outside tests use them.
#include "support/GameRun.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace cl::test {
namespace {

// Runs the game binary headless with advert options and judges it from outside, by its exit code,
// its output and the state it dumps as JSON when it ends. This type carries the parsed dump along
// with the plain run result. Tests check the exit code first, because a run that failed may have
// left no dump to read.
struct AdvertRun : RunResult {
    nlohmann::json dump;
};

class AdvertRunTest : public GameRunTest {
protected:
    AdvertRun Game(const std::string& args) {
        const std::string dumpFile = dir + "/dump.json";
        // Removes the previous dump, so a run that writes none cannot pass on the state of the one
        // before.
        std::remove(dumpFile.c_str());
        AdvertRun r{RunBinary("--headless --data-dir " + dir + " --dump-state " + dumpFile + " " + args), {}};
        std::ifstream in(dumpFile);
        // The last argument turns parse exceptions off: a broken dump gives a discarded value
        // instead of throwing. With no file at all, the dump stays null.
        if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
        return r;
    }
};

TEST_F(AdvertRunTest, FillAndLatencyDecideWhatIsLoaded) {
    struct Case {
        std::string args;
        bool loaded;
    };
    // At 60 frames a second, 30 frames are 0.5 s, too short for a latency of 3 s, while 240 frames
    // are 4 s and long enough. The 600 frames with no fill last 10 s, so retries do not help
    // either.
    const Case cases[] = {
        {"--frames 30 --ad-fill 1 --ad-latency 0", true},
        {"--frames 30 --ad-fill 1 --ad-latency 3", false},
        {"--frames 240 --ad-fill 1 --ad-latency 3", true},
        {"--frames 600 --ad-fill 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const AdvertRun r = Game(c.args);
        ASSERT_EQ(r.code, 0) << r.out;
        const auto& a = r.dump["AdvertHandler"];
        EXPECT_EQ(a["rewardVideoLoaded"], c.loaded);
        EXPECT_EQ(a["interstitialLoaded"], c.loaded);
        EXPECT_EQ(a["bannerLoaded"], c.loaded);
        EXPECT_EQ(a["bannerPos"], "LowerCenter");
        EXPECT_TRUE(r.dump.contains("KWBridge"));
    }
}

TEST_F(AdvertRunTest, ATapInAnyFrameAroundTheBannersArrivalReachesTheButton) {
    // The banner comes 0.5 s in (frame 30) and the menu moves up out of its
    // strip; button 1 at level 1 opens the level map. A tap is held two frames.
    for (int frame = 26; frame <= 34; ++frame) {
        SCOPED_TRACE(frame);
        const std::string input = dir + "/input.txt";
        std::ofstream(input) << "{\"frame\": " << frame << ", \"tap_button\": 1}\n";
        // Forty-five frames leave time after the latest tap, at 34, for the map to open.
        const AdvertRun r = Game("--frames 45 --ad-fill 1 --input " + input);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(r.dump["AdvertHandler"]["bannerLoaded"]);
        EXPECT_EQ(r.dump["scene"], "AreaScene");
    }
}

// A game started on a data folder of its own reads that folder's adverts.json.
TEST_F(AdvertRunTest, SettingsComeFromTheGameDataFolder) {
    const std::string data = dir + "/gamedata";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/adverts.json") << R"({"bannerPos": "UpperLeft"})";
    const std::string dumpFile = dir + "/dump.json";
    // Calls RunBinary directly because the second run needs an environment setting, which Game
    // does not take. This first run, without it, shows that adverts.json is not picked up merely
    // for lying under the data directory.
    const RunResult r = RunBinary("--headless --frames 30 --data-dir " + dir + " --dump-state " + dumpFile);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(dumpFile))["AdvertHandler"]["bannerPos"], "LowerCenter");
    const RunResult moved =
        RunBinary("--headless --frames 30 --data-dir " + dir + " --dump-state " + dumpFile, "COVERLINE_GAME_DATA=" + data);
    ASSERT_EQ(moved.code, 0) << moved.out;
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(dumpFile))["AdvertHandler"]["bannerPos"], "UpperLeft");
}

TEST_F(AdvertRunTest, BadAdvertOptionsExitWithTwo) {
    for (const std::string args : {"--ad-fill 1.5", "--ad-fill -0.1", "--ad-fill lots", "--ad-latency -1"}) {
        SCOPED_TRACE(args);
        const AdvertRun r = Game("--frames 1 " + args);
        EXPECT_EQ(r.code, 2);
        // Looks for the option's name alone, the part before the first space, so "--ad-fill 1.5"
        // must produce output that mentions --ad-fill.
        EXPECT_NE(r.out.find(args.substr(0, args.find(' '))), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace cl::test
