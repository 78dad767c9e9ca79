/*
 * Checks when and in what order the engine calls a behaviour's callbacks, by having a probe
 * component write every call it gets into a log that the tests compare with an expected sequence.
 * Probes reach that log through one file-level pointer, which the fixture aims at its own log
 * before a test body runs. A test builds nodes, advances the engine with Frame and often clears
 * the log between phases, so that an exact match covers one phase only. The last two tests use no
 * probe and check node lookup and layer names.
 */
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "support/TestEngine.h"

#include <stdexcept>

namespace cl::test {
namespace {

// AddComponent gives a probe no way to be handed a log, so it finds one here. SetUp points this at
// the current test's own log each time.
CallLog* calls = nullptr;

class Probe : public Behaviour {
public:
    // Outside a batch, Awake and OnEnable run inside AddComponent on an active node, before the
    // caller can set a tag, so their entries read "p:".
    std::string tag = "p";
    void Awake() override { calls->Add(tag + ":Awake"); }
    void OnEnable() override { calls->Add(tag + ":OnEnable"); }
    void Start() override { calls->Add(tag + ":Start"); }
    // The entry is written before the hook runs, so an Update that throws or destroys its own node
    // is still counted.
    void Update() override { calls->Add(tag + ":Update"); if (onUpdate) onUpdate(*this); }
    void LateUpdate() override { calls->Add(tag + ":LateUpdate"); }
    void FixedUpdate() override { calls->Add(tag + ":FixedUpdate"); }
    void OnDisable() override { calls->Add(tag + ":OnDisable"); }
    void OnDestroy() override { calls->Add(tag + ":OnDestroy"); }
    std::function<void(Probe&)> onUpdate;
};

// On return the log already holds "p:Awake p:OnEnable", so tests that use this and match the whole
// log clear it first.
Probe* MakeProbe(const std::string& tag, Node* parent = nullptr) {
    Node* n = Node::Create(tag, parent);
    auto* p = n->AddComponent<Probe>();
    p->tag = tag;  // set after Awake: the tag only labels later calls
    return p;
}

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls = &log;
    }
    CallLog log;
};

TEST_F(LifecycleTest, CreationEnablesAtOnceAndStartPrecedesFirstUpdate) {
    Node* n = Node::Create("a");
    auto* p = n->AddComponent<Probe>();
    EXPECT_EQ(log.Joined(), "p:Awake p:OnEnable");
    p->tag = "a";
    Frame();
    EXPECT_EQ(log.Joined(), "p:Awake p:OnEnable a:Start a:Update a:LateUpdate");
}

TEST_F(LifecycleTest, BatchDefersAwakeUntilFieldsAreSet) {
    engine->BeginBatch();
    Node* n = Node::Create("a");
    auto* p = n->AddComponent<Probe>();
    p->tag = "set";
    EXPECT_TRUE(log.calls.empty());
    // While the batch is open AddComponent returns a component that has not woken; the wake calls
    // run inside EndBatch, without waiting for a frame.
    engine->EndBatch();
    EXPECT_EQ(log.Joined(), "set:Awake set:OnEnable");
}

TEST_F(LifecycleTest, BehaviourCreatedDuringUpdateStartsNextFrame) {
    auto* a = MakeProbe("a");
    a->onUpdate = [](Probe& self) {
        // Limited to the first frame, since another child made in the second would add its wake
        // calls to the sequence matched below.
        if (Time::frameCount == 0) MakeProbe("b", self.GetNode());
    };
    Frame();
    // b woke at once but does not run Update in the frame that made it.
    EXPECT_EQ(log.Count("b:Update"), 0);
    EXPECT_EQ(log.Count("b:Start"), 0);
    log.calls.clear();
    Frame();
    // The second frame brings game time to 2/60 = 0.033 s, past the first 0.02 s step, so fixed
    // calls appear here that this test is not about.
    std::erase_if(log.calls, [](const std::string& c) { return c.ends_with("FixedUpdate"); });
    // Each phase goes through all behaviours before the next begins: Start, then both Updates,
    // then both LateUpdates.
    EXPECT_EQ(log.Joined(), "b:Start a:Update b:Update a:LateUpdate b:LateUpdate");
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToEndOfFrame) {
    auto* a = MakeProbe("a");
    auto* b = MakeProbe("b");
    Ref<Probe> bRef = b;
    Ref<Node> bNode = b->GetNode();
    // The hook runs again in the second frame, when b's node is gone; the handle then tests false
    // and nothing is destroyed twice.
    a->onUpdate = [bNode](Probe&) { if (bNode) Destroy(bNode.Get()); };
    Frame();
    // b still updates in this frame; it goes at the end of it.
    EXPECT_EQ(log.Count("b:Update"), 1);
    EXPECT_EQ(log.Count("b:LateUpdate"), 1);
    EXPECT_EQ(log.Count("b:OnDisable"), 1);
    EXPECT_EQ(log.Count("b:OnDestroy"), 1);
    EXPECT_FALSE(bRef);
    log.calls.clear();
    Frame();
    EXPECT_EQ(log.Count("b:Update"), 0);
}

