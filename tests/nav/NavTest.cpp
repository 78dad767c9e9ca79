/*
 * Checks mesh building, path queries and agent movement by running a real Engine on small scenes
 * made of box colliders. A test places its geometry, gets a mesh from an explicit Build, a frame
 * or a scene load, then steps frames and reads back node positions and the agent's own report of
 * its path. The node helpers take no engine argument, so they are called once an Engine exists.
 * Time scale, the scene list and the per-scene settings are static, so the tests that change them
 * also put them back.
 */
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace cl;

namespace {

// The position is the centre of the box and the size goes to the collider, not to the node's
// scale. A ground at y = -0.5 with height 1 therefore has its top at y = 0. With no RigidBody
// added, the box counts as static geometry for the mesh.
Node* Box(const std::string& name, Vec3 pos, Vec3 size) {
    Node* n = Node::Create(name);
    n->SetPosition(pos);
    n->AddComponent<BoxCollider>()->size = size;
    return n;
}

// A 40 x 40 ground (top at y = 0) with a wall across x = 0 from z = -10 to 8:
// the way round its +z end is the shorter.
void GroundAndWall() {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    // Centre z = -1 with half the length, 9, on each side gives the ends -10 and 8. The wall fills
    // x from -0.5 to 0.5, which the distance checks below build on.
    Box("wall", {0, 1, -1}, {1, 2, 18});
}

// The high acceleration and turn rate keep start-up short: 3.5 m/s is reached in about 0.18 s and
// a quarter turn takes 0.125 s. Travel times can then be estimated as distance over speed.
NavAgent* MakeAgent(Vec3 at, float speed = 3.5f) {
    Node* n = Node::Create("agent");
    n->SetPosition(at);
    auto* a = n->AddComponent<NavAgent>();
    a->speed = speed;
    a->acceleration = 20;
    a->angularSpeed = 720;
    return a;
}

// A frame advances the engine by 1/60 s, so 60 * 3 frames are three simulated seconds, however
// fast they really run.
void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(1.0 / 60);
}

}  // namespace

TEST(Navigation, BuildsAMeshFromStaticGeometry) {
    Engine e;
    GroundAndWall();
    auto& nav = e.Module<NavWorld>();
    ASSERT_TRUE(nav.Build(NavSettings{}));
    auto s = nav.GetStats();
    EXPECT_GT(s.polygons, 2);
    EXPECT_NEAR(s.boundsMin.x, -20, 0.5f);
    EXPECT_NEAR(s.boundsMax.x, 20, 0.5f);
    Vec3 p;
    ASSERT_TRUE(nav.SamplePosition({5, 0.3f, 5}, 1, p));
    EXPECT_NEAR(p.y, 0, 0.2f);
    // From the wall's centre line the nearest walkable floor is 1 m away, 0.5 for half the wall
    // and 0.5 for the agent radius, which is beyond the 0.5 search distance.
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.5f, p)) << "the wall's foot is not walkable";
    EXPECT_FALSE(nav.SamplePosition({0, 30, 0}, 2, p));
    std::vector<Vec3> corners;
    EXPECT_EQ(nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, corners), NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u) << "around the wall";
    // Corner 0 is the start, so corner 1 is the first turn. It has to lie past the wall's end at z
    // = 8.
    EXPECT_GT(corners[1].z, 8.0f);
}

