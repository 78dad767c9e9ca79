// Cost of the machines and hazards in a real level: a 60 Hz frame of the
// busiest level once its drones, ground bots and laser snipers are out; and
// one sniper beam's ray, which takes every layer and sorts its hits.
#include "enemies/Bots.h"
#include "enemies/FlyingBots.h"
#include "enemies/Lasers.h"
#include "game/Game.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

namespace {

using namespace cl;

struct Census {
    int drones = 0, bots = 0, lasers = 0;
};

Census Count(Engine& e) {
    Census c;
    for (Node* n : e.Nodes()) {
        if (n->CompareTag("flyingBot_1") && n->GetComponent<FlyingBots>()) ++c.drones;
        if (n->GetComponent<Bots>()) ++c.bots;
        if (auto* r = n->GetComponent<RotateLaser>(); r && r->IsLive()) ++c.lasers;
    }
    return c;
}

// The player never dies here: health is topped up so the level keeps going.
void BM_MachinesLevelFrame(benchmark::State& state) {
    Log::echoToStdout = false;
    Scenes::Clear();
    RegisterGame();
    Engine engine;
    Random::Seed(11);
    Prefs::SetInt("selectedLevel", 40);
    engine.LoadScene(LevelSceneName(40));
    Census seen;
    for (int i = 0; i < 60 * 40 && (seen.drones == 0 || seen.bots == 0 || seen.lasers == 0); ++i) {
        engine.Step(1.0 / 60);
        if (GamePlay* g = GamePlay::instance.Get()) g->currentHealth = g->fullHealth;
        if (i % 30 == 0) seen = Count(engine);
    }
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        if (GamePlay* g = GamePlay::instance.Get()) g->currentHealth = g->fullHealth;
    }
    const Census c = Count(engine);
    state.counters["drones"] = c.drones;
    state.counters["bots"] = c.bots;
    state.counters["lasers"] = c.lasers;
    state.counters["nodes"] = static_cast<double>(engine.Nodes().size());
    Scenes::Clear();
}
BENCHMARK(BM_MachinesLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// One beam ray across the level: every layer, nearest first.
void BM_SniperBeamRay(benchmark::State& state) {
    Log::echoToStdout = false;
    Scenes::Clear();
    RegisterGame();
    Engine engine;
    Prefs::SetInt("selectedLevel", 40);
    engine.LoadScene(LevelSceneName(40));
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    Node* player = GamePlay::player.Get();
    const Vec3 to = player ? player->Position() + Vec3(0, 0.6f, 0) : Vec3(0);
    const Vec3 from = to + Vec3(3, 8, 25);
    const Ray ray{from, math::Normalize(to - from)};
    size_t hits = 0;
    for (auto _ : state) {
        auto all = Physics::RaycastAll(ray, RotateLaser::kRange, Layers::AllMask);
        hits = all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["hits"] = static_cast<double>(hits);
    Scenes::Clear();
}
BENCHMARK(BM_SniperBeamRay)->Unit(benchmark::kMicrosecond);

}  // namespace
