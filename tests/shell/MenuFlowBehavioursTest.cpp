// The menu screens' small behaviours: the continue button, the language
// toggle, the play button's door, and the level map's walk to the next level.
#include "hub/LanguageSelection.h"
#include "hub/PrefKeys.h"
#include "platform/Canvas.h"
#include "platform/Overlay.h"
#include "shell/CheckLevel.h"
#include "shell/LevelsMap.h"
#include "shell/MenuButtons.h"
#include "shell/MusicPlayingScript.h"
#include "support/GameFixture.h"

#include <algorithm>

namespace cl::test {
namespace {

// Each test builds only the nodes its behaviour needs, sets their fields, then steps whole frames
// and looks at the result. Waits are counted in frames at 60 a second, so Frame(45) is 0.75 s.
class MenuFlowTest : public GameFixture {
protected:
    // A name that is already registered is left alone, so a scene registered earlier keeps its
    // builder. Levels 1 and 5 are the ones these tests load.
    void SetUp() override {
        GameFixture::SetUp();
        // Levels are built elsewhere; a bare stand-in is enough to see the load.
        if (!Scenes::ByName("level_1")) Scenes::Register("level_1", [] { Node::Create("levelStandIn"); });
        if (!Scenes::ByName("level_5")) Scenes::Register("level_5", [] { Node::Create("levelStandIn"); });
    }
    // A menu canvas holding a map of 40 level nodes and the marker.
    LevelsMap* BuildMap() {
        Node* canvas = Node::Create("LevelMapCanvas");
        canvas->AddComponent<Canvas>()->wholeScreen = true;  // as the map scene: an advert banner does not move it
        Node* map = Node::Create("map", canvas);
        // Three 1280-wide screens side by side, which is why the slide test expects the map to run
        // from -1.5 to 1.5 screen widths.
        map->AddComponent<RectTransform>()->sizeDelta = {3840, 720};
        auto* lm = map->AddComponent<LevelsMap>();
        for (int i = 0; i < 40; ++i) {
            Node* level = Node::Create("level" + std::to_string(i + 1), map);
            level->AddComponent<RectTransform>()->sizeDelta = {60, 60};
            level->AddComponent<CanvasImage>();
            // Index i holds level i + 1. x runs from -1800 to 1710, inside the map's half width of
            // 1920, and y alternates between 0 and 80, so neighbours never share a height.
            level->SetLocalPosition({-1800.0f + i * 90.0f, (i % 2) * 80.0f, 0});
            lm->levels.push_back(level);
        }
        Node* marker = Node::Create("marker", map);
        marker->AddComponent<RectTransform>();
        Node::Create("markerRing", marker);
        lm->target = marker;
        lm->completedTexture = std::make_shared<Texture>("t", 1, 1);
        return lm;
    }
    // Matches a whole log line, not a part of one, and the search includes the line at from.
    size_t IndexOf(const std::string& line, size_t from = 0) {
        const auto& lines = log->Lines();
        auto it = std::find(lines.begin() + static_cast<long>(from), lines.end(), line);
        return it == lines.end() ? std::string::npos : static_cast<size_t>(it - lines.begin());
    }
};

TEST_F(MenuFlowTest, ContinueButtonFollowsTheStoredLevel) {
    struct Case { int stored; bool enabled; const char* label; };
    // The button is live only for 2 to 40; 0, 1 and 41 sit just outside that range. The label
    // still shows the stored number in two digits when the button is off.
    for (const Case c : {Case{0, false, "00"}, Case{1, false, "01"}, Case{2, true, "02"}, Case{9, true, "09"},
                         Case{40, true, "40"}, Case{41, false, "41"}}) {
        Prefs::SetInt(PrefKeys::selectedLevel, c.stored);
        Node* button = Node::Create("continueButton");
        button->AddComponent<CanvasImage>();
        Node* caption = Node::Create("caption", button);
        Node* num = Node::Create("lvlNum");
        auto* text = num->AddComponent<CanvasText>();
        auto* check = Node::Create("check")->AddComponent<CheckLevel>();
        check->continueButton = button;
        check->lvlNum = num;
        Frame();
        EXPECT_EQ(button->GetComponent<CanvasImage>()->Enabled(), c.enabled) << c.stored;
        // Only the image component of the button is switched off, while its caption is deactivated
        // as a whole node.
        EXPECT_EQ(caption->ActiveSelf(), c.enabled) << c.stored;
        EXPECT_EQ(text->text, c.label);
    }
}

TEST_F(MenuFlowTest, LanguageToggleStoresAndHandsItToTheHub) {
    // Stored before the component exists, because the static is expected to hold 1 straight after
    // AddComponent, with no frame run. The hub's copy is checked after one.
    Prefs::SetInt(PrefKeys::SelectedLanguage, 1);
    auto* toggle = Node::Create("language")->AddComponent<LanguageSelection>();
    EXPECT_EQ(LanguageSelection::selectedLanguage, 1);
    Frame();
    EXPECT_EQ(Monitor::selectedLanguage, 1);
    toggle->SelectLanguage();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::SelectedLanguage, -1), 0);
    EXPECT_EQ(Monitor::selectedLanguage, 0);
    // Two more toggles go 0 to 1 and back to 0, which shows that the switch works in both
    // directions.
    toggle->SelectLanguage();
    toggle->SelectLanguage();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::SelectedLanguage, -1), 0);
    EXPECT_EQ(log->Lines().back(), "SelectLanguage");
}

