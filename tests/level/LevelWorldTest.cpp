#include "level/LevelData.h"
#include "level/LevelPreview.h"
#include "level/LevelWorld.h"
#include "platform/Log.h"
#include "platform/Engine.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace cl;

namespace {

// A shipped layout, built as a scene of its own the way a level builds it.
class ShippedWorld : public test::EngineFixture {
protected:
    void Load(const std::string& name) {
        auto l = LoadLevelLayout(std::string(COVERLINE_SOURCE_DIR) + "/data/layouts/" + name + ".json");
        ASSERT_TRUE(l);
        layout = *l;
        Scenes::Register("level_test", [this] { world = BuildLevelWorld(layout); });
        engine->Boot(0);
        Frame(2);
    }
    LevelLayout layout;
    LevelWorld world;
};

// Every layout file the game ships.
class EveryLayout : public ShippedWorld, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        ShippedWorld::SetUp();
        Load(GetParam());
    }
};

class StreetWorld : public ShippedWorld {
protected:
    void SetUp() override {
        ShippedWorld::SetUp();
        Load("street");
    }
};

std::vector<std::string> ShippedLayouts() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(std::string(COVERLINE_SOURCE_DIR) + "/data/layouts"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

int CountTagged(Engine& e, const std::string& tag) {
    int n = 0;
    for (Node* node : e.Nodes()) n += node->CompareTag(tag);
    return n;
}

}  // namespace

TEST_P(EveryLayout, EveryPointAndTargetIsThereWithItsTagAndLayer) {
    ASSERT_TRUE(world.root);
    for (auto [target, tag] : {std::pair{world.leftTarget, "leftTarget"}, {world.rightTarget, "rightTarget"}}) {
        ASSERT_TRUE(target) << tag;
        EXPECT_EQ(target->Tag(), tag);
        EXPECT_EQ(target->Name(), tag);
        EXPECT_EQ(target->Layer(), Layers::IgnoreRaycast);
        auto* box = target->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_FALSE(box->Enabled());
    }
    EXPECT_EQ(world.leftTarget->Position(), layout.leftCover);
    EXPECT_EQ(world.rightTarget->Position(), layout.rightCover);
    EXPECT_EQ(world.playerTarget->Position(), layout.playerTarget);
    EXPECT_EQ(world.playerTarget->Name(), "playerTarget");

    const std::pair<const std::vector<Ref<Node>>*, const std::vector<Vec3>*> lists[] = {
        {&world.groundCoverPoints, &layout.groundCoverPoints}, {&world.topCoverPoints, &layout.topCoverPoints},
        {&world.hoverPoints, &layout.hoverPoints},             {&world.spawnPoints, &layout.spawnPoints},
        {&world.flyingSpawnPoints, &layout.flyingSpawnPoints}};
    for (auto [nodes, points] : lists) {
        ASSERT_EQ(nodes->size(), points->size());
        for (size_t i = 0; i < nodes->size(); ++i) {
            EXPECT_EQ((*nodes)[i]->Tag(), "empty");
            EXPECT_EQ((*nodes)[i]->Position(), (*points)[i]);
            EXPECT_EQ((*nodes)[i]->GetComponent<BoxCollider>(), nullptr);
        }
    }
    ASSERT_EQ(world.coverBlocks.size(), layout.coverBlocks.size());
    for (auto& b : world.coverBlocks) {
        auto* box = b->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
    }
    // Enemy cover must not read as a plain prop, or its own health would never be reached.
    ASSERT_EQ(world.enemyCovers.size(), layout.enemyCovers.size());
    for (auto& c : world.enemyCovers) EXPECT_NE(c->Tag(), "hitable");

    ASSERT_EQ(world.drums.size(), layout.drums.size());
    for (auto& d : world.drums) {
        EXPECT_EQ(d->Tag(), "drum");
        Node* zone = d->Children().front();
        EXPECT_EQ(zone->Name(), "blastZone");
        EXPECT_EQ(zone->Layer(), Layers::IgnoreRaycast);
        auto* s = zone->GetComponent<SphereCollider>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isTrigger);
    }
    EXPECT_EQ(static_cast<int>(world.streetLights.size()), CountTagged(*engine, "streetLight"));
    EXPECT_FALSE(world.lamps.empty());
    EXPECT_LE(world.lamps.size(), 3u);
    EXPECT_EQ(world.sun->GetComponent<Light>()->type, Light::Type::Directional);
    std::map<std::string, int> tags;
    for (auto* list : {&layout.walls, &layout.props})
        for (auto& p : *list) ++tags[p.tag];
    for (auto& [tag, n] : tags)
        if (tag != "hitable") { EXPECT_EQ(CountTagged(*engine, tag), n + (tag == "land" ? 1 + (layout.walkSize.x > 0) : 0)) << tag; }
}

