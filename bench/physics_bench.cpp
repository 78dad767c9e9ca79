// Physics and navigation costs: a physics step with 100 dynamic bodies among
// 300 static colliders, ray casts in that world, a crowd update with 20
// agents and a navigation mesh build for a level-sized ground with 30
// obstacles. Figures and the command are in docs/performance.md.
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace cl;

Node* StaticBox(Vec3 pos, Vec3 size, float yaw = 0) {
    Node* n = Node::Create("static");
    n->SetPosition(pos);
    n->SetEulerAngles({0, yaw, 0});
    n->AddComponent<BoxCollider>()->size = size;
    return n;
}

// An 80 x 80 m level: the ground, 299 static colliders standing on it (cover
// blocks, walls, crates, some spheres and capsules, a few triggers), and 100
// dynamic bodies (boxes, spheres, capsules) dropped from 2 to 6 m among them.
struct PhysicsLevel {
    Engine engine;
    std::vector<Node*> bodies;
    std::vector<Vec3> starts;

    PhysicsLevel() {
        Log::echoToStdout = false;
        Random::Seed(7);
        StaticBox({0, -0.5f, 0}, {80, 1, 80});
        for (int i = 0; i < 299; ++i) {
            const Vec3 p{Random::Range(-38.0f, 38.0f), 0, Random::Range(-38.0f, 38.0f)};
            const int kind = i % 10;
            if (kind < 6) {
                const Vec3 size{Random::Range(0.5f, 3.0f), Random::Range(0.5f, 2.5f), Random::Range(0.5f, 3.0f)};
                StaticBox(p + Vec3(0, size.y * 0.5f, 0), size, Random::Range(0.0f, 90.0f));
            } else if (kind < 8) {
                Node* n = Node::Create("ball");
                n->SetPosition(p + Vec3(0, 0.5f, 0));
                n->AddComponent<SphereCollider>();
            } else if (kind == 8) {
                Node* n = Node::Create("post");
                n->SetPosition(p + Vec3(0, 1, 0));
                n->AddComponent<CapsuleCollider>();
            } else {
                Node* n = StaticBox(p + Vec3(0, 1, 0), {2, 2, 2});
                n->GetComponent<BoxCollider>()->isTrigger = true;
            }
        }
        for (int i = 0; i < 100; ++i) {
            Node* n = Node::Create("body");
            const Vec3 p{Random::Range(-30.0f, 30.0f), Random::Range(2.0f, 6.0f), Random::Range(-30.0f, 30.0f)};
            n->SetPosition(p);
            if (i % 3 == 0) n->AddComponent<BoxCollider>()->size = Vec3(0.6f);
            else if (i % 3 == 1) n->AddComponent<SphereCollider>()->radius = 0.35f;
            else n->AddComponent<CapsuleCollider>()->height = 1.2f, n->GetComponent<CapsuleCollider>()->radius = 0.25f;
            n->AddComponent<RigidBody>()->mass = Random::Range(1.0f, 5.0f);
            bodies.push_back(n);
            starts.push_back(p);
        }
        Physics::SyncTransforms();
    }

    void Reset() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->SetPosition(starts[i]);
            bodies[i]->SetRotation(Quat(1, 0, 0, 0));
            auto* rb = bodies[i]->GetComponent<RigidBody>();
            rb->SetVelocity(Vec3(0));
            rb->SetAngularVelocity(Vec3(0));
            rb->WakeUp();
        }
    }
};

