/*
 * Checks when a scene load takes effect, what outlives it, and what a load of an unknown scene
 * does. SetUp registers two scenes whose builders count their runs in a shared counter; build
 * indexes follow that order, Boot 0 and Menu 1. Each test boots scene 0, asks for a load and steps
 * a frame to let it happen.
 */
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/TestEngine.h"

namespace cl::test {
namespace {

int built = 0;

// The first copy to wake marks its node to outlive scene loads. A later copy destroys its own node
// at once, inside Awake.
class Keeper : public Behaviour {
public:
    // Shared by all tests, so SetUp clears it; a pointer left from an earlier test would make the
    // first new copy destroy itself.
    static inline Keeper* first = nullptr;
    static inline int destroyed = 0;
    void Awake() override {
        if (first && first != this) { DestroyImmediate(GetNode()); return; }
        first = this;
        N().DontDestroyOnLoad();
    }
    void OnDestroy() override { ++destroyed; }
};

class Loader : public Behaviour {
public:
    std::string target;
    bool afterLoadRan = false;
    void Update() override {
        if (!target.empty()) {
            SceneManager::LoadScene(target);
            afterLoadRan = true;  // a load takes effect after the frame, so code after it still runs
            target.clear();
        }
    }
};

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Keeper::first = nullptr;
        Keeper::destroyed = 0;
        built = 0;
        Scenes::Register("Boot", [] {
            ++built;
            Node::Create("hub")->AddComponent<Keeper>();
            Node::Create("loader")->AddComponent<Loader>();
        });
        Scenes::Register("Menu", [] {
            ++built;
            Node::Create("menuThing");
            Node::Create("hub")->AddComponent<Keeper>();  // a second copy arriving with the scene
        });
    }
};

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
    engine->Boot(0);
    EXPECT_EQ(engine->ActiveSceneName(), "Boot");
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
    // A Ref turns false once its node is destroyed, so it can still be asked after the load.
    Ref<Node> hub = engine->Find("hub");
    Ref<Node> loaderNode = engine->Find("loader");
    auto* loader = loaderNode->GetComponent<Loader>();
    loader->target = "Menu";
    Frame();
    EXPECT_TRUE(loader == nullptr || !loaderNode);  // gone with the old scene
    EXPECT_EQ(engine->ActiveSceneName(), "Menu");
    EXPECT_EQ(engine->ActiveSceneIndex(), 1);
    EXPECT_TRUE(hub);                                // survived
    EXPECT_FALSE(loaderNode);
    EXPECT_NE(engine->Find("menuThing"), nullptr);
    // The copy that came with the new scene removed itself; one hub remains.
    int hubs = 0;
    for (Node* n : engine->Nodes()) hubs += n->Name() == "hub";
    EXPECT_EQ(hubs, 1);
    // The one destroyed is the copy from Menu; the survivor's OnDestroy has not run.
    EXPECT_EQ(Keeper::destroyed, 1);
}

TEST_F(SceneTest, LoadByIndexReloadsAndUnknownScenesAreLogged) {
    engine->Boot(0);
    LogCapture cap;
    SceneManager::LoadScene(0);
    EXPECT_TRUE(engine->LoadPending());
    Frame();
    // One build from Boot and one from the reload of the same scene.
    EXPECT_EQ(built, 2);
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    Frame();
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(cap.Contains("Scene \"Nowhere\" is not in the build; load ignored"));
    EXPECT_TRUE(cap.Contains("Scene with build index 7 is not in the build; load ignored"));
}

}  // namespace
}  // namespace cl::test
