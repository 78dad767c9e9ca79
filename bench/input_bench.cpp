// The input phase of a frame with very many queued events: the cost must grow
// in proportion to their number.
#include "platform/Input.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// N different keys pressed in one frame.
void BM_BeginFrame_DistinctKeys(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("key" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        cl::Input::Reset();
        for (const auto& name : names) cl::Input::QueueButton(name, true);
        state.ResumeTiming();
        cl::Input::BeginFrame();
    }
    state.SetComplexityN(n);
}

// N presses and releases of one key in one frame: one change is taken, the
// rest wait for later frames.
void BM_BeginFrame_OneKeyRepeated(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        cl::Input::Reset();
        for (int i = 0; i < n; ++i) cl::Input::QueueButton("Jump", i % 2 == 0);
        state.ResumeTiming();
        cl::Input::BeginFrame();
    }
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_BeginFrame_DistinctKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeginFrame_OneKeyRepeated)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity()->Unit(benchmark::kMillisecond);
