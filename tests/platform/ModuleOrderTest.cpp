// The engine's modules: made with the engine, in one order that a headless
// run and a windowed run share and that using them in any order leaves alone.
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/window/WindowFrontend.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

namespace cl::test {
namespace {

const std::vector<std::string> kOrder{"canvas", "overlay", "physics", "navigation", "animation", "audio", "adverts"};

// Joins every module the way a level does, last module first, and runs a
// second of frames.
std::vector<std::string> UseEveryModuleBackwards(Engine& e) {
    Node* speaker = Node::Create("speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>("tone", 8000, std::vector<float>(8000, 0.1f));
    source->Play();
    Node::Create("runner")->AddComponent<Animator>();
    Node::Create("walker")->AddComponent<NavAgent>();
    Node* ground = Node::Create("ground");
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    Node::Create("menu")->AddComponent<Canvas>();
    for (int i = 0; i < 60; ++i) e.Step(1.0 / 60.0);
    return e.ModuleNames();
}

TEST(ModuleOrder, EveryEngineStartsWithAllModulesInOrder) {
    Engine e;
    EXPECT_EQ(e.ModuleNames(), kOrder);
    // Nothing needs to be asked for first: physics and navigation are there
    // before any collider or agent.
    EXPECT_NE(e.FindModule<PhysicsWorld>(), nullptr);
    EXPECT_NE(e.FindModule<NavWorld>(), nullptr);
    EXPECT_EQ(UseEveryModuleBackwards(e), kOrder);
}

TEST(ModuleOrder, AModuleThatWasNeverInstalledIsAnError) {
    struct Stray : EngineModule {};
    Engine e;
    EXPECT_THROW(e.Module<Stray>(), std::logic_error);
    EXPECT_EQ(e.FindModule<Stray>(), nullptr);
}

TEST(ModuleOrder, AWindowedRunStepsModulesInTheHeadlessOrder) {
    std::vector<std::string> headless;
    {
        Engine e;
        headless = UseEveryModuleBackwards(e);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened: " << SDL_GetError();
    std::vector<std::string> windowed;
    {
        Engine e;
        WindowFrontend front;
        ASSERT_TRUE(front.Open(320, 240, false));
        front.Attach(e);  // the sound device and the render hook
        EXPECT_EQ(e.ModuleNames(), kOrder) << "attaching adds nothing";
        windowed = UseEveryModuleBackwards(e);
        front.Close();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(windowed, headless);
    EXPECT_EQ(windowed, kOrder);
}

}  // namespace
}  // namespace cl::test
