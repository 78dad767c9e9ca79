// Cost of grenades and the touch look: a frame of a level with grenades in
// flight (arc, trigger against the player, blasts as they land), and a frame
// of the touch look turning the camera with several fingers down.
#include "enemies/BombThrow.h"
#include "enemies/EnemyManager.h"
#include "game/Game.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

namespace {

using namespace cl;

int CountNamed(Engine& e, const char* name) {
    int c = 0;
    for (Node* n : e.Nodes()) c += n->Name() == name;
    return c;
}

// Level 2 on an empty street: spawning paused, the player in the left cover.
GamePlay* LoadLevel(Engine& engine) {
    Prefs::SetInt("selectedLevel", 2);
    engine.LoadScene(LevelSceneName(2));
    for (int i = 0; i < 40; ++i) engine.Step(1.0 / 60);
    EnemyManager::spawnEnemyFlag = 0;
    return GamePlay::instance.Get();
}

// One 60 Hz frame of level 2 with `range(0)` grenades in flight toward the player.
void BM_GrenadesFrame(benchmark::State& state) {
    const int grenades = static_cast<int>(state.range(0));
    Log::echoToStdout = false;
    Scenes::Clear();
    RegisterGame();
    Engine engine;
    Random::Seed(7);
    GamePlay* g = LoadLevel(engine);
    const Vec3 at = GamePlay::player->Position();
    for (auto _ : state) {
        state.PauseTiming();
        for (int have = CountNamed(engine, "Grenade"); have < grenades; ++have)
            g->ThrowbombFrom(at + Vec3(Random::Range(-8.0f, 8.0f), 1.5f, Random::Range(8.0f, 16.0f)), at);
        g->currentHealth = g->fullHealth;  // stays alive however many land
        state.ResumeTiming();
        engine.Step(1.0 / 60);
    }
    state.counters["grenades"] = CountNamed(engine, "Grenade");
    Scenes::Clear();
}
BENCHMARK(BM_GrenadesFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

// One frame of level 2 with `range(0)` touches dragging across the screen.
void BM_TouchLookFrame(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    Log::echoToStdout = false;
    Scenes::Clear();
    RegisterGame();
    Input::platform = PlatformId::Android;
    Engine engine;
    LoadLevel(engine);
    for (int f = 0; f < fingers; ++f) Input::QueueTouch(f, TouchPhase::Began, {200.0f + 100 * f, 300});
    engine.Step(1.0 / 60);
    float x = 0;
    for (auto _ : state) {
        x = x > 400 ? 0 : x + 1;
        for (int f = 0; f < fingers; ++f) Input::QueueTouch(f, TouchPhase::Moved, {200.0f + 100 * f + x, 300 + x * 0.5f});
        engine.Step(1.0 / 60);
    }
    Input::platform = PlatformId::Other;
    Scenes::Clear();
}
BENCHMARK(BM_TouchLookFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
