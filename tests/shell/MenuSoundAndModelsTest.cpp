// The menu's music switcher and sound player, the character selection and
// the spinning model on display.
#include "hub/PrefKeys.h"
#include "platform/Audio.h"
#include "platform/Tween.h"
#include "shell/MusicPlayer.h"
#include "shell/MusicPlayingScript.h"
#include "shell/ObjectRotater.h"
#include "shell/PlayerSelection.h"
#include "support/GameFixture.h"

#include <cmath>

namespace cl::test {
namespace {

// Two menu scenes that each bring their own switcher, and a level that only asks for other music,
// are enough to follow the music through scene changes without the real menus.
class MenuSoundTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        clip = std::make_shared<AudioClip>("music", 8000, std::vector<float>(8000 * 4, 0.1f));
        // The builder captures this and reads clip when a scene is loaded, not when it is
        // registered, so the menu scenes may be loaded only while this fixture object exists.
        auto menu = [this] {
            Node* n = Node::Create("musicSwitcher");
            n->AddComponent<MusicPlayingScript>()->bgMusic = clip;
        };
        Scenes::Register("MenuA", menu);
        Scenes::Register("MenuB", menu);
        Scenes::Register("Level", [] { MusicPlayingScript::targetMusicFlag = "game"; });
    }
    // The two frames let the new scene come in and the switcher act on the flag before a test
    // looks at the music.
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Frame(2);
    }
    AudioSource* Music() { return MusicPlayingScript::backgroungMusic.Get(); }
    // Adds one for each node that carries a switcher. More than one would mean that a menu's copy
    // had stayed beside the one carried over.
    int Switchers() {
        int n = 0;
        for (Node* node : engine->Nodes()) n += node->GetComponent<MusicPlayingScript>() != nullptr;
        return n;
    }
    std::shared_ptr<AudioClip> clip;
};

TEST_F(MenuSoundTest, MenuMusicCarriesAcrossMenusStopsInLevelsAndRestartsAfter) {
    Load("MenuA");
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_TRUE(Music()->loop);
    EXPECT_EQ(MusicPlayingScript::currentMusicFlag, "menu");
    Frame(30);
    const float before = Music()->Time();
    // Two frames in Load() and 30 here make about 0.53 s of play, which leaves some slack over
    // 0.4.
    EXPECT_GT(before, 0.4f);

    Load("MenuB");  // its copy removes itself, the music goes on
    EXPECT_EQ(Switchers(), 1);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_GT(Music()->Time(), before);

    Load("Level");
    EXPECT_FALSE(Music()->IsPlaying());
    EXPECT_EQ(MusicPlayingScript::currentMusicFlag, "game");

    Load("MenuA");
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_LT(Music()->Time(), 0.1f);  // from the beginning

    // A flag nobody knows changes nothing but is taken as current.
    MusicPlayingScript::targetMusicFlag = "underwater";
    Frame();
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_EQ(MusicPlayingScript::currentMusicFlag, "underwater");
    // Stops the music just as "game" does, and takes effect even though the flag before it was an
    // unknown one.
    MusicPlayingScript::targetMusicFlag = "airShip";
    Frame();
    EXPECT_FALSE(Music()->IsPlaying());
}

TEST_F(MenuSoundTest, ASecondSoundPlayerRemovesItselfAndPlaysOnlyTheShot) {
    auto shot = std::make_shared<AudioClip>("shot", 8000, std::vector<float>(800, 0.5f));
    Node* first = Node::Create("player1");
    auto* kept = first->AddComponent<MusicPlayer>();
    kept->sound_Shoot = shot;
    ASSERT_TRUE(kept->audioSource);
    Node* second = Node::Create("player2");
    second->AddComponent<MusicPlayer>();
    // The duplicate gives up its whole node, not just the component, and does so during
    // AddComponent(), before a frame has run.
    EXPECT_TRUE(second->BeingDestroyed());
    EXPECT_EQ(first->GetComponents<AudioSource>().size(), 1u);

    // Number 2 is asked for first, while nothing has played yet. After the shot, a source still
    // playing would hide the result of this check.
    kept->PlaySound(2);
    EXPECT_FALSE(kept->audioSource->IsPlaying());
    kept->PlaySound(1);
    EXPECT_TRUE(kept->audioSource->IsPlaying());
}

