// The runner's --promo-server and the dump entries, through the built binary;
// the device identifier and the settings file.
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "promo/PromoSettings.h"
#include "promo/PromoTestServer.h"
#include "support/BadFiles.h"
#include "support/GameRun.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace cl::test {
namespace {

class PromoRunTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override {
        Prefs::Close();
        Device::Reset();
        Settings::Reset();
        RemoveTree(dir);
    }
    RunResult Run(const std::string& args) { return RunBinary("--data-dir " + dir + " " + args); }
    std::string dir;
};

TEST_F(PromoRunTest, PromoServerMustBeAWebAddress) {
    for (const char* bad : {"ftp://127.0.0.1:1", "127.0.0.1:8765", "file:///tmp"}) {
        const RunResult r = Run(std::string("--headless --frames 1 --promo-server ") + bad);
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.out.find("--promo-server wants an http:// or https:// address"), std::string::npos) << r.out;
    }
}

TEST_F(PromoRunTest, AHeadlessRunTalksToTheServerAndDumpsThePromotionStatics) {
    PromoTestServer server;
    const RunResult r = Run("--headless --frames 600 --promo-server " + server.Url() + " --dump-state " + dir + "/dump.json");
    ASSERT_EQ(r.code, 0) << r.out;
    // Headless frames take no real time: the run may end before every slot's request is out.
    EXPECT_GE(server.Count("registerappiddeviceid"), 1);
    const auto dump = nlohmann::json::parse(ReadWholeFile(dir + "/dump.json"));
    ASSERT_TRUE(dump.contains("AppPromoButton"));
    ASSERT_TRUE(dump.contains("AppPromoTransform"));
    EXPECT_EQ(dump["AppPromoButton"]["IsDeviceRegistered"], "IsDeviceRegisteredorg_DOT_coverline_DOT_game");
    EXPECT_TRUE(dump["AppPromoButton"].contains("splittedAppIDsArray"));
    // 0 once the first anchor started; further on if slots were ready in time to rotate.
    EXPECT_GE(dump["AppPromoTransform"]["ShowAdNumber"].get<int>(), 0);
    EXPECT_LE(dump["AppPromoTransform"]["ShowAdNumber"].get<int>(), 2);
    EXPECT_EQ(dump["AppPromoTransform"]["AppIDStatic"], "org.coverline.game");
    EXPECT_EQ(dump["AppPromoTransform"]["slots"].size(), 3u);
    // The identifier the run made is kept in the data folder and sent as it is.
    const std::string id = ReadWholeFile(dir + "/device-id");
    ASSERT_GE(id.size(), 17u);
    bool sent = false;
    for (const auto& r : server.http.Requests()) sent |= r.find("DeviceID=" + id.substr(0, id.size() - 1)) != std::string::npos;
    EXPECT_TRUE(sent);
}

TEST_F(PromoRunTest, DeviceIdentifierIsKeptAndADamagedOneReplaced) {
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string first = Device::UniqueIdentifier();
    Device::Reset();
    EXPECT_EQ(Device::UniqueIdentifier(), first);
    std::ofstream(dir + "/device-id") << "not/an id!\n";
    Device::Reset();
    LogCapture log;
    const std::string made = Device::UniqueIdentifier();
    EXPECT_NE(made, first);
    EXPECT_EQ(made.size(), 32u);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("damaged"), std::string::npos);
}

// Whatever stands in place of the identifier's file, a good identifier is
// made at once; a pipe, a device or a folder is left as it is.
TEST_F(PromoRunTest, DeviceIdentifierFileThatIsNoFileIsSaidAndLeftAlone) {
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string path = dir + "/device-id";
    for (const BadFileCase& c : BadFileCases(256)) {
        SCOPED_TRACE(c.name);
        MakeBadFile(c.kind, path, 256);
        Device::Reset();
        LogCapture log;
        std::string id;
        {
            HangGuard guard;
            Unprivileged user(c.kind);
            id = Device::UniqueIdentifier();
        }
        EXPECT_EQ(id.size(), 32u);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines()[0].rfind("Device identifier file " + path + " " + c.reason + "; ", 0), 0u)
            << log.Lines()[0];
        if (c.kind == BadFile::Oversized) {
            EXPECT_EQ(ReadWholeFile(path), id + "\n");
        }
        if (c.kind == BadFile::Pipe) {
            EXPECT_TRUE(std::filesystem::is_fifo(path));
        }
        if (c.kind == BadFile::EndlessDevice) {
            EXPECT_TRUE(std::filesystem::is_symlink(path));
        }
        if (c.kind == BadFile::Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
        }
    }
}

TEST_F(PromoRunTest, SettingsFileThatIsNoFileKeepsTheDefaultsAndSaysWhy) {
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string path = dir + "/promo.json";
    for (const BadFileCase& c : BadFileCases(64 * 1024)) {
        SCOPED_TRACE(c.name);
        MakeBadFile(c.kind, path, 64 * 1024);
        LogCapture log;
        PromoSettings s;
        s.changeAdAfterSeconds = -1;
        {
            HangGuard guard;
            Unprivileged user(c.kind);
            s = PromoSettings::Load();
        }
        EXPECT_EQ(s.changeAdAfterSeconds, 5);
        EXPECT_FALSE(s.deletePrefs);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "Promotion settings " + path + ": " + c.reason + "; defaults kept");
    }
}

