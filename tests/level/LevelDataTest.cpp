/*
 * Checks how the level table and the layouts are read, with the shipped files and with broken ones
 * made on the spot. A broken file usually starts as a good row or layout, has one thing spoiled,
 * is written to a temporary folder and loaded; the loader must return nothing and log one line
 * naming the file and the fault. Tests of the shipped files read the source tree directly, while
 * the look-up test goes through COVERLINE_GAME_DATA, which the fixture sets and puts back. The
 * captured log is shared by all loads in a test, so it is cleared between cases that count its
 * lines.
 */
#include "level/LevelData.h"
#include "platform/Log.h"
#include "platform/StaticState.h"
#include "support/BadFiles.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace cl;

namespace {

// Built from the source folder and not from GameDataDir(), so the shipped files are read whatever
// COVERLINE_GAME_DATA holds.
const std::string kSourceData = std::string(COVERLINE_SOURCE_DIR) + "/data";

// Makes the parent folders first, since a fresh temporary folder has no layouts folder yet. The
// stream is a temporary that closes at the end of the statement, so the text is on disk before a
// loader opens the file. An existing file is replaced.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// A row the loader accepts when n matches its place in the table, counted from 1. The caps are
// zero and the kinds hold the required rifleman, so a test that changes one field knows that field
// caused the refusal.
Json GoodRow(int n) {
    return {{"number", n}, {"totalEnm", 6}, {"maximumBomer", 0}, {"maximumBot", 0}, {"maximumFlyingBots", 0},
            {"kinds", {"rifleman"}}, {"layout", "street"}};
}

// Holds one wall, one prop and one drum, and the count cases below depend on those numbers. It has
// no hoverPoints, which a layout may lack until a row with flying bots asks for it.
Json GoodLayout() {
    return Json::parse(R"({
      "name": "t", "leftCover": [-3, 0, 0], "rightCover": [3, 0, 0],
      "playerTarget": [0, 1, 20],
      "groundCoverPoints": [[0, 0, 10], [2, 0, 12]], "spawnPoints": [[0, 0, 30]],
      "walls": [{"kind": "wall", "position": [0, 0, -4], "size": [8, 2, 0.4]}],
      "props": [{"kind": "crate", "position": [1, 0, 5]}],
      "drums": [{"kind": "drum", "position": [2, 0, 8]}]
    })");
}

// Points COVERLINE_GAME_DATA at a folder for one test.
class DataDirFixture : public ::testing::Test {
protected:
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // survive a change to the variable.
    void SetUp() override {
        dir = test::MakeTempDir();
        const char* old = std::getenv("COVERLINE_GAME_DATA");
        saved = old ? old : "";
        setenv("COVERLINE_GAME_DATA", dir.c_str(), 1);
    }
    // An empty saved value means the variable was unset or empty before; both end as unset. The
    // variable is put back before the folder goes, so it does not keep naming a removed folder.
    void TearDown() override {
        if (saved.empty()) unsetenv("COVERLINE_GAME_DATA");
        else setenv("COVERLINE_GAME_DATA", saved.c_str(), 1);
        test::RemoveTree(dir);
    }
    std::string dir, saved;
    LogCapture log;

