// Cost of a level's static part: reading the level table and a layout, and
// building the street's world (nodes, colliders, merged meshes) with its
// navigation mesh, as a level load pays for it.
#include "level/LevelData.h"
#include "level/LevelWorld.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/nav/Navigation.h"

#include <benchmark/benchmark.h>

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

// One scene load of the street: unload, build, navigation mesh.
void BM_BuildStreetWorld(benchmark::State& state) {
    auto layout = cl::LoadLevelLayout(DataFile("layouts/street.json"));
    if (!layout) {
        state.SkipWithError("no layout");
        return;
    }
    cl::Scenes::Clear();
    cl::Scenes::Register("bench_level", [&] { cl::BuildLevelWorld(*layout); });
    cl::Engine engine;
    engine.Boot(0);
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
    cl::Scenes::Clear();
}
BENCHMARK(BM_BuildStreetWorld)->Unit(benchmark::kMillisecond);

// What a level's frame pays for its static world alone: physics steps and
// navigation with nothing moving.
void BM_StreetWorldFrame(benchmark::State& state) {
    auto layout = cl::LoadLevelLayout(DataFile("layouts/street.json"));
    if (!layout) {
        state.SkipWithError("no layout");
        return;
    }
    cl::Scenes::Clear();
    cl::Scenes::Register("bench_level", [&] { cl::BuildLevelWorld(*layout); });
    cl::Engine engine;
    engine.Boot(0);
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    cl::Scenes::Clear();
}
BENCHMARK(BM_StreetWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
