// Text and bar updaters, the label factory and the wobble.
#include "level/GamePlay.h"
#include "platform/Tween.h"
#include "shell/CanvasKit.h"
#include "ui/VoBarUpdater.h"
#include "ui/VoTextUpdater.h"
#include "ui/VolabelInstantiater.h"
#include "ui/WobbleEffect.h"
#include "support/GameFixture.h"

namespace cl::test {
namespace {

// Boots an empty scene in place of the game's own, so a test builds just the nodes it needs, under
// the canvas root or on their own.
class HudUpdatersTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Registered after the base set-up, which clears the scene list before it adds the game's
        // scenes.
        Scenes::Register("Empty", [] {});
        engine->Boot(Scenes::IndexOf("Empty"));
        root = CanvasKit::Root("Hud", 0);
    }
    // The number chooses which source the updater shows. The default text "scene" lets a test see
    // whether the updater has written anything at all.
    VoTextUpdater* TextUpdater(int number, const std::string& sceneText = "scene") {
        Node* n = CanvasKit::Text(root, std::string("t").append(std::to_string(number)), {0, 0}, {100, 30}, sceneText, 20);
        auto* u = n->AddComponent<VoTextUpdater>();
        u->number = number;
        return u;
    }
    static const std::string& TextOf(VoTextUpdater* u) { return u->GetNode()->GetComponent<CanvasText>()->text; }
    Node* root = nullptr;
};

TEST_F(HudUpdatersTest, TextsFollowTheirSources) {
    Monitor::enemiesLabel = "3/12";
    Monitor::requiredKeys = 1;
    Monitor::availableKeys = 4;
    Monitor::responseHeading = "Alert!";
    struct Case {
        int number;
        std::string shown;
    };
    // Number 3 wraps the same count as 2 in a sentence. Number 7 has no source and keeps the
    // scene's text, unlike 102, whose empty source replaces it.
    const Case cases[] = {{1, "3/12"}, {2, "1"}, {3, "You Need 1"}, {4, "4"}, {101, "Alert!"},
                          {102, ""},  // never set: shown empty
                          {1000, "Select it"}, {7, "scene"}};
    std::vector<VoTextUpdater*> made;
    for (const Case& c : cases) made.push_back(TextUpdater(c.number));
    Frame();
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(TextOf(made[i]), cases[i].shown) << cases[i].number;
        EXPECT_EQ(made[i]->fadeFlag, -1);
    }
}

TEST_F(HudUpdatersTest, ATextChangesOnTheNextFrameAndOnlyThen) {
    Monitor::requiredKeys = 1;
    auto* u = TextUpdater(3);
    auto* fixedOnce = TextUpdater(1000);
    Frame();
    EXPECT_EQ(TextOf(u), "You Need 1");
    // The count after the first frame is the baseline, so the test does not depend on how many
    // writes that frame takes.
    const int writes = u->textUpdates;
    Frame(10);
    EXPECT_EQ(u->textUpdates, writes);  // unchanged source: no rewrite
    Monitor::requiredKeys = 2;
    // Setting the static does not touch the text by itself; the updater picks the change up in the
    // next frame.
    EXPECT_EQ(TextOf(u), "You Need 1");
    Frame();
    EXPECT_EQ(TextOf(u), "You Need 2");
    EXPECT_EQ(u->textUpdates, writes + 1);
    // An edit from outside shows whether the updater writes again: if it did, "Select it" would
    // come back.
    fixedOnce->GetNode()->GetComponent<CanvasText>()->text = "edited";
    Frame();
    EXPECT_EQ(TextOf(fixedOnce), "edited");  // 1000 writes once, on the first frame
}

TEST_F(HudUpdatersTest, HealthBarFollowsTheFraction) {
    Node* barNode = CanvasKit::Box(root, "bar", {0, 0}, {400, 20});
    auto* bar = barNode->AddComponent<VoBarUpdater>();
    bar->number = 21;
    Node* other = CanvasKit::Box(root, "other", {0, 50}, {300, 20});
    // Two bars are made to show that health drives number 21 and leaves 22 alone, and that the
    // shared instance is the bar added last.
    other->AddComponent<VoBarUpdater>()->number = 22;
    auto* rt = barNode->GetComponent<RectTransform>();
    Frame();
    EXPECT_EQ(rt->Size(), Vec2(400, 20));  // no level: kept
    EXPECT_EQ(VoBarUpdater::instance.Get(), other->GetComponent<VoBarUpdater>());

    auto* level = Node::Create("player")->AddComponent<GamePlay>();
    Frame();
    EXPECT_EQ(rt->Size(), Vec2(400, 20));
    // The width comes from the size kept in ActualSize, not from the current width: 0.4 gives 160,
    // and 1.0 restores 400 even after 0. Negative fractions are not clamped, so -0.25 gives -100.
    for (float f : {0.4f, 0.0f, -0.25f, 1.0f}) {
        level->healthFraction = f;
        Frame();
        EXPECT_FLOAT_EQ(rt->Size().x, 400 * f) << f;
        EXPECT_FLOAT_EQ(rt->Size().y, 20);
        EXPECT_EQ(other->GetComponent<RectTransform>()->Size(), Vec2(300, 20));
    }
    EXPECT_EQ(bar->ActualSize, Vec2(400, 20));
}

TEST_F(HudUpdatersTest, ScaleEffectPopsAndSettlesBack) {
    auto* u = TextUpdater(2);
    // A starting scale other than 1 tells a return to the node's own scale from a reset to 1.
    u->GetNode()->SetLocalScale({2, 2, 2});
    Frame();
    u->scaleEffect(1.5f);
    Frame(6);  // 0.1 s out, then the way back starts
    Frame(6);
    EXPECT_NEAR(u->GetNode()->LocalScale().x, 2.0f, 1e-4f);
    EXPECT_FALSE(Tween::IsTweening(u->GetNode()));
}

TEST_F(HudUpdatersTest, WobbleSwingsBetweenTwoMirroredScales) {
    Node* n = Node::Create("decor");
    auto* w = n->AddComponent<WobbleEffect>();
    EXPECT_FLOAT_EQ(w->dur, 0.5f);
    EXPECT_FLOAT_EQ(w->wobbleAmount, 0.01f);
    const Vec3 out{-0.01f, 0.01f, -0.01f}, in{0.01f, -0.01f, 0.01f};
    // Thirty frames of 1/60 s make 0.5 s, the length of one swing, so each check falls at an end
    // point. The scales are the node's whole scale, not offsets added to 1.
    for (const Vec3& want : {out, in, out, in}) {
        Frame(30);
        EXPECT_NEAR(glm::distance(n->LocalScale(), want), 0, 1e-5f);
    }
}

TEST_F(HudUpdatersTest, LabelFactoryIsTheInstance) {
    Node* n = Node::Create("factory");
    // The component becomes the instance as it is added, with no frame stepped.
    auto* f = n->AddComponent<VolabelInstantiater>();
    EXPECT_EQ(VolabelInstantiater::instance.Get(), f);
}

}  // namespace
}  // namespace cl::test