TEST_F(MenuFlowTest, ThePlayButtonClosesTheDoorThenOpensLevelOne) {
    Node* top = Node::Create("gui_topDoor");
    top->AddComponent<OverlayImage>()->enabled = false;
    Node* bottom = Node::Create("gui_buttomDoor");
    bottom->AddComponent<OverlayImage>()->enabled = false;
    Node* play = Node::Create("playButton");
    // A fraction of the screen: on 1280 x 720 this is the point 640, 144. With the inset the
    // button covers x 540 to 740 and y 104 to 184, so the press lands in its centre and 10, 700 is
    // well outside.
    play->SetPosition({0.5f, 0.2f, 1});
    auto* image = play->AddComponent<OverlayImage>();
    image->pixelInset = {-100, -40, 200, 80};
    auto* menu = play->AddComponent<MainMenu>();
    menu->texture_playNormal = std::make_shared<Texture>("t", 1, 1);
    menu->texture_playGlow = std::make_shared<Texture>("t", 1, 1);
    menu->gui_topDoor = top;
    menu->gui_buttomDoor = bottom;
    EXPECT_EQ(MusicPlayingScript::targetMusicFlag, "menu");

    const Vec2 over{640, 144};
    menu->OnPointerDown({0, over, {}});
    EXPECT_EQ(image->texture, menu->texture_playGlow);
    menu->OnPointerDrag({0, {10, 700}, {}});
    EXPECT_EQ(image->texture, menu->texture_playNormal);
    // The drag off the button only took the glow away; lifting over it still counts as a press.
    // The doors appear within this call, the bottom one a full screen height down, before any
    // frame runs.
    menu->OnPointerUp({0, over, {}});
    EXPECT_TRUE(top->GetComponent<OverlayImage>()->enabled);
    EXPECT_FLOAT_EQ(bottom->Position().y, -1.0f);
    // After 0.25 s the top door is still on its way and the level must not be loaded yet; by 35
    // frames, about 0.58 s, it must be.
    Frame(15);
    EXPECT_NE(engine->ActiveSceneName(), "level_1");
    EXPECT_GT(top->Position().y, 0.0f);
    Frame(20);
    EXPECT_EQ(engine->ActiveSceneName(), "level_1");
}