    // Both texts must be on the same line, so a path in one message and a field in another do not
    // count as a match.
    bool Logged(const std::string& a, const std::string& b) const {
        for (auto& l : log.Lines())
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

// The table the game ships: complete, in order, harder as it goes, with the
// first-time levels' kinds present where their lessons need them.
TEST(LevelTable, ShippedTableRisesAndEveryLayoutLoads) {
    LogCapture log;
    auto rows = LoadLevelTable(kSourceData + "/levels.json");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 40u);
    for (size_t i = 0; i < rows->size(); ++i) {
        const LevelRow& r = (*rows)[i];
        SCOPED_TRACE("level " + std::to_string(r.number));
        EXPECT_EQ(r.number, static_cast<int>(i) + 1);
        EXPECT_TRUE(r.riflemen);
        // Comparing two truth values tests both directions: level 8 must have a bot cap above
        // zero, and level 7 must have none. The flying bot line does the same at level 10.
        EXPECT_EQ(r.maximumBot > 0, r.number >= 8);
        EXPECT_EQ(r.maximumFlyingBots > 0, r.number >= 10);
        // From level 5 on a row needs both the grenadier kind and a cap above zero. Below that at
        // least one of the two must be missing.
        EXPECT_EQ(r.grenadiers && r.maximumBomer > 0, r.number >= 5);
        // Neighbouring rows may be equal but no number may fall. The check after the loop adds
        // that the last level's quota is more than twice the first's, so a flat table fails.
        if (i > 0) {
            const LevelRow& p = (*rows)[i - 1];
            EXPECT_GE(r.totalEnm, p.totalEnm);
            EXPECT_GE(r.maximumBomer, p.maximumBomer);
            EXPECT_GE(r.maximumBot, p.maximumBot);
            EXPECT_GE(r.maximumFlyingBots, p.maximumFlyingBots);
        }
    }
    EXPECT_GT(rows->back().totalEnm, 2 * rows->front().totalEnm);
    for (const LevelRow& r : *rows) {
        auto layout = LoadLevelLayout(kSourceData + "/layouts/" + r.layout + ".json");
        ASSERT_TRUE(layout) << r.layout;
        // LayoutFor refuses a row with flying bots whose layout has no hover points, so the
        // shipped pairs are checked here together and not file by file.
        if (r.maximumFlyingBots > 0) { EXPECT_GE(layout->hoverPoints.size(), 2u); }
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LevelTable, ShippedLayoutKeepsItsPointsAndTags) {
    auto l = LoadLevelLayout(kSourceData + "/layouts/street.json");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->name, "street");
    EXPECT_EQ(l->leftCover, Vec3(-3, 0, 0));
    EXPECT_EQ(l->rightCover, Vec3(3, 0, 0));
    EXPECT_EQ(l->coverBlocks.size(), 2u);
    EXPECT_GE(l->groundCoverPoints.size(), 4u);
    EXPECT_FALSE(l->topCoverPoints.empty());
    // Tags decide what a shot does to a thing: a drum takes damage and a street light gives sparks
    // and a shrunk hole, so a lost tag would change play without any load error.
    for (auto& w : l->walls) EXPECT_FALSE(w.tag.empty()) << w.kind;
    for (auto& d : l->drums) EXPECT_EQ(d.tag, "drum");
    for (auto& s : l->lights) EXPECT_EQ(s.tag, "streetLight");
}

TEST_F(DataDirFixture, BadTableFilesAreRefusedWithFileAndField) {
    auto table = [](Json rows) { return Json{{"levels", rows}}.dump(); };
    Json outOfOrder = {GoodRow(1), GoodRow(3)};
    // Gives a table of one good row with a single field replaced, so its faults are all reported
    // under levels[0].
    auto with = [](const char* key, Json v) {
        Json r = GoodRow(1);
        r[key] = v;
        return Json::array({r});
    };
    Json noLayout = GoodRow(1);
    noLayout.erase("layout");
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        // Text that must share the log line with the path. It is a field's place in the file, or
        // the reason when the file as a whole is at fault.
        const char* field;
    };
    const Case cases[] = {
        {"missing file", "", "cannot open"},
        {"not JSON", "{ levels: [", "not valid JSON"},
        {"top is a list", "[1, 2]", "an object at the top"},
        {"no levels", "{}", "levels: missing"},
        {"levels empty", table(Json::array()), "levels: expected a list"},
        {"row not an object", table({5}), "levels[0]: expected an object"},
        {"rows out of order", table(outOfOrder), "levels[1].number"},
        {"quota zero", table(with("totalEnm", 0)), "levels[0].totalEnm"},
        {"quota as text", table(with("totalEnm", "12")), "levels[0].totalEnm"},
        {"negative cap", table(with("maximumBot", -1)), "levels[0].maximumBot"},
        {"fractional cap", table(with("maximumBomer", 1.5)), "levels[0].maximumBomer"},
        {"unknown kind", table(with("kinds", {"rifleman", "tank"})), "levels[0].kinds[1]"},
        {"no rifleman", table(with("kinds", {"sniper"})), "levels[0].kinds: must include"},
        {"layout leaves the folder", table(with("layout", "../../etc/passwd")), "levels[0].layout"},
        {"layout missing", table(Json::array({noLayout})), "levels[0].layout: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        const std::string path = dir + "/levels.json";
        // Removes the file of the case before; without this the missing file case could read
        // leftovers when the order changes.
        std::filesystem::remove(path);
        if (!c.text.empty()) Write(path, c.text);
        EXPECT_FALSE(LoadLevelTable(path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(Logged(path, c.field)) << log.Lines()[0];
    }
}

TEST_F(DataDirFixture, BadLayoutFilesAreRefusedWithFileAndField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* field;
    };
    // Placed things are counted across the lists. With 499 props the good layout's wall makes 500,
    // so its drum is number 501 and the fault is reported under drums. The wall of 500 lies inside
    // the coordinate range of 1000 but over the size limit of 200, while the wall of 5000 already
    // fails the coordinate range.
    const Case cases[] = {
        {"no left cover", [](Json& j) { j.erase("leftCover"); }, "leftCover: missing"},
        {"two numbers", [](Json& j) { j["rightCover"] = {1, 2}; }, "rightCover: expected three numbers"},
        {"text in a point", [](Json& j) { j["playerTarget"] = {0, "up", 0}; }, "playerTarget: expected three numbers"},
        {"covers on one spot", [](Json& j) { j["rightCover"] = {-3, 0, 0.2}; }, "rightCover: must stand"},
        {"one ground point", [](Json& j) { j["groundCoverPoints"] = {{0, 0, 10}}; }, "groundCoverPoints: expected at least 2"},
        {"no spawn points", [](Json& j) { j.erase("spawnPoints"); }, "spawnPoints: missing"},
        {"bad point in a list", [](Json& j) { j["hoverPoints"] = {{0, 4, 10}, 7}; }, "hoverPoints[1]"},
        {"unknown kind", [](Json& j) { j["walls"][0]["kind"] = "spaceship"; }, "walls[0].kind: \"spaceship\" is not one of"},
        {"kind in the wrong list", [](Json& j) { j["drums"][0]["kind"] = "crate"; }, "drums[0].kind"},
        {"flat size", [](Json& j) { j["props"][0]["size"] = {0, 1, 1}; }, "props[0].size"},
        {"position missing", [](Json& j) { j["props"][0].erase("position"); }, "props[0].position: missing"},
        {"walls not a list", [](Json& j) { j["walls"] = "north"; }, "walls: expected a list"},
        {"tiny ground", [](Json& j) { j["groundSize"] = {4, 0, 4}; }, "groundSize"},
        // What the build cannot carry: sizes, places and counts past the limits.
        {"wall of 5000", [](Json& j) { j["walls"][0]["size"] = {5000, 5000, 5000}; },
         "walls[0].size: expected three numbers [x, y, z], each from -1000 to 1000"},
        {"wall of 500", [](Json& j) { j["walls"][0]["size"] = {500, 2, 0.4}; },
         "walls[0].size: every size must be from 0.01 to 200"},
        {"size of 1e-30", [](Json& j) { j["props"][0]["size"] = {1e-30, 1, 1}; }, "props[0].size: every size must be"},
        {"thing far out", [](Json& j) { j["drums"][0]["position"] = {0, 0, 5000}; }, "drums[0].position: expected three"},
        {"spawn far up", [](Json& j) { j["spawnPoints"] = {{0, 20000, 30}}; }, "spawnPoints[0]: expected three"},
        {"huge ground", [](Json& j) { j["groundSize"] = {1000.5, 0, 80}; }, "groundSize: expected three numbers"},
        {"huge walk area", [](Json& j) { j["walkSize"] = {10, 0, 1001}; }, "walkSize: expected three numbers"},
        {"65 ground points", [](Json& j) { j["groundCoverPoints"] = Json(std::vector<Json>(65, {0, 0, 10})); },
         "groundCoverPoints: expected at most 64 points"},
        {"501 props", [](Json& j) { j["props"] = std::vector<Json>(501, j["props"][0]); },
         "props: more than 500 placed things in all"},
        {"500 things over lists", [](Json& j) { j["props"] = std::vector<Json>(499, j["props"][0]); },
         "drums: more than 500 placed things in all"},
        {"faces past the budget",
         [](Json& j) {
             // A cube of 100 has six faces of 10000, so 60000 in all. Three make 180000 and fit
             // the 200000 budget; the fourth makes 240000, hence walls[3].
             j["walls"] = std::vector<Json>(4, {{"kind", "building"}, {"position", {0, 0, 60}}, {"size", {100, 100, 100}}});
         },
         "walls[3].size: the placed things' faces add up to more than 200000 square metres"},
    };
    Json good = GoodLayout();
    const std::string path = dir + "/layouts/t.json";
    Write(path, good.dump());
    // The unspoiled layout must load silently first, or the refusals below would prove nothing
    // about the spoiled field.
    ASSERT_TRUE(LoadLevelLayout(path));
    ASSERT_TRUE(log.Lines().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        Json j = good;
        c.spoil(j);
        Write(path, j.dump());
        EXPECT_FALSE(LoadLevelLayout(path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(Logged(path, c.field)) << log.Lines()[0];
    }
}

// A layout at every limit at once still loads: the bounds are a designer's
// room, not a squeeze.
TEST_F(DataDirFixture, LayoutAtEveryLimitLoads) {
    Json j = GoodLayout();
    j["groundSize"] = {kLayoutReach, 0, kLayoutReach};
    j["walkSize"] = {kLayoutReach, 0, kLayoutReach};
    j["sunEuler"] = {720, -3600, 0};  // turns are not bounded
    const Json far = {kLayoutReach, -kLayoutReach, kLayoutReach};
    for (const char* list : {"groundCoverPoints", "topCoverPoints", "hoverPoints", "spawnPoints", "flyingSpawnPoints"})
        j[list] = std::vector<Json>(kMaxLayoutPoints, far);
    // With a largest size of 200 the building's faces come to 2 x (200 x 100 + 100 x 200 + 200 x
    // 200) = 160000, leaving part of the face budget for the small wall, the props and the drum.
    j["walls"] = Json::array({{{"kind", "building"}, {"position", far}, {"size", {kMaxThingSize, 100, 200}}},
                              {{"kind", "wall"}, {"position", {0, 0, -4}}, {"size", {0.01, 0.01, 0.01}}}});
    // Two walls and the good layout's one drum take three places, so the props fill the rest up to
    // the exact limit.
    j["props"] = std::vector<Json>(kMaxLayoutThings - 3, j["props"][0]);
    const std::string path = dir + "/layouts/t.json";
    Write(path, j.dump());
    auto l = LoadLevelLayout(path);
    ASSERT_TRUE(l);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    EXPECT_EQ(l->props.size() + l->walls.size() + l->drums.size(), kMaxLayoutThings);
    EXPECT_EQ(l->hoverPoints.size(), kMaxLayoutPoints);
}

// Whatever stands in place of the table or a layout, the loader says what it
// is at once: it never waits on a pipe or reads a device without end.
TEST_F(DataDirFixture, TableOrLayoutThatIsNoFileIsRefusedAtOnce) {
    std::filesystem::create_directories(dir + "/layouts");
    struct Reader {
        std::string path;
        size_t cap;
        std::function<bool(const std::string&)> load;
    };
    // Each reader has its own cap, 1 MiB for the table and 4 MiB for a layout, which is handed to
    // the helpers that make the bad files.
    const Reader readers[] = {
        {dir + "/levels.json", 1 << 20, [](const std::string& p) { return LoadLevelTable(p).has_value(); }},
        {dir + "/layouts/t.json", 4 << 20, [](const std::string& p) { return LoadLevelLayout(p).has_value(); }},
    };
    for (const Reader& r : readers) {
        for (const test::BadFileCase& c : test::BadFileCases(r.cap)) {
            SCOPED_TRACE(r.path + " as " + c.name);
            test::MakeBadFile(c.kind, r.path, r.cap);
            log.Clear();
            {
                // The inner block ends the guard and the changed user right after the load, before
                // the log is checked and the next file is made.
                test::HangGuard guard;
                test::Unprivileged user(c.kind);
                EXPECT_FALSE(r.load(r.path));
            }
            ASSERT_EQ(log.Lines().size(), 1u);
            // The whole line is compared, not a part of it, so a change to the loader's wording
            // must be matched here or in the shared bad file reasons.
            EXPECT_EQ(log.Lines()[0], "Level data \"" + r.path + "\": " + c.reason);
        }
    }
}

// The game's own look-ups go through the data folder: a row that is not in
// the table, a layout that is not there, flying bots with nowhere to hover.
TEST_F(DataDirFixture, RowAndLayoutLookupsReportWhatIsMissing) {
    Json three = {GoodRow(1), GoodRow(2), GoodRow(3)};
    three[1]["layout"] = "nowhere";
    three[2]["maximumFlyingBots"] = 2;
    three[2]["layout"] = "t";
    Write(dir + "/levels.json", Json{{"levels", three}}.dump());
    Write(dir + "/layouts/t.json", GoodLayout().dump());
    EXPECT_EQ(GameDataDir(), dir);

    // Row 1 names the street layout, which this folder does not have. The row is still found,
    // because looking up a row does not open its layout.
    ASSERT_TRUE(LevelRowFor(1));
    EXPECT_FALSE(LevelRowFor(4));
    EXPECT_TRUE(Logged("levels.json", "no row for level 4"));

    auto missing = LevelRowFor(2);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(LayoutFor(*missing));
    EXPECT_TRUE(Logged("nowhere.json", "cannot open"));

    auto flying = LevelRowFor(3);
    ASSERT_TRUE(flying);
    EXPECT_FALSE(LayoutFor(*flying));
    EXPECT_TRUE(Logged("t.json", "hoverPoints"));

    // The same row is tried again after its file is rewritten, so this also needs LayoutFor to
    // read the file anew and not remember the earlier refusal.
    Json hovering = GoodLayout();
    hovering["hoverPoints"] = {{0, 4, 10}, {2, 4, 11}};
    hovering["flyingSpawnPoints"] = {{0, 9, 40}};
    Write(dir + "/layouts/t.json", hovering.dump());
    EXPECT_TRUE(LayoutFor(*flying));

    // The name is changed after the table was loaded, so the table's own check on layout names
    // cannot catch it and LayoutFor must refuse it by itself.
    LevelRow sneaky = *flying;
    sneaky.layout = "../levels";
    log.Clear();
    EXPECT_FALSE(LayoutFor(sneaky));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(LevelTable, DataFolderIsTheSourceTreeInABuild) {
    const char* old = std::getenv("COVERLINE_GAME_DATA");
    const std::string saved = old ? old : "";
    unsetenv("COVERLINE_GAME_DATA");
    // Compares the folders on disk and not their spelling, so a relative path or a link to the
    // same folder passes.
    EXPECT_TRUE(std::filesystem::equivalent(GameDataDir(), kSourceData));
    if (!saved.empty()) setenv("COVERLINE_GAME_DATA", saved.c_str(), 1);
}