TEST(Navigation, RigidBodiesTriggersAndIgnoredNodesAreLeftOut) {
    Engine e;
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Node* crate = Box("crate", {3, 1, 0}, {2, 2, 2});
    // Kinematic bodies count as rigid bodies too: not being moved by physics does not make the
    // crate part of the static geometry.
    crate->AddComponent<RigidBody>()->isKinematic = true;
    Box("zone", {-3, 1, 0}, {2, 2, 2})->GetComponent<BoxCollider>()->isTrigger = true;
    Box("prop", {0, 1, 5}, {2, 2, 2})->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    auto& nav = e.Module<NavWorld>();
    ASSERT_TRUE(nav.Build(NavSettings{}));
    Vec3 p;
    // The samples sit under the centres of the three 2 m boxes. Had a box been built into the
    // mesh, the nearest floor would be at least 1 m off and a 0.3 m search would miss it.
    EXPECT_TRUE(nav.SamplePosition({3, 0, 0}, 0.3f, p));
    EXPECT_TRUE(nav.SamplePosition({-3, 0, 0}, 0.3f, p));
    EXPECT_TRUE(nav.SamplePosition({0, 0, 5}, 0.3f, p));
}

TEST(Navigation, AnAgentWalksAroundAnObstacleAndReportsItsRemainingDistance) {
    Engine e;
    GroundAndWall();
    NavAgent* a = MakeAgent({-10, 0, 0});
    ASSERT_TRUE(e.Module<NavWorld>().Build(NavSettings{}));
    ASSERT_TRUE(a->IsOnNavMesh());
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    EXPECT_TRUE(a->HasPath());
    EXPECT_FALSE(a->PathPending());
    EXPECT_EQ(a->PathStatus(), NavPathStatus::Complete);
    // Around the end of the wall: at least 2 * sqrt(10^2 + 8.5^2).
    const float start = a->RemainingDistance();
    // 8.5 is the wall's end at 8 plus the agent radius of 0.5. The bound comes to 26.25 - 0.5 =
    // 25.75, well above the 20 m of a straight line through the wall.
    EXPECT_GT(start, 2 * std::sqrt(100.0f + 8.5f * 8.5f) - 0.5f);
    EXPECT_LT(start, 30.0f);
    float last = start;
    int frames = 0;
    bool crossedWall = false;
    // HasPath is part of the arrival test because the remaining distance is also 0 when there is
    // no path. A lost path would otherwise pass for an arrival. The frame limit of 20 simulated
    // seconds ends the loop if the agent gets stuck.
    while (frames < 60 * 20 && !(a->HasPath() && a->RemainingDistance() < 0.1f)) {
        e.Step(1.0 / 60);
        ++frames;
        const Vec3 p = a->N().Position();
        // The band is half the wall's thickness plus 0.4, a little less than the agent radius. At
        // 3.5 m/s the agent moves about 0.06 m a frame, so it cannot jump the 1.8 m band unseen,
        // and crossedWall proves that the check really ran.
        if (std::fabs(p.x) < 0.5f + 0.4f) {
            EXPECT_GT(p.z, 8.0f) << "walked through the wall at frame " << frames;
            crossedWall = true;
        }
        EXPECT_LE(a->RemainingDistance(), last + 0.05f) << "frame " << frames;
        last = a->RemainingDistance();
    }
    EXPECT_TRUE(crossedWall);
    EXPECT_LT(a->RemainingDistance(), 0.1f);
    const Vec3 end = a->N().Position();
    EXPECT_NEAR(end.x, 10, 0.15f);
    EXPECT_NEAR(end.z, 0, 0.15f);
    EXPECT_NEAR(end.y, 0, 0.2f);
    // At 3.5 m/s the path takes about 8 s.
    EXPECT_GT(frames, static_cast<int>(start / 3.5f * 60 * 0.9f));
    // For a start distance of 26.25 m the ideal is 7.5 s or 450 frames, so the accepted range is
    // roughly 405 to 675.
    EXPECT_LT(frames, static_cast<int>(start / 3.5f * 60 * 1.5f));
    // It stays there.
    Frames(e, 30);
    EXPECT_LT(glm::length(a->N().Position() - end), 0.05f);
}