// A small menu built by hand: four models under a stand and four name captions, without the real
// scene, its buttons or its camera.
class SelectionTest : public GameFixture {
protected:
    // The component is added before its arrays are filled, so tests call Frame() after Build()
    // before they check anything.
    PlayerSelection* Build() {
        Node* menu = Node::Create("menu");
        Node* stand = Node::Create("stand", menu);
        // The models are children of the stand, so a model at rest has the world height 1 that the
        // tests compare with.
        stand->SetPosition({2, 1, 5});
        Node* captions = Node::Create("captions", menu);
        auto* sel = menu->AddComponent<PlayerSelection>();
        for (int i = 0; i < 4; ++i) {
            Node* model = Node::Create("player" + std::to_string(i + 1), stand);
            Node* name = Node::Create("name" + std::to_string(i + 1), captions);
            name->SetPosition({640, 100, 0});
            sel->playerArray.push_back(model);
            sel->playerNames.push_back(name);
        }
        label = Node::Create("playerNameLabel", captions);
        sel->playerNameLabel = label;
        return sel;
    }
    Node* label = nullptr;
};

// With nothing stored, the selection settles on character 1 and writes that back to the
// preferences.
TEST_F(SelectionTest, AFreshInstallShowsCharacterOneDroppingIntoPlace) {
    PlayerSelection* sel = Build();
    Frame();
    EXPECT_EQ(PlayerSelection::playerNumber, 1);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::SelectedPlayer, 0), 1);
    Node* model = sel->playerArray[0].Get();
    EXPECT_TRUE(model->ActiveSelf());
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(sel->playerArray[i]->ActiveSelf());
        EXPECT_FALSE(sel->playerNames[i]->ActiveSelf());
    }
    // Starts 7 units above its parent and comes to rest in 0.35 s.
    EXPECT_GT(model->Position().y, 1.5f);
    Frame(10);
    EXPECT_GT(model->Position().y, 1.1f);  // still falling at 0.18 s
    // Makes 22 frames in all, about 0.37 s, just past the end of the 0.35 s drop.
    Frame(11);
    EXPECT_NEAR(model->Position().y, 1.0f, 1e-3f);
    EXPECT_EQ(sel->playerNameArray, std::vector<std::string>(4, ""));
}

TEST_F(SelectionTest, EveryChangeIsStoredAtOnceAndShowsOnlyTheChosenOne) {
    Prefs::SetInt(PrefKeys::SelectedPlayer, 3);
    PlayerSelection* sel = Build();
    Frame();
    EXPECT_EQ(PlayerSelection::playerNumber, 3);
    for (int n : {4, 2, 1}) {
        PlayerSelection::playerNumber = n;
        // Works on the selection now in the scene. Storing, switching the models and logging the
        // number all happen within this call, so the checks up to the log line need no frame.
        PlayerSelection::SelectedPlayerOnInstance();
        EXPECT_EQ(Prefs::GetInt(PrefKeys::SelectedPlayer, 0), n);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sel->playerArray[i]->ActiveSelf(), i + 1 == n) << n;
        EXPECT_EQ(log->Lines().back(), std::to_string(n));
        // 25 frames are about 0.42 s, enough for the drop to finish before the next change starts
        // another one.
        Frame(25);
        EXPECT_NEAR(sel->playerArray[n - 1]->Position().y, 1.0f, 1e-3f);
        // The label ends at the x of the name captions, which Build() puts at 640.
        EXPECT_NEAR(label->Position().x, 640.0f, 1e-3f);
    }
}

