// Per-frame cost of the engine core: active behaviours, running tweens and
// suspended routines; and making an engine, which makes all its modules.
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"

#include <benchmark/benchmark.h>

namespace {

using namespace cl;

// One addition per Update, so a frame's time is nearly all the engine's cost of reaching each
// behaviour.
class Spin : public Behaviour {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime; }
};

class Sleeper : public Behaviour {
public:
    Routine Nap() {
        // The loop suspends again whenever a wait ends, so the number of routines stays constant
        // however long the run.
        for (;;) co_await Wait(1000.0f);
    }
};

// The engine member is constructed before the constructor body runs, so the nodes created there,
// which are passed no engine, already have one.
struct World {
    Engine engine;
    World(int behaviours, int tweens, int routines) {
        Log::echoToStdout = false;
        for (int i = 0; i < behaviours; ++i) Node::Create("b")->AddComponent<Spin>();
        for (int i = 0; i < tweens; ++i) {
            Node* n = Node::Create("t");
            // The huge duration keeps each tween running throughout: 1e6 s is 60 million frames at
            // 60 Hz.
            Tween::MoveToLocal(n, {1, 2, 3}, 1e6f).SetEase(Ease::InOutSine);
        }
        for (int i = 0; i < routines; ++i) {
            auto* s = Node::Create("r")->AddComponent<Sleeper>();
            s->StartRoutine(s->Nap());
        }
        engine.Step(1.0 / 60.0);  // Start everything
    }
};

void Frame(benchmark::State& state, int b, int t, int r) {
    World w(b, t, r);
    for (auto _ : state) w.engine.Step(1.0 / 60.0);
    const int items = b + t + r;
    // The rate is items times iterations over elapsed time, and kInvert turns it into time per
    // item: 1000 items in a 50 us frame give 50 ns.
    state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Frame_Empty(benchmark::State& s) { Frame(s, 0, 0, 0); }
void BM_Frame_1000Behaviours(benchmark::State& s) { Frame(s, 1000, 0, 0); }
void BM_Frame_1000Tweens(benchmark::State& s) { Frame(s, 0, 1000, 0); }
void BM_Frame_1000Routines(benchmark::State& s) { Frame(s, 0, 0, 1000); }
void BM_Frame_AllThree(benchmark::State& s) { Frame(s, 1000, 1000, 1000); }

// Every engine makes its modules (a physics world among them) when it is made.
void BM_EngineCreate(benchmark::State& state) {
    Log::echoToStdout = false;
    for (auto _ : state) {
        // The engine is destroyed at the end of each pass, so the time covers teardown as well.
        Engine e;
        benchmark::DoNotOptimize(&e);
    }
}

BENCHMARK(BM_EngineCreate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Empty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000Behaviours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000Tweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000Routines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_AllThree)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main for the bench program; a second one linked in would clash.
BENCHMARK_MAIN();