TEST(Navigation, StopsAtTheStoppingDistanceAndTurnsTowardItsWay) {
    Engine e;
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    NavAgent* a = MakeAgent({0, 0, 0});
    a->stoppingDistance = 2.0f;
    ASSERT_TRUE(e.Module<NavWorld>().Build(NavSettings{}));
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    Frames(e, 20);
    // Walking along +x: facing +x is a turn of 90 degrees about y.
    EXPECT_NEAR(a->N().EulerAngles().y, 90, 2);
    // Six seconds are enough for 21 m at full speed, so the agent has long stopped by now. It
    // should rest 2 m short of x = 10.
    Frames(e, 60 * 6);
    EXPECT_NEAR(a->N().Position().x, 8.0f, 0.3f);
    EXPECT_NEAR(a->RemainingDistance(), 2.0f, 0.3f);
    EXPECT_LE(a->RemainingDistance(), a->stoppingDistance + 0.5f);
}

TEST(Navigation, ADestinationOffTheMeshGoesToTheNearestPoint) {
    Engine e;
    GroundAndWall();
    NavAgent* a = MakeAgent({-10, 0, 0});
    ASSERT_TRUE(e.Module<NavWorld>().Build(NavSettings{}));
    // Inside the wall, and high above the ground.
    ASSERT_TRUE(a->SetDestination({0, 1, 2}));
    Frames(e, 60 * 10);
    const Vec3 p = a->N().Position();
    // Half the wall plus the radius makes 1 m. The expected side is -x, where the agent set out.
    EXPECT_NEAR(p.x, -1.0f, 0.3f) << "on the near side of the wall, one agent radius off";
    EXPECT_NEAR(p.z, 2.0f, 0.3f);
    // The point floats 8 m above the ground, so the height is dropped and only x and z are
    // reached. The way from the wall is about 22 m, or 6.3 s of the 10 s allowed.
    ASSERT_TRUE(a->SetDestination({-15, 8, -15}));
    Frames(e, 60 * 10);
    EXPECT_NEAR(a->N().Position().x, -15.0f, 0.2f);
    EXPECT_NEAR(a->N().Position().y, 0.0f, 0.2f);
}

TEST(Navigation, AnUnreachableDestinationLeavesTheAgentStandingAndNothingWaits) {
    Engine e;
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    // A closed pen at (10, 0, 10): walls too high to climb all round.
    Box("penN", {10, 1, 13}, {7, 2, 1});
    // The walls are 7 long and overlap at the corners, leaving no gap. Inside remains a 5 x 5
    // floor, or 4 x 4 after the agent radius, so the pen has mesh of its own that is not joined to
    // the rest.
    Box("penS", {10, 1, 7}, {7, 2, 1});
    Box("penE", {13, 1, 10}, {1, 2, 7});
    Box("penW", {7, 1, 10}, {1, 2, 7});
    NavAgent* a = MakeAgent({-10, 0, -10});
    ASSERT_TRUE(e.Module<NavWorld>().Build(NavSettings{}));
    Vec3 inside;
    ASSERT_TRUE(e.Module<NavWorld>().SamplePosition({10, 0, 10}, 0.5f, inside)) << "the pen has floor";
    const Vec3 start = a->N().Position();
    // A path that ends short of the target is refused: the status says Partial, but the agent does
    // not take the path up and has nothing to follow.
    EXPECT_FALSE(a->SetDestination({10, 0, 10}));
    EXPECT_FALSE(a->HasPath());
    EXPECT_FALSE(a->PathPending());
    EXPECT_EQ(a->PathStatus(), NavPathStatus::Partial);
    EXPECT_EQ(a->RemainingDistance(), 0.0f);
    const auto t0 = std::chrono::steady_clock::now();
    Frames(e, 120);
    // This is real time, not engine time. It would catch an agent that stalls the frames over a
    // target it cannot reach.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    EXPECT_LT(glm::length(a->N().Position() - start), 0.05f);
    EXPECT_EQ(a->RemainingDistance(), 0.0f);
    // Far from any mesh: the same.
    EXPECT_FALSE(a->SetDestination({500, 0, 500}));
    Frames(e, 10);
    EXPECT_LT(glm::length(a->N().Position() - start), 0.05f);
    // And a reachable one after that works.
    EXPECT_TRUE(a->SetDestination({-5, 0, -10}));
    Frames(e, 60 * 3);
    EXPECT_NEAR(a->N().Position().x, -5, 0.2f);
}