// Every step of the first two seconds after the drop: falling, landing,
// tumbling against the cover and settling. Time is per physics step.
void BM_PhysicsStep_100Bodies_300Static(benchmark::State& state) {
    PhysicsLevel level;
    auto& world = level.engine.Module<PhysicsWorld>();
    constexpr int kSteps = 100;
    for (auto _ : state) {
        state.PauseTiming();
        level.Reset();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world.FixedStep(Time::fixedDeltaTime);
    }
    state.counters["per_step"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStep_100Bodies_300Static)->Unit(benchmark::kMillisecond);

// The same world once every body has come to rest.
void BM_PhysicsStep_Resting(benchmark::State& state) {
    PhysicsLevel level;
    auto& world = level.engine.Module<PhysicsWorld>();
    for (int i = 0; i < 400; ++i) world.FixedStep(Time::fixedDeltaTime);
    for (auto _ : state) world.FixedStep(Time::fixedDeltaTime);
}
BENCHMARK(BM_PhysicsStep_Resting)->Unit(benchmark::kMicrosecond);

// 1,000 rays at shooting height in random directions, up to 100 m, through
// the same world (bodies at rest). Time per iteration is for all 1,000.
void BM_Raycast_1000(benchmark::State& state) {
    PhysicsLevel level;
    auto& world = level.engine.Module<PhysicsWorld>();
    for (int i = 0; i < 400; ++i) world.FixedStep(Time::fixedDeltaTime);
    std::vector<Vec3> origins, dirs;
    for (int i = 0; i < 1000; ++i) {
        origins.push_back({Random::Range(-35.0f, 35.0f), Random::Range(0.3f, 2.0f), Random::Range(-35.0f, 35.0f)});
        const float a = Random::Range(0.0f, 6.2831853f);
        dirs.push_back(glm::normalize(Vec3(std::sin(a), Random::Range(-0.1f, 0.05f), std::cos(a))));
    }
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            RaycastHit h;
            hits += Physics::Raycast(origins[i], dirs[i], h, 100.0f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = static_cast<double>(hits) / (1000.0 * state.iterations());
    state.counters["per_ray"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast_1000)->Unit(benchmark::kMicrosecond);

// The navigation level: an 80 x 80 m ground with 30 box obstacles (cover
// blocks, walls, buildings) of 1 to 8 m.
void BuildNavLevel() {
    Random::Seed(11);
    StaticBox({0, -0.5f, 0}, {80, 1, 80});
    for (int i = 0; i < 30; ++i) {
        const Vec3 size{Random::Range(1.0f, 8.0f), Random::Range(1.0f, 3.0f), Random::Range(1.0f, 8.0f)};
        StaticBox({Random::Range(-34.0f, 34.0f), size.y * 0.5f, Random::Range(-34.0f, 34.0f)}, size,
                  Random::Range(0.0f, 90.0f));
    }
}

void BM_NavMeshBuild_80m_30Obstacles(benchmark::State& state) {
    Engine engine;
    Log::echoToStdout = false;
    BuildNavLevel();
    auto& nav = engine.Module<NavWorld>();
    for (auto _ : state) {
        if (!nav.Build(NavSettings{})) state.SkipWithError("no mesh");
    }
    state.counters["polygons"] = nav.GetStats().polygons;
}
BENCHMARK(BM_NavMeshBuild_80m_30Obstacles)->Unit(benchmark::kMillisecond);

// 20 agents walking to random points of that level; each reaching its
// point gets a new one. Time is per frame of the navigation module (the
// crowd update of 1/60 s and moving and turning the 20 nodes).
void BM_CrowdUpdate_20Agents(benchmark::State& state) {
    Engine engine;
    Log::echoToStdout = false;
    BuildNavLevel();
    auto& nav = engine.Module<NavWorld>();
    nav.Build(NavSettings{});
    std::vector<NavAgent*> agents;
    auto randomPoint = [&] {
        Vec3 p;
        while (!nav.SamplePosition({Random::Range(-36.0f, 36.0f), 0, Random::Range(-36.0f, 36.0f)}, 0.5f, p)) {}
        return p;
    };
    for (int i = 0; i < 20; ++i) {
        Node* n = Node::Create("agent");
        n->SetPosition(randomPoint());
        auto* a = n->AddComponent<NavAgent>();
        a->SetDestination(randomPoint());
        agents.push_back(a);
    }
    for (int i = 0; i < 60; ++i) nav.FrameUpdate(1.0f / 60);  // under way
    for (auto _ : state) {
        nav.FrameUpdate(1.0f / 60);
        state.PauseTiming();
        for (auto* a : agents)
            if (a->RemainingDistance() < 0.2f) a->SetDestination(randomPoint());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdUpdate_20Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