// What a shot from the player's side meets: the surface tags the hit
// resolution tests, never a cover target or a blast zone, and nothing in the sky.
TEST_F(StreetWorld, ShotsMeetTheTaggedSurfaceAndPassTriggers) {
    const Vec3 eye = layout.leftCover + Vec3(0, 1.4f, 0);
    auto at = [&](Vec3 target) { return math::Normalize(target - eye); };
    struct Case {
        const char* what;
        Vec3 from, dir;
        const char* tag;  // nullptr: no hit within 600
    };
    const Vec3 drum = layout.drums[0].position;
    const Case cases[] = {
        {"the road", eye, at({0, 0, 6}), "land"},
        {"a building front", eye, at({0, 7, 58}), "building"},
        {"a building side", eye, at({-9, 5, 20}), "building"},
        {"the sky", eye, math::Normalize(Vec3(0, 1, 0.3f)), nullptr},
        {"a street light pole", eye, at({-6.4f, 2, 24}), "streetLight"},
        {"a drum", eye, at(drum + Vec3(0, 0.5f, 0)), "drum"},
        // Just over the barrel, inside its blast zone: the zone lets the shot by.
        {"over a drum", eye, at(drum + Vec3(0, 1.6f, 0)), nullptr},
        {"the container", eye, at({-4.8f, 1.5f, 33.5f}), "iron"},
        {"the wall behind", eye, Vec3(0, -0.2f, -1), "blocker"},
        // From behind, through the left cover target's box.
        {"across the cover target", layout.leftCover + Vec3(0, 1, -1.5f), Vec3(0, -0.05f, 1), "hitable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = Physics::Raycast(c.from, c.dir, hit, 600.0f);
        if (!c.tag) {
            if (got) {
                EXPECT_NE(hit.node->Tag(), "drum");
                EXPECT_NE(hit.node->Layer(), Layers::IgnoreRaycast);
            }
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.node->Tag(), c.tag) << hit.node->Name();
    }
}

// A soldier standing up behind any ground cover point can be shot from
// either cover, and a sniper on a roof too: nothing of the street stands in
// the line of fire (the soldier's own cover is lower than his chest).
TEST_P(EveryLayout, EveryCoverPointIsInTheLineOfFire) {
    auto clear = [](Vec3 from, Vec3 to) -> ::testing::AssertionResult {
        RaycastHit hit;
        const Vec3 d = to - from;
        if (!Physics::Raycast(from, math::Normalize(d), hit, math::Length(d))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "blocked by " << hit.node->Name() << " at " << hit.point.x << ", "
                                             << hit.point.y << ", " << hit.point.z;
    };
    for (Vec3 cover : {layout.leftCover, layout.rightCover}) {
        const Vec3 eye = cover + Vec3(0, 1.5f, 0);
        for (size_t i = 0; i < layout.groundCoverPoints.size(); ++i)
            EXPECT_TRUE(clear(eye, layout.groundCoverPoints[i] + Vec3(0, 1.3f, 0))) << "ground point " << i;
        for (size_t i = 0; i < layout.topCoverPoints.size(); ++i)
            EXPECT_TRUE(clear(eye, layout.topCoverPoints[i] + Vec3(0, 1.4f, 0))) << "top point " << i;
        for (size_t i = 0; i < layout.hoverPoints.size(); ++i)
            EXPECT_TRUE(clear(eye, layout.hoverPoints[i])) << "hover point " << i;
    }
}

// The player runs between the covers and every soldier can reach every
// ground cover point from every spawn point.
TEST_P(EveryLayout, AgentsWalkBetweenCoversAndFromSpawnsToCover) {
    EXPECT_TRUE(engine->Module<NavWorld>().HasMesh());
    EXPECT_FLOAT_EQ(NavSettings::ForScene("level_test").agentRadius, LevelNavSettings().agentRadius);

    Node* p = Node::Create("runner");
    p->SetPosition(layout.leftCover);
    auto* agent = p->AddComponent<NavAgent>();
    agent->radius = 0.4f;
    agent->acceleration = 30;
    Frame(1);
    ASSERT_TRUE(agent->SetDestination(layout.rightCover));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    Frame(240);
    EXPECT_LT(math::Distance(p->Position() * Vec3(1, 0, 1), layout.rightCover * Vec3(1, 0, 1)), 0.3f);

    for (size_t s = 0; s < layout.spawnPoints.size(); ++s) {
        Node* n = Node::Create("soldier" + std::to_string(s));
        n->SetPosition(layout.spawnPoints[s]);
        auto* a = n->AddComponent<NavAgent>();
        a->radius = 0.4f;
        Frame(1);
        for (size_t c = 0; c < layout.groundCoverPoints.size(); ++c) {
            SCOPED_TRACE("spawn " + std::to_string(s) + " to cover " + std::to_string(c));
            ASSERT_TRUE(a->SetDestination(layout.groundCoverPoints[c]));
            EXPECT_EQ(a->PathStatus(), NavPathStatus::Complete);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLayout, ::testing::ValuesIn(ShippedLayouts()),
                         [](const auto& info) { return info.param; });

// Houses along the walk area's edge stay out of the mesh build; what stands
// in the street is an obstacle in it.
TEST_F(StreetWorld, OnlyTheWalkAreaGoesIntoTheMesh) {
    for (Node* n : engine->Nodes()) {
        auto* m = n->GetComponent<NavMeshModifier>();
        const bool ignored = m && m->ignoreFromBuild;
        if (n->CompareTag("building")) { EXPECT_TRUE(ignored) << n->Name(); }
        if (n->Name().rfind("container", 0) == 0 || n->Name().rfind("car", 0) == 0 || n->CompareTag("drum")) {
            EXPECT_FALSE(ignored) << n->Name();
        }
    }
    // Straight through the container is not a way: the path goes round it.
    Node* probe = Node::Create("probe");
    probe->SetPosition({-4.8f, 0, 31});
    auto* a = probe->AddComponent<NavAgent>();
    a->radius = 0.4f;
    Frame(1);
    ASSERT_TRUE(a->SetDestination({-4.8f, 0, 42}));
    EXPECT_GT(a->RemainingDistance(), 11.5f);
}

// The preview scene through the engine: the street with its figures, and
// with no data folder to read, one line and an empty scene instead of a crash.
TEST(LevelPreview, ShowsTheStreetOrSaysWhyNot) {
    for (bool dataThere : {true, false}) {
        SCOPED_TRACE(dataThere ? "with data" : "without data");
        const std::string empty = test::MakeTempDir();
        if (!dataThere) setenv("COVERLINE_GAME_DATA", empty.c_str(), 1);
        Scenes::Clear();
        RegisterLevelPreviewScene();
        {
            LogCapture log;
            Engine engine;
            engine.Boot(Scenes::IndexOf("LevelPreview"));
            for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
            int worlds = 0, cameras = 0;
            for (Node* n : engine.Nodes()) {
                worlds += n->Name() == "LevelWorld";
                cameras += n->CompareTag("MainCamera");
            }
            EXPECT_EQ(worlds, dataThere ? 1 : 0);
            EXPECT_EQ(cameras, dataThere ? 1 : 0);
            EXPECT_EQ(log.Contains("LevelPreview: no layout to show"), !dataThere);
        }
        unsetenv("COVERLINE_GAME_DATA");
        Scenes::Clear();
        test::RemoveTree(empty);
    }
}

// The least a layout may hold: no lights, drums, walls or walk area. The
// world still stands, with a mesh over the whole ground and no lamps.
TEST(LevelWorldBare, BuildsFromTheSmallestLayout) {
    const std::string dir = test::MakeTempDir();
    const std::string path = dir + "/bare.json";
    std::ofstream(path) << R"({"name": "bare", "leftCover": [-2, 0, 0], "rightCover": [2, 0, 0],
        "playerTarget": [0, 1, 10],
        "groundCoverPoints": [[0, 0, 8], [3, 0, 9]], "spawnPoints": [[0, 0, 20]]})";
    auto layout = LoadLevelLayout(path);
    test::RemoveTree(dir);
    ASSERT_TRUE(layout);
    Scenes::Clear();
    LevelWorld w;
    Scenes::Register("level_bare", [&] { w = BuildLevelWorld(*layout); });
    {
        Engine engine;
        engine.Boot(0);
        engine.Step(1.0 / 60);
        ASSERT_TRUE(w.root);
        EXPECT_TRUE(w.lamps.empty());
        EXPECT_TRUE(w.drums.empty());
        EXPECT_EQ(w.groundCoverPoints.size(), 2u);
        EXPECT_TRUE(engine.Module<NavWorld>().HasMesh());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(20, 5, 20), Vec3(0, -1, 0), hit, 600.0f));
        EXPECT_EQ(hit.node->Tag(), "land");
    }
    Scenes::Clear();
}
