// Decoding downloaded pictures: what a promotion slot costs the HTTP worker
// before the main thread sees it.
#include "platform/image/ImageDecode.h"
#include "support/PictureBytes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace cl;

void BM_DecodePng(benchmark::State& state) {
    const std::string bytes = test::MakePng(320, 120, Color(0.9f, 0.4f, 0.1f, 1));
    for (auto _ : state) {
        Image img;
        std::string error;
        benchmark::DoNotOptimize(DecodePicture(bytes, img, error));
    }
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpeg(benchmark::State& state) {
    const std::string bytes = test::MakeJpeg(320, 120, Color(0.9f, 0.4f, 0.1f, 1));
    for (auto _ : state) {
        Image img;
        std::string error;
        benchmark::DoNotOptimize(DecodePicture(bytes, img, error));
    }
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMicrosecond);

// An animation of N frames of 320 x 120, as the development server sends.
void BM_DecodeGif(benchmark::State& state) {
    std::vector<test::GifFrame> frames;
    for (int i = 0; i < state.range(0); ++i) frames.push_back({Color(i % 2, 0.5f, 1 - i % 2, 1), 15, i % 7});
    const std::string bytes = test::MakeGif(320, 120, frames);
    for (auto _ : state) {
        Animation anim;
        std::string error;
        benchmark::DoNotOptimize(DecodeGif(bytes, anim, error));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeGif)->Arg(8)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
