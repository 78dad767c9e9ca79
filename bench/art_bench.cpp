// Cost of making the generated content: every picture and every clip, from
// scratch, as a first run pays for it.
#include "art/Art.h"
#include "art/Pictures.h"
#include "art/Sounds.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GenerateAllPictures(benchmark::State& state) {
    cl::art::RegisterArt();
    for (auto _ : state) {
        cl::Textures::ClearCache();
        size_t bytes = 0;
        for (auto& name : cl::art::PictureNames()) bytes += cl::Textures::Get(name)->Pixels().size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_GenerateAllPictures)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        size_t samples = 0;
        for (auto& name : cl::art::SoundNames()) samples += cl::art::MakeSound(name)->Samples().size();
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cl::art::MakeSound("music_level"));
}
BENCHMARK(BM_SynthesizeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