// A folder in place of the settings file used to stop the main menu's build
// half way, taking the promotion panel with it.
TEST_F(PromoRunTest, MainMenuBuildsWholeWithAFolderForTheSettingsFile) {
    std::filesystem::create_directories(dir + "/promo.json");
    const RunResult r = Run("--headless --frames 60 --log " + dir + "/log.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string log = ReadWholeFile(dir + "/log.txt");
    EXPECT_EQ(log.find("failed to build"), std::string::npos) << log;
    EXPECT_NE(log.find("Promotion settings " + dir + "/promo.json: is a folder; defaults kept"), std::string::npos);
    // The panel's slots start: each says there is no server to ask.
    EXPECT_NE(log.find("no promotion server is set"), std::string::npos) << log;
}

// A rotation time of 0 or less showed a slot, and reported an impression,
// every frame; a huge one wrapped round, a fraction was cut. Each is brought
// into 1 s .. a day, and said.
TEST_F(PromoRunTest, RotationTimeIsBroughtIntoRangeAndSaid) {
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string path = dir + "/promo.json";
    struct Case {
        const char* value;
        int kept;
        bool said;
    };
    const Case cases[] = {
        {"1", 1, false},       {"86400", 86400, false}, {"0", 1, true},     {"-30", 1, true},
        {"0.2", 1, true},      {"2.5", 3, true},        {"86401", 86400, true},
        {"99999999999", 86400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::ofstream(path) << "{\"changeAdAfterSeconds\": " << c.value << "}";
        LogCapture log;
        EXPECT_EQ(PromoSettings::Load().changeAdAfterSeconds, c.kept);
        if (!c.said) {
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "Promotion settings " + path + ": \"changeAdAfterSeconds\" " + c.value +
                                      " is not a whole number of seconds from 1 to 86400; using " +
                                      std::to_string(c.kept));
    }
}

// "DeletePrefs" is a developer's switch: the start after it is turned on
// erases the saved progress and says what went; later starts keep what was
// saved since, until the file is written again.
TEST_F(PromoRunTest, DeletePrefsErasesOnceForEachWritingOfTheFile) {
    std::ofstream(dir + "/promo.json") << R"({"DeletePrefs": true})";
    auto start = [&](int level) {
        const std::string dump = dir + "/dump.json";
        const RunResult r = Run("--headless --frames 60 --pref-int selectedLevel=" + std::to_string(level) +
                                " --log " + dir + "/log.txt --dump-state " + dump);
        EXPECT_EQ(r.code, 0) << r.out;
        return nlohmann::json::parse(ReadWholeFile(dump), nullptr, false);
    };
    const std::string erased = "Promotion settings " + dir + "/promo.json: \"DeletePrefs\" erased every saved value (";
    nlohmann::json d = start(7);
    EXPECT_FALSE(d["prefs"].contains("selectedLevel")) << d["prefs"];
    std::string log = ReadWholeFile(dir + "/log.txt");
    ASSERT_NE(log.find(erased), std::string::npos) << log;
    EXPECT_NE(log.find("selectedLevel", log.find(erased)), std::string::npos) << "the line names what went";

    d = start(9);
    EXPECT_EQ(d["prefs"]["selectedLevel"], 9);
    EXPECT_EQ(ReadWholeFile(dir + "/log.txt").find(erased), std::string::npos);

    std::filesystem::last_write_time(dir + "/promo.json", std::filesystem::file_time_type::clock::now() +
                                                              std::chrono::seconds(5));
    d = start(11);
    EXPECT_FALSE(d["prefs"].contains("selectedLevel"));
}

TEST_F(PromoRunTest, SettingsFileOverridesDefaultsAndABadOneIsLogged) {
    ASSERT_TRUE(Prefs::Open(dir));
    std::ofstream(dir + "/promo.json") << R"({"server": "http://10.0.0.2:80/", "changeAdAfterSeconds": 9, "AppID": 5})";
    LogCapture log;
    PromoSettings s = PromoSettings::Load();
    EXPECT_EQ(s.BaseUrl(true), "http://10.0.0.2:80/prod_Android/");
    EXPECT_EQ(s.BaseUrl(false), "http://10.0.0.2:80/prod/");
    EXPECT_EQ(s.changeAdAfterSeconds, 9);
    EXPECT_EQ(s.appID, "org.coverline.game");  // wrong type: default kept, and said
    EXPECT_TRUE(log.Contains("Promotion settings " + dir + "/promo.json: \"AppID\" has the wrong type; default kept"));
    Settings::Set("promoServer", "http://127.0.0.1:9");
    EXPECT_EQ(PromoSettings::Load().BaseUrl(true), "http://127.0.0.1:9/prod_Android/");

    std::ofstream(dir + "/promo.json") << "{not json";
    log.Clear();
    s = PromoSettings::Load();
    EXPECT_EQ(s.changeAdAfterSeconds, 5);
    EXPECT_TRUE(log.Contains("Promotion settings " + dir + "/promo.json are not a JSON object; defaults kept"));
}

}  // namespace
}  // namespace cl::test