TEST_F(LifecycleTest, DestroyImmediateInsideUpdateSkipsLaterCallsSafely) {
    auto* a = MakeProbe("a");
    auto* b = MakeProbe("b");
    Ref<Node> bNode = b->GetNode();
    // The raw pointer is used in one frame only, because the hook is replaced before the next.
    a->onUpdate = [b](Probe&) { DestroyImmediate(b->GetNode()); };
    Frame();
    EXPECT_FALSE(bNode);
    EXPECT_EQ(log.Count("b:Update"), 0);
    EXPECT_EQ(log.Count("b:OnDestroy"), 1);
    // A behaviour destroying its own node from Update is safe too.
    a->onUpdate = [](Probe& self) { DestroyImmediate(self.GetNode()); };
    Frame();
    EXPECT_EQ(log.Count("a:OnDestroy"), 1);
    // Both nodes are gone by now; a stale entry in the update list would be called in this frame.
    Frame();
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationEnables) {
    auto* parent = MakeProbe("parent");
    auto* child = MakeProbe("child", parent->GetNode());
    Frame();
    log.calls.clear();
    parent->GetNode()->SetActive(false);
    EXPECT_EQ(log.Joined(), "parent:OnDisable child:OnDisable");
    EXPECT_FALSE(child->GetNode()->ActiveInHierarchy());
    // The child's own flag stays true while the parent is off, which is why activating the parent
    // alone brings the child back.
    EXPECT_TRUE(child->GetNode()->ActiveSelf());
    Frame();
    EXPECT_EQ(log.Count("child:Update"), 0);
    log.calls.clear();
    parent->GetNode()->SetActive(true);
    EXPECT_EQ(log.Joined(), "parent:OnEnable child:OnEnable");
}

TEST_F(LifecycleTest, NodeCreatedInactiveWakesOnFirstActivation) {
    Node* n = Node::Create("n");
    n->SetActive(false);
    auto* p = n->AddComponent<Probe>();
    p->tag = "late";
    EXPECT_TRUE(log.calls.empty());
    Frame();
    EXPECT_TRUE(log.calls.empty());
    n->SetActive(true);
    EXPECT_EQ(log.Joined(), "late:Awake late:OnEnable");
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoCallsButStillStartsWhenEnabled) {
    auto* p = MakeProbe("p");
    // Awake and OnEnable have run by now but Start has not, so disabling here must postpone Start,
    // not drop it.
    p->SetEnabled(false);
    Frame();
    EXPECT_EQ(log.Count("p:Start"), 0);
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(log.Count("p:Start"), 1);
    EXPECT_EQ(log.Count("p:Update"), 1);
}

TEST_F(LifecycleTest, FixedUpdateRunsOnTheFixedStepOfGameTime) {
    MakeProbe("p");
    Frame(60);  // one second of game time: 50 steps of 0.02 s
    // The first frame leaves 0.0167 s, short of a step; the second reaches 0.0333 s and runs one.
    // Over 60 frames that gives 1 / 0.02 = 50.
    EXPECT_EQ(log.Count("p:FixedUpdate"), 49 + 1);
    log.calls.clear();
    Time::timeScale = 0;
    Frame(60);
    EXPECT_EQ(log.Count("p:FixedUpdate"), 0);
    EXPECT_EQ(log.Count("p:Update"), 60);
}

