// The game's own scenes drawn in a real window (under Xvfb in CI) and read
// back from the runner's screenshot: neither blank, and both the 3D world
// and the 2D layer on top of it where they should be.
#include "platform/window/Png.h"
#include "support/TestEngine.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace cl::test {
namespace {

struct Region { float x0, y0, x1, y1; };  // fractions of the screen, origin bottom left

struct Stats {
    float meanR = 0, meanG = 0, meanB = 0;
    int distinct = 0;  // distinct colours (quantised to 4 bits a channel)
    float orange = 0;  // share of warm button-coloured pixels
    float green = 0;   // share of grass-coloured pixels
};

Stats Measure(const Image& img, Region r) {
    Stats s;
    std::set<int> colours;
    int n = 0, orange = 0, green = 0;
    for (int y = static_cast<int>(r.y0 * img.height); y < static_cast<int>(r.y1 * img.height); ++y)
        for (int x = static_cast<int>(r.x0 * img.width); x < static_cast<int>(r.x1 * img.width); ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            s.meanR += p[0]; s.meanG += p[1]; s.meanB += p[2];
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            orange += p[0] > 170 && p[1] > 100 && p[1] < 200 && p[2] < 110;
            green += p[1] > p[0] + 8 && p[1] > p[2] + 20;
            ++n;
        }
    if (n == 0) return s;
    s.meanR /= n; s.meanG /= n; s.meanB /= n;
    s.distinct = static_cast<int>(colours.size());
    s.orange = static_cast<float>(orange) / n;
    s.green = static_cast<float>(green) / n;
    return s;
}

class SceneShotsTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override { RemoveTree(dir); }

    // Runs the game on a scene and reads its last frame back.
    bool Shoot(const std::string& scene, const std::string& screen, Image& img) {
        const std::string png = dir + "/" + scene + ".png", out = dir + "/" + scene + ".txt";
        const std::string cmd = std::string(COVERLINE_BINARY) + " --frames 30 --scene " + scene + " --screen " + screen +
                                " --data-dir " + dir + " --screenshot " + png + " > " + out + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        if (ss.str().find("No window could be opened") != std::string::npos) return false;
        std::string err;
        EXPECT_TRUE(ReadPng(png, img, err)) << err << "\n" << ss.str();
        return !img.rgba.empty();
    }
    std::string dir;
};

TEST_F(SceneShotsTest, MainMenuShowsItsButtonsOverTheStage) {
    for (const char* screen : {"1280x720", "2400x1080"}) {
        Image img;
        if (!Shoot("FirstScene", screen, img)) GTEST_SKIP() << "no display for a window";
        // The buttons run down the left column; the stage shows right of it.
        const Stats buttons = Measure(img, {0.06f, 0.25f, 0.2f, 0.6f});
        const Stats stageLeft = Measure(img, {0.36f, 0.12f, 0.6f, 0.4f});
        const Stats sky = Measure(img, {0.36f, 0.8f, 0.6f, 0.98f});
        EXPECT_GT(buttons.orange, 0.15f) << screen << ": the menu buttons are missing";
        EXPECT_GT(stageLeft.green, 0.5f) << screen << ": no ground under the menu";
        EXPECT_GT(sky.meanB, sky.meanR) << screen << ": no sky above the ground";
        EXPECT_GT(Measure(img, {0, 0, 1, 1}).distinct, 200) << screen << ": the frame is nearly flat";
    }
}

TEST_F(SceneShotsTest, GalleryShowsModelsAndThePictureStrip) {
    Image img;
    if (!Shoot("Gallery", "1280x720", img)) GTEST_SKIP() << "no display for a window";
    const Stats models = Measure(img, {0.05f, 0.25f, 0.6f, 0.8f});
    const Stats strip = Measure(img, {0.0f, 0.0f, 0.6f, 0.14f});
    const Stats grass = Measure(img, {0.85f, 0.2f, 0.99f, 0.5f});
    EXPECT_GT(models.distinct, 300) << "the model rows are missing";
    EXPECT_GT(strip.distinct, 300) << "the picture strip is missing";
    EXPECT_GT(strip.orange, 0.01f) << "the buttons of the strip are missing";
    EXPECT_GT(grass.green, 0.8f) << "no ground behind the models";
}

}  // namespace
}  // namespace cl::test