TEST_F(MenuFlowTest, AFreshInstallSlidesTheMapGrowsTheMarkerOnLevelOneAndLoadsIt) {
    BootToMenu();
    LevelsMap* map = BuildMap();
    Frame();
    // No preference was set beforehand, so both values were written during the map's first frame.
    EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel, 0), 1);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::firstTime, 0), 1);
    EXPECT_EQ(map->target->LocalScale(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(map->N().LocalPosition().x, -1.5f * 1280);
    Frame(45 + 240);  // 0.75 s, then the 4 s slide
    EXPECT_NEAR(map->N().LocalPosition().x, 1.5f * 1280, 1.0f);
    Frame(3);
    EXPECT_GT(map->target->LocalScale().x, 5.0f);  // six times its size on level 1
    EXPECT_EQ(map->target->Position(), map->levels[0]->Position());
    Frame(40 + 80 + 45);
    EXPECT_EQ(engine->ActiveSceneName(), "level_1");
    // Each search starts from the line found before it, so the four are looked for in the order
    // the map logs them.
    const size_t a = IndexOf("selectedLevel 1");
    const size_t b = IndexOf("rotateOnce", a);
    const size_t c = IndexOf("LoadGame", b);
    const size_t d = IndexOf("loadGameAfterDelayloadGameAfterDelay", c);
    EXPECT_NE(a, std::string::npos);
    EXPECT_NE(d, std::string::npos);
}

TEST_F(MenuFlowTest, StoredLevelFiveGreensTheClearedOnesAndWalksFromFourToFive) {
    Prefs::SetInt(PrefKeys::selectedLevel, 5);
    // Marks the opening slide as already seen, so the marker sets off in the first frame instead
    // of after 4.75 s.
    Prefs::SetInt(PrefKeys::firstTime, 1);
    BootToMenu();
    LevelsMap* map = BuildMap();
    Frame();
    for (int i = 0; i < 40; ++i) {
        const Color c = map->levels[i]->GetComponent<CanvasImage>()->color;
        // Indices 0 to 3 are levels 1 to 4, the cleared ones; level 5 is stored as the next to
        // play and must not be green.
        EXPECT_EQ(c.g == 1 && c.r == 0, i < 4) << i;
    }
    EXPECT_LT(glm::distance(map->target->Position(), map->levels[3]->Position()), 1.0f);  // on level 4, setting off
    // The walk takes about 2 s. From level 4 at -1530, 80 to level 5 at -1440, 0 is some 120 map
    // units, so the 0.5 tolerance means it has arrived.
    Frame(121);
    EXPECT_NEAR(glm::distance(map->target->Position(), map->levels[4]->Position()), 0.0f, 0.5f);
    Frame(80 + 45);
    EXPECT_EQ(engine->ActiveSceneName(), "level_5");
}

TEST_F(MenuFlowTest, EveryLevelClearedShowsTheCompletionMessageAndLoadsNothing) {
    // One past the last level, which is how the store says that all 40 are cleared.
    Prefs::SetInt(PrefKeys::selectedLevel, 41);
    BootToMenu();
    LevelsMap* map = BuildMap();
    Frame();
    for (auto& level : map->levels) EXPECT_EQ(level->GetComponent<CanvasImage>()->color, Color(0, 1, 0, 1));
    EXPECT_EQ(map->target->LocalScale(), Vec3(0, 0, 0));
    EXPECT_EQ(map->target->Position(), map->levels[39]->Position());
    EXPECT_EQ(Monitor::responseHeading, "Missions Complete!!");
    EXPECT_EQ(Monitor::responseDescription, "You have cleared all the levels.nMore levels are coming soon.");
    // Ten seconds is longer than the slowest route to a level, the fresh install's, which needs
    // about 7.6 s here, so a late load would show up.
    Frame(600);
    EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");
    EXPECT_EQ(IndexOf("rotateOnce"), std::string::npos);
}

}  // namespace
}  // namespace cl::test
