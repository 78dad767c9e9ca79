// The runner's --promo-server and the dump entries, through the built binary;
// the device identifier and the settings file.
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "promo/PromoSettings.h"
#include "promo/PromoTestServer.h"
#include "support/GameRun.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