TEST(Navigation, WithoutAMeshNothingMovesOrHangs) {
    Engine e;
    NavAgent* a = MakeAgent({0, 0, 0});
    EXPECT_FALSE(a->SetDestination({5, 0, 0}));
    Frames(e, 30);
    // The comparison is exact on purpose: an agent without a mesh must leave its node's position
    // alone, not merely keep it close.
    EXPECT_EQ(a->N().Position(), Vec3(0));
    EXPECT_FALSE(a->IsOnNavMesh());
    EXPECT_EQ(a->RemainingDistance(), 0.0f);
}

TEST(Navigation, ADestinationSetBeforeTheMeshIsFollowedOnceItExists) {
    Engine e;
    NavAgent* a = MakeAgent({0, 0, 0});
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    // No explicit build: the first frame builds the mesh, the agent joins it
    // and takes up the destination it was given.
    a->SetDestination({5, 0, 0});
    // The previous test shows such an early request returning false, yet here it must have been
    // kept. Three seconds cover 10.5 m, twice the way needed.
    Frames(e, 60 * 3);
    EXPECT_TRUE(e.Module<NavWorld>().HasMesh());
    EXPECT_NEAR(a->N().Position().x, 5, 0.2f);
}

TEST(Navigation, DisabledAgentsAndTimeScaleZeroFreezeTheNode) {
    Engine e;
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    NavAgent* a = MakeAgent({0, 0, 0});
    ASSERT_TRUE(e.Module<NavWorld>().Build(NavSettings{}));
    ASSERT_TRUE(a->SetDestination({15, 0, 0}));
    Frames(e, 30);
    Vec3 p = a->N().Position();
    EXPECT_GT(p.x, 0.5f);
    // The scale is static and outlives this engine. Only EXPECT checks stand between here and the
    // reset, since a failed ASSERT would leave the function with time still frozen.
    Time::timeScale = 0;
    Frames(e, 30);
    EXPECT_EQ(a->N().Position(), p);
    Time::timeScale = 1;
    // Disabling drops the path as well as stopping the agent, so the destination has to be given
    // again after enabling.
    a->SetEnabled(false);
    Frames(e, 30);
    EXPECT_EQ(a->N().Position(), p);
    EXPECT_FALSE(a->HasPath());
    a->SetEnabled(true);
    EXPECT_TRUE(a->SetDestination({15, 0, 0}));
    Frames(e, 60 * 6);
    EXPECT_NEAR(a->N().Position().x, 15, 0.2f);
}

TEST(Navigation, MovingTheNodeByHandWarpsTheAgent) {
    Engine e;
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    NavAgent* a = MakeAgent({0, 0, 0});
    ASSERT_TRUE(e.Module<NavWorld>().Build(NavSettings{}));
    // The agent must take over the node's new place instead of writing its old one back on the
    // next frame.
    a->N().SetPosition({-10, 0, 10});
    Frames(e, 1);
    EXPECT_NEAR(a->N().Position().x, -10, 0.05f);
    ASSERT_TRUE(a->SetDestination({-10, 0, 5}));
    Frames(e, 60 * 3);
    EXPECT_NEAR(a->N().Position().z, 5, 0.2f);
    // Parked far away: off the mesh, standing, no trouble.
    a->N().SetPosition({-500, -500, -500});
    Frames(e, 5);
    EXPECT_FALSE(a->IsOnNavMesh());
    EXPECT_EQ(a->N().Position(), Vec3(-500, -500, -500));
}

