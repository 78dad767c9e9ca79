// A layout whose people cannot walk where they must is refused on the
// level's first frame, like any other fault in the level's data: the level
// goes back to the menu with a line naming the file and the point, and none
// of it starts. Shipped layouts pass.
#include "level/LevelData.h"
#include "level/LevelRoutes.h"
#include "level/LevelScene.h"
#include "level/LevelWorld.h"
#include "platform/nav/Navigation.h"
#include "support/GameFixture.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

namespace cl::test {
namespace {

Json Row() {
    return {{"number", 1}, {"totalEnm", 4}, {"maximumBomer", 0}, {"maximumBot", 0}, {"maximumFlyingBots", 0},
            {"kinds", {"rifleman"}}, {"layout", "t"}};
}

// Covers, points and a house beside the street; every route walkable.
Json Layout() {
    return Json::parse(R"({
      "name": "t", "groundSize": [60, 0, 80], "groundCenter": [0, 0, 20],
      "leftCover": [-3, 0, 0], "rightCover": [3, 0, 0], "playerTarget": [0, 1, 20], "botTarget": [0, 1, 0],
      "groundCoverPoints": [[-2, 0, 12], [3, 0, 13]], "spawnPoints": [[0, 0, 40], [4, 0, 42]],
      "walls": [{"kind": "building", "position": [18, 0, 30], "size": [12, 9, 12]}]
    })");
}

class LevelRoutesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        data = MakeTempDir();
        std::filesystem::create_directories(data + "/layouts");
        std::ofstream(data + "/levels.json") << Json{{"levels", {Row()}}}.dump();
        setenv("COVERLINE_GAME_DATA", data.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("COVERLINE_GAME_DATA");
        RemoveTree(data);
        GameFixture::TearDown();
    }
    // Loads level 1 on the layout from the menu; true when it is still playing after a few frames.
    bool Plays(const Json& layout) {
        std::ofstream(data + "/layouts/t.json") << layout.dump();
        BootToMenu();
        log->Clear();
        Prefs::SetInt("selectedLevel", 1);
        engine->LoadScene(LevelSceneName(1));
        Frame(4);
        return engine->ActiveSceneName() == LevelSceneName(1);
    }
    // True when some line holds the text.
    bool Logged(const std::string& text) const {
        for (const std::string& l : log->Lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string Lines() const {
        std::string all;
        for (const std::string& l : log->Lines()) all += l + "\n";
        return all;
    }
    std::string data;
};

TEST_F(LevelRoutesTest, ALayoutWithWalkableRoutesPlays) {
    EXPECT_TRUE(Plays(Layout()));
    EXPECT_FALSE(Logged("cannot be built"));
    EXPECT_TRUE(Logged("Analytics progression Start Start_Level_1"));
}

TEST_F(LevelRoutesTest, UnwalkableRoutesSendTheLevelBackToTheMenu) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* fault;
    };
    const Case cases[] = {
        {"a spawn point 500 up", [](Json& j) { j["spawnPoints"][1] = {4, 500, 42}; },
         "spawnPoints[1]: no way on the navigation mesh to groundCoverPoints[0]"},
        {"a spawn point inside the house", [](Json& j) { j["spawnPoints"][0] = {18, 0, 30}; },
         "spawnPoints[0]: no way on the navigation mesh to groundCoverPoints[0]"},
        {"a cover point walled off",
         [](Json& j) {
             // A ring of walls round the second cover point.
             for (auto [x, z, sx, sz] : {std::array<float, 4>{3, 10.5f, 5, 0.4f}, {3, 15.5f, 5, 0.4f},
                                         {0.5f, 13, 0.4f, 5}, {5.5f, 13, 0.4f, 5}})
                 j["walls"].push_back({{"kind", "wall"}, {"position", {x, 0, z}}, {"size", {sx, 3, sz}}});
         },
         "spawnPoints[0]: no way on the navigation mesh to groundCoverPoints[1]"},
        {"the covers apart", [](Json& j) {
             j["walls"].push_back({{"kind", "wall"}, {"position", {0, 0, 0}}, {"size", {0.4, 3, 200}}});
         },
         "rightCover: no way on the navigation mesh from leftCover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = Layout();
        c.spoil(j);
        EXPECT_FALSE(Plays(j));
        EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");
        EXPECT_TRUE(log->Contains("Level data \"" + data + "/layouts/t.json\": " + c.fault)) << Lines();
        EXPECT_TRUE(log->Contains("Level 1 cannot be built; back to the main menu"));
        // Nothing of the refused level started.
        EXPECT_FALSE(Logged("Analytics progression Start")) << Lines();
        EXPECT_FALSE(Logged("selectedPlayer"));
    }
}

// The check agrees with the shipped layouts, whose routes the world tests walk.
TEST(LevelRoutes, EveryShippedLayoutIsWalkable) {
    for (const char* name : {"street", "yard"}) {
        SCOPED_TRACE(name);
        auto layout = LoadLevelLayout(std::string(COVERLINE_SOURCE_DIR) + "/data/layouts/" + name + ".json");
        ASSERT_TRUE(layout);
        Scenes::Clear();
        Scenes::Register("level_test", [&] { BuildLevelWorld(*layout); });
        Engine engine;
        engine.Boot(0);
        engine.Step(1.0 / 60);
        EXPECT_EQ(FindUnwalkableRoute(engine.Module<NavWorld>(), *layout), "");
    }
    Scenes::Clear();
}

}  // namespace
}  // namespace cl::test
