// The kit behind the game's shared statics: the one live instance, the
// registration check, and event subscriptions that end with their behaviour.
#include "game/Game.h"
#include "hub/GameEvent.h"
#include "platform/Instance.h"
#include "platform/StaticState.h"
#include "support/TestEngine.h"

namespace cl::test {
namespace {

struct Lone : Behaviour {
    static Instance<Lone> instance;
    static int extra;
    void Awake() override { instance = this; }
    void OnDestroy() override { instance.Release(this); }
};
Instance<Lone> Lone::instance{"StaticsKitLone"};
int Lone::extra = 0;
// Registered as the program starts, as every class of the test binary must be.
const bool kLoneRegistered =
    (Lone::instance.Register([](Json& j) { j["extra"] = Lone::extra; }, [] { Lone::extra = 0; }), true);

using StaticsKitTest = EngineFixture;

TEST_F(StaticsKitTest, InstanceFollowsItsObjectDumpsAndResets) {
    Node* a = Node::Create("a");
    Lone* first = a->AddComponent<Lone>();
    EXPECT_EQ(Lone::instance.Get(), first);
    Lone::extra = 7;
    EXPECT_EQ(StaticState::DumpAll()["StaticsKitLone"], (Json{{"instance", true}, {"extra", 7}}));

    // A second object that takes over, then goes: releasing it clears only its own record.
    Node* b = Node::Create("b");
    Lone* second = b->AddComponent<Lone>();
    EXPECT_EQ(Lone::instance.Get(), second);
    first->instance.Release(first);
    EXPECT_EQ(Lone::instance.Get(), second);
    Destroy(b);
    EXPECT_EQ(Lone::instance.Get(), second);  // until the end of the frame
    Frame();
    EXPECT_FALSE(Lone::instance);

    Lone::instance = first;
    StaticState::ResetAll();
    EXPECT_FALSE(Lone::instance);
    EXPECT_EQ(Lone::extra, 0);
}

TEST_F(StaticsKitTest, TheGameRegistersEveryClassThatDeclaresStatics) {
    Scenes::Clear();
    RegisterGame();  // stops a checking build when a class was forgotten
    EXPECT_EQ(StaticState::Unregistered(), std::vector<std::string>{});
}

TEST_F(StaticsKitTest, AForgottenRegistrationStopsACheckingBuild) {
#ifdef COVERLINE_STRICT
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            StaticState::Declare("ForgottenClass");
            StaticState::RequireAllRegistered();
        },
        "statics never registered: .*ForgottenClass");
#else
    GTEST_SKIP() << "checking build only";
#endif
}

TEST_F(StaticsKitTest, ABehavioursSubscriptionEndsWhenItIsDestroyed) {
    GameEvent event;
    std::string calls;
    Node* n = Node::Create("listener");
    Lone* listener = n->AddComponent<Lone>();
    int plain = 0;
    event.Join(listener, "hear", [&] { calls += "b"; });
    event.Join(&plain, "hear", [&] { calls += "p"; });
    event.Raise();
    EXPECT_EQ(calls, "bp");
    EXPECT_TRUE(event.Has(listener, "hear"));

    DestroyImmediate(n);
    event.Raise();
    EXPECT_EQ(calls, "bpp");
    EXPECT_EQ(event.Count(), 1u);
    EXPECT_FALSE(event.Has(listener, "hear"));

    // One subscriber destroying another during a raise: the destroyed one is not called.
    Node* m = Node::Create("victim");
    Lone* victim = m->AddComponent<Lone>();
    GameEvent second;
    second.Join(&plain, "kill", [&] { DestroyImmediate(m); });
    second.Join(victim, "hear", [&] { calls += "v"; });
    second.Raise();
    EXPECT_EQ(calls, "bpp");
}

}  // namespace
}  // namespace cl::test