TEST(Navigation, SceneSettingsDecideWhereAgentsFit) {
    // Both registries are static, so they are emptied before and after the test to keep entries
    // from passing between tests.
    Scenes::Clear();
    NavSettings::ClearScenes();
    // Two walls with a 1.6 m gap between them.
    auto build = [] {
        Box("ground", {0, -0.5f, 0}, {30, 1, 30});
        // The walls reach from 0.8 to 15.8 on either side while the ground ends at 15, so the gap
        // is the only way across.
        Box("left", {0, 1, -8.3f}, {1, 2, 15});
        Box("right", {0, 1, 8.3f}, {1, 2, 15});
    };
    Scenes::Register("thin", build);
    Scenes::Register("wide", build);
    // Both scenes share one builder, so the radius is the only difference. A radius of 0.5 leaves
    // 0.6 m of the 1.6 m gap walkable, while a radius of 1 would need 2 m.
    NavSettings::ForScene("wide").agentRadius = 1.0f;
    {
        Engine e;
        // Here the test asks for the module only after the load and never calls Build, yet the
        // path query must still find a mesh.
        e.Boot(Scenes::IndexOf("thin"));
        std::vector<Vec3> c;
        EXPECT_EQ(e.Module<NavWorld>().Settings().agentRadius, 0.5f);
        EXPECT_EQ(e.Module<NavWorld>().CalculatePath({-5, 0, 0}, {5, 0, 0}, c), NavPathStatus::Complete);
    }
    {
        Engine e;
        // The module exists before the load: OnSceneLoaded builds with the scene's settings.
        e.Module<NavWorld>();
        e.Boot(Scenes::IndexOf("wide"));
        std::vector<Vec3> c;
        EXPECT_EQ(e.Module<NavWorld>().Settings().agentRadius, 1.0f);
        EXPECT_NE(e.Module<NavWorld>().CalculatePath({-5, 0, 0}, {5, 0, 0}, c), NavPathStatus::Complete);
    }
    Scenes::Clear();
    NavSettings::ClearScenes();
}

TEST(Navigation, AgentsInASceneGetTheSceneMesh) {
    Scenes::Clear();
    Scenes::Register("level", [] {
        Box("ground", {0, -0.5f, 0}, {30, 1, 30});
        MakeAgent({-5, 0, 0})->N().SetName("walker");
    });
    Engine e;
    e.Boot(0);
    // The scene builder returns nothing, so the agent is fetched by the name it was given there.
    auto* a = e.Find("walker")->GetComponent<NavAgent>();
    EXPECT_TRUE(a->IsOnNavMesh());
    ASSERT_TRUE(a->SetDestination({5, 0, 3}));
    Frames(e, 60 * 4);
    EXPECT_NEAR(a->N().Position().x, 5, 0.2f);
    Scenes::Clear();
}

TEST(Navigation, ACrowdKeepsItsDistance) {
    Engine e;
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<NavAgent*> agents;
    // Agent i goes from z = -5 + 2i to 5 - 2i, so all six straight lines meet at the origin and
    // the agents must give way to each other.
    for (int i = 0; i < 6; ++i) agents.push_back(MakeAgent({-10, 0, -5.0f + 2 * i}));
    ASSERT_TRUE(e.Module<NavWorld>().Build(NavSettings{}));
    for (int i = 0; i < 6; ++i) agents[i]->SetDestination({10, 0, 5.0f - 2 * i});  // paths cross
    float closest = 1e9f;
    // The longest straight way is 22.4 m or 6.4 s, so twelve seconds leave room for detours. Each
    // pair is measured after every frame, because a brief overlap would not show in the final
    // positions.
    for (int f = 0; f < 60 * 12; ++f) {
        e.Step(1.0 / 60);
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                closest = std::min(closest, glm::length(agents[i]->N().Position() - agents[j]->N().Position()));
    }
    EXPECT_GT(closest, 0.6f) << "two radii are 1 m; a little squeeze is allowed";
    for (int i = 0; i < 6; ++i) EXPECT_LT(agents[i]->RemainingDistance(), 0.5f) << i;
}
