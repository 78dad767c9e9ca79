// A full-screen window run draws the whole screen, also where no window
// manager acts on the full-screen request (a bare X server, as in CI).
#include "platform/window/Png.h"
#include "support/GameRun.h"

#include <cstdlib>

namespace cl::test {
namespace {

// Share of pixels in a rectangle that are not black.
double Lit(const Image& img, int x0, int y0, int x1, int y1) {
    long lit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            lit += p[0] + p[1] + p[2] > 30;
        }
    return all ? static_cast<double>(lit) / all : 0;
}

TEST(FullScreenRunTest, EveryQuarterOfTheScreenIsDrawn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    const std::string dir = MakeTempDir();
    const std::string png = dir + "/full.png";
    const RunResult run = RunBinary("--fullscreen --frames 20 --data-dir " + dir + " --screenshot " + png);
    ASSERT_EQ(run.code, 0) << run.out;
    Image img;
    std::string err;
    ASSERT_TRUE(ReadPng(png, img, err)) << err;
    EXPECT_GT(img.width, 1280);  // the screen, not the 1280x720 window
    const int w = img.width, h = img.height;
    const struct { const char* name; int x0, y0, x1, y1; } quarters[] = {
        {"bottom left", 0, 0, w / 2, h / 2},
        {"bottom right", w / 2, 0, w, h / 2},
        {"top left", 0, h / 2, w / 2, h},
        {"top right", w / 2, h / 2, w, h},
    };
    for (const auto& q : quarters) EXPECT_GT(Lit(img, q.x0, q.y0, q.x1, q.y1), 0.9) << q.name << "\n" << run.out;
    RemoveTree(dir);
}

}  // namespace
}  // namespace cl::test