// Calls the pointer handlers directly, so no camera or hit test takes part and the pixel steps are
// exactly those given.
class RotaterTest : public GameFixture {
protected:
    ObjectRotater* Make() {
        Node* n = Node::Create("model");
        return n->AddComponent<ObjectRotater>();
    }
    // Moves in equal steps, one frame each: from 600 to 500 in 10 steps is 10 pixels to the left a
    // frame. No frame follows the release, so the caller still sees the state that the release
    // itself set.
    void Drag(ObjectRotater* r, float fromX, float toX, int steps) {
        r->OnPointerDown({0, {fromX, 300}, {0, 0}});
        for (int i = 1; i <= steps; ++i) {
            r->OnPointerDrag({0, {fromX + (toX - fromX) * i / steps, 300}, {0, 0}});
            Frame();
        }
        r->OnPointerUp({0, {toX, 300}, {0, 0}});
    }
    // The limit of 2000 frames ends the loop if the spin never settles. The caller's check for
    // idle then fails instead of the test hanging.
    void Coast(ObjectRotater* r) {
        for (int i = 0; i < 2000 && r->flag != ObjectRotater::idle; ++i) Frame();
    }
};

// A drag to the left gives direction 1 and one to the right gives -1. The idle spin that follows
// keeps that sign, 10 or -10 degrees a second.
TEST_F(RotaterTest, IdleSpinIsPerSecondAndADragCoastsBackToTheIdleSpinInItsSense) {
    struct Case { float from, to; int direction; float idle; };
    for (const Case c : {Case{600, 500, 1, 10.0f}, Case{500, 600, -1, -10.0f}}) {
        ObjectRotater* r = Make();
        // Sixty frames are one second, so the idle spin of 10 degrees a second has turned the
        // model by 10.
        Frame(60);
        EXPECT_NEAR(std::fmod(r->N().LocalEulerAngles().y, 360.0f), 10.0f, 0.05f);
        Drag(r, c.from, c.to, 10);
        EXPECT_EQ(r->flag, ObjectRotater::coasting);
        EXPECT_EQ(r->direction, c.direction);
        EXPECT_EQ(r->speed > 0, c.direction > 0);
        Coast(r);
        EXPECT_EQ(r->flag, ObjectRotater::idle);
        EXPECT_FLOAT_EQ(r->speed, c.idle);
    }
}

TEST_F(RotaterTest, ALongDragStepSpinsByFiveDegreesAtMost) {
    ObjectRotater* r = Make();
    r->OnPointerDown({0, {600, 300}, {0, 0}});
    const float before = r->N().LocalEulerAngles().y;
    r->OnPointerDrag({0, {560, 300}, {0, 0}});  // 40 pixels
    EXPECT_FLOAT_EQ(r->speed, 5.0f);
    // No frame has run, so the whole turn comes from the drag. Adding 360 before the fmod handles
    // the wrap at a full turn: from 358 to 3 gives -355, then 5.
    EXPECT_NEAR(std::fmod(r->N().LocalEulerAngles().y - before + 360.0f, 360.0f), 5.0f, 1e-3f);
}

// The first call only sets isButtonPressed to 1 and leaves the speed at 10, although direction is
// already -1. From the second call on, the direction sets the sign of the speed.
TEST_F(RotaterTest, TheFirstRestartFromAButtonOnlyArmsIt) {
    ObjectRotater* r = Make();
    r->direction = -1;
    r->Restart();
    EXPECT_EQ(r->isButtonPressed, 1);
    EXPECT_FLOAT_EQ(r->speed, 10.0f);
    r->Restart();
    EXPECT_FLOAT_EQ(r->speed, -10.0f);
    r->flag = ObjectRotater::coasting;
    r->speed = 3;
    r->Restart();  // nothing while coasting
    EXPECT_FLOAT_EQ(r->speed, 3.0f);
}

}  // namespace
}  // namespace cl::test