TEST_F(LifecycleTest, ThrowingBehaviourIsLoggedAndDisabled) {
    LogCapture cap;
    auto* bad = MakeProbe("bad");
    bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    auto* good = MakeProbe("good");
    Frame(3);
    EXPECT_FALSE(bad->Enabled());
    // It ran in the first frame, threw, and was left out of the other two; the probe made after it
    // still gets all three.
    EXPECT_EQ(log.Count("bad:Update"), 1);
    EXPECT_EQ(log.Count("good:Update"), 3);
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_NE(cap.Lines()[0].find("Probe.Update"), std::string::npos);
    EXPECT_NE(cap.Lines()[0].find("\"bad\""), std::string::npos);
    EXPECT_NE(cap.Lines()[0].find("boom"), std::string::npos);
    (void)good;
}

TEST_F(LifecycleTest, HandlesReportDestroyedComponentsAndNodes) {
    auto* p = MakeProbe("p");
    Ref<Probe> ref = p;
    Ref<Node> node = p->GetNode();
    Ref<Behaviour> asBase = ref;
    EXPECT_TRUE(ref && node && asBase);
    DestroyImmediate(p);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(node);
    EXPECT_EQ(node->GetComponent<Probe>(), nullptr);
    Destroy(node.Get(), 0.5f);
    // At 1/60 s a frame, 29 frames are 0.483 s and 31 are 0.517 s. The 30th, where rounding could
    // decide, is not checked.
    Frame(29);
    EXPECT_TRUE(node);
    Frame(2);
    EXPECT_FALSE(node);
}

TEST_F(LifecycleTest, TemplatesWakeTheWholeCopyOnceBuilt) {
    Template t("crate", [] {
        Node* root = Node::Create("crate");
        root->SetLocalEulerAngles({0, 90, 0});
        auto* p = root->AddComponent<Probe>();
        p->tag = "crate";
        Node* lid = Node::Create("lid", root);
        lid->AddComponent<Probe>()->tag = "lid";
        return root;
    });
    Node* a = t.Instantiate({1, 2, 3});
    // The builder sets each tag after AddComponent, yet Awake already shows it, so waking waits
    // until the builder is done. Parents wake before children.
    EXPECT_EQ(log.Joined(), "crate:Awake crate:OnEnable lid:Awake lid:OnEnable");
    EXPECT_EQ(a->Position(), Vec3(1, 2, 3));
    EXPECT_NEAR(a->LocalEulerAngles().y, 90.0f, 1e-3f);  // keeps its own rotation
    // A rotation passed in replaces the 90 degrees the builder set.
    Node* b = t.Instantiate({0, 0, 0}, math::FromEuler({0, 0, 0}));
    EXPECT_NEAR(b->LocalEulerAngles().y, 0.0f, 1e-3f);
    EXPECT_NE(a, b);
    EXPECT_NE(a->Find("lid"), nullptr);
    Ref<Node> aRef = a;
    Destroy(a, 1.0f);
    Frame(61);
    EXPECT_FALSE(aRef);
}

TEST_F(LifecycleTest, FindByNamePathAndTag) {
    Node* root = Node::Create("root");
    Node* arm = Node::Create("arm", root);
    Node* hand = Node::Create("hand", arm);
    hand->SetTag("head");
    EXPECT_EQ(root->Find("arm/hand"), hand);
    // Find follows a path from the direct children, so a grandchild needs its full path or
    // FindDeep.
    EXPECT_EQ(root->Find("hand"), nullptr);
    EXPECT_EQ(root->FindDeep("hand"), hand);
    EXPECT_EQ(engine->Find("hand"), hand);
    EXPECT_EQ(engine->FindWithTag("head"), hand);
    arm->SetActive(false);
    EXPECT_EQ(engine->Find("hand"), nullptr);  // only active nodes are found globally
    EXPECT_EQ(root->Find("arm/hand"), hand);   // paths see inactive ones
}

TEST_F(LifecycleTest, LayersByName) {
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), Layers::IgnoreRaycast);
    EXPECT_EQ(Layers::DefaultRaycastMask & (1u << Layers::IgnoreRaycast), 0u);
    EXPECT_NE(Layers::DefaultRaycastMask & (1u << Layers::Default), 0u);
    EXPECT_EQ(Layers::NameToLayer("nope"), -1);
}

}  // namespace
}  // namespace cl::test
