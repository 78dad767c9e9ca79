// Decoding downloaded pictures: what a promotion slot costs the HTTP worker
// before the main thread sees it.
#include "platform/image/ImageDecode.h"
#include "support/PictureBytes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace cl;

// A still picture of 320 x 120: 0 PNG, 1 JPEG.
void BM_DecodeStill(benchmark::State& state) {
    const Color c(0.9f, 0.4f, 0.1f, 1);
    const std::string bytes = state.range(0) == 0 ? test::MakePng(320, 120, c) : test::MakeJpeg(320, 120, c);
    for (auto _ : state) {
        Image img;
        std::string error;
        benchmark::DoNotOptimize(DecodePicture(bytes, img, error));
    }
}
BENCHMARK(BM_DecodeStill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
