// Cost of a level: reading the level table and a layout, building the
// street's world (nodes, colliders, merged meshes) with its navigation mesh,
// loading whole level scenes, and a frame of the busiest level in play.
#include "enemies/Enemy.h"
#include "enemies/EnemyTemplates.h"
#include "game/Game.h"
#include "level/GamePlay.h"
#include "level/LevelData.h"
#include "level/LevelWorld.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

#include "BootedGame.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

std::string DataFile(const std::string& name) { return cl::GameDataDir() + "/" + name; }

void BM_LoadLevelTableAndLayout(benchmark::State& state) {
    for (auto _ : state) {
        auto rows = cl::LoadLevelTable(DataFile("levels.json"));
        auto layout = cl::LoadLevelLayout(DataFile("layouts/street.json"));
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_LoadLevelTableAndLayout)->Unit(benchmark::kMillisecond);

// An engine whose only scene is the street's world, booted into it; without
// the layout the benchmark is skipped and there is no engine.
struct StreetEngine {
    explicit StreetEngine(benchmark::State& state) : layout(cl::LoadLevelLayout(DataFile("layouts/street.json"))) {
        if (!layout) {
            state.SkipWithError("no layout");
            return;
        }
        cl::Scenes::Clear();
        cl::Scenes::Register("bench_level", [this] { cl::BuildLevelWorld(*layout); });
        engine = std::make_unique<cl::Engine>();
        engine->Boot(0);
    }
    ~StreetEngine() {
        if (engine) cl::Scenes::Clear();
    }
    std::optional<cl::LevelLayout> layout;
    std::unique_ptr<cl::Engine> engine;
};

// One scene load of the street: unload, build, navigation mesh.
void BM_BuildStreetWorld(benchmark::State& state) {
    StreetEngine street(state);
    if (!street.engine) return;
    cl::Engine& engine = *street.engine;
    engine.Step(1.0 / 60);
    size_t nodes = 0;
    for (auto _ : state) {
        engine.LoadScene(0);
        engine.Step(1.0 / 60);  // the load happens at the end of this frame
        nodes = engine.Nodes().size();
    }
    size_t triangles = 0;
    for (cl::Node* n : engine.Nodes())
        if (auto* r = n->GetComponent<cl::MeshRenderer>(); r && r->mesh && n->ActiveInHierarchy())
            triangles += r->mesh->indices.size() / 3;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_BuildStreetWorld)->Unit(benchmark::kMillisecond);

// What a level's frame pays for its static world alone: physics steps and
// navigation with nothing moving.
void BM_StreetWorldFrame(benchmark::State& state) {
    StreetEngine street(state);
    if (!street.engine) return;
    for (int i = 0; i < 10; ++i) street.engine->Step(1.0 / 60);
    for (auto _ : state) street.engine->Step(1.0 / 60);
}
BENCHMARK(BM_StreetWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- whole level scenes, as the game runs them

namespace {

// A level scene loaded over the running one: the frame that unloads and
// builds it (world, navigation mesh, player and characters, camera, HUD,
// spawner) and the level's first frame. Arg: the level number.
void BM_LevelSceneLoad(benchmark::State& state) {
    BootedGame game;
    const std::string scene = "level_" + std::to_string(state.range(0));
    game.engine->LoadScene(scene);  // the kit's meshes are made once, here
    game.Frames(2);
    for (auto _ : state) {
        game.engine->LoadScene(scene);
        game.Frames(2);
    }
    if (game.engine->ActiveSceneName() != scene) state.SkipWithError("the level did not load");
    state.counters["nodes"] = static_cast<double>(game.engine->Nodes().size());
    // What a frame of the level draws: triangles shown, and those that also
    // go through the shadow pass.
    size_t shown = 0, casting = 0, lights = 0;
    for (cl::Node* n : game.engine->Nodes()) {
        if (!n->ActiveInHierarchy()) continue;
        if (auto* l = n->GetComponent<cl::Light>(); l && l->Enabled()) ++lights;
        auto* r = n->GetComponent<cl::MeshRenderer>();
        if (!r || !r->mesh || !r->Enabled() || !n->VisibleInHierarchy()) continue;
        shown += r->mesh->indices.size() / 3;
        if (r->castShadows) casting += r->mesh->indices.size() / 3;
    }
    state.counters["triangles"] = static_cast<double>(shown);
    state.counters["shadowTriangles"] = static_cast<double>(casting);
    state.counters["lights"] = static_cast<double>(lights);
}
BENCHMARK(BM_LevelSceneLoad)->Arg(3)->Arg(40)->Unit(benchmark::kMillisecond);

// One 60 Hz frame of the busiest level of the table (level 40) half a minute
// in, everything running: the controller, camera, HUD, spawner, soldiers in
// cover standing up and firing, physics, navigation, tweens and routines,
// with `range(0)` enemy bullets kept in flight at the player. The player is
// given health enough not to fall, so the level keeps acting.
void BM_BusiestLevelFrame(benchmark::State& state) {
    const int bullets = static_cast<int>(state.range(0));
    BootedGame game;
    game.engine->LoadScene("level_40");
    game.Frames(2);
    cl::GamePlay* player = cl::GamePlay::instance.Get();
    if (!player) {
        state.SkipWithError("no level controller");
        return;
    }
    player->fullHealth = player->currentHealth = 1e9f;
    game.Frames(60 * 30);
    const cl::Template bullet = cl::EnemyBulletTemplate();
    const cl::Vec3 target = cl::GamePlay::player->Position() + cl::Vec3(0, 1.0f, 0);
    for (auto _ : state) {
        state.PauseTiming();
        for (int have = game.Count("EnemyBullet"); have < bullets; ++have) {
            const cl::Vec3 from(cl::Random::Range(-6.0f, 6.0f), 1.6f, cl::Random::Range(9.0f, 15.0f));
            cl::Node* b = bullet.Instantiate(from, cl::math::LookRotation(cl::math::Normalize(target - from)));
            b->GetComponent<cl::RigidBody>()->AddForce(b->Forward() * 2500.0f);
        }
        state.ResumeTiming();
        game.Frames(1);
    }
    int soldiers = 0;
    for (cl::Node* n : game.engine->Nodes()) soldiers += n->GetComponent<cl::Enemy>() != nullptr;
    state.counters["soldiers"] = soldiers;
    state.counters["bullets"] = game.Count("EnemyBullet");
    state.counters["nodes"] = static_cast<double>(game.engine->Nodes().size());
    state.counters["alive"] = cl::GamePlay::instance && cl::GamePlay::instance->isDead == 0;
}
BENCHMARK(BM_BusiestLevelFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
