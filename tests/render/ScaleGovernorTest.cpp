// The render scale's range and the dynamic-resolution governor, fed frame
// times from a cost model instead of a clock.
#include "platform/render/ScaleGovernor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace cl::render {
namespace {

TEST(RenderScaleTest, ClampsIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float in, out; } cases[] = {
        {0.1f, 0.25f}, {-1.0f, 0.25f}, {0.0f, 0.25f}, {0.25f, 0.25f}, {0.6f, 0.6f},
        {1.0f, 1.0f},  {2.0f, 1.0f},   {inf, 1.0f},   {nan, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ClampRenderScale(c.in), c.out) << "in " << c.in;
}

// Frame cost in ms as a function of the scale.
using Cost = std::function<double(float scale, long frame)>;

struct Outcome {
    int changes = 0;
    int changesAfter = 0;  // changes after the first `settleFrames`
    float final = 0;
};

Outcome Drive(ScaleGovernor& g, const Cost& cost, long frames, long settleFrames = 600) {
    Outcome r;
    for (long f = 0; f < frames; ++f)
        if (g.Frame(cost(g.Scale(), f))) {
            ++r.changes;
            if (f >= settleFrames) ++r.changesAfter;
        }
    r.final = g.Scale();
    return r;
}

TEST(ScaleGovernorTest, LadderSpansTheRangeLargestFirst) {
    ScaleGovernor::Settings s;
    s.minScale = 0.5f;
    s.maxScale = 0.95f;
    ScaleGovernor g(s);
    ASSERT_GE(g.Ladder().size(), 3u);
    EXPECT_FLOAT_EQ(g.Ladder().front(), 0.95f);
    EXPECT_FLOAT_EQ(g.Ladder().back(), 0.5f);
    for (size_t i = 1; i < g.Ladder().size(); ++i) EXPECT_LT(g.Ladder()[i], g.Ladder()[i - 1]);
    // Out-of-range settings are clamped like a player's scale.
    s.minScale = 0.01f;
    s.maxScale = 3.0f;
    ScaleGovernor wide(s);
    EXPECT_FLOAT_EQ(wide.Ladder().front(), kMaxRenderScale);
    EXPECT_FLOAT_EQ(wide.Ladder().back(), kMinRenderScale);
    wide.Reset(0.66f);
    EXPECT_FLOAT_EQ(wide.Scale(), 0.7f);  // the nearest step
}

// Costs made of a part that does not depend on pixels and a part that does.
TEST(ScaleGovernorTest, SettlesWhereTheFrameFitsAndStaysThere) {
    struct Case {
        const char* what;
        double fixedMs, fullPixelsMs;
        float start;
        float expectLow, expectHigh;  // where it must end up
    } cases[] = {
        {"light frame climbs to full scale", 3, 6, 0.5f, 1.0f, 1.0f},
        {"heavy pixels step down until the frame fits", 4, 30, 1.0f, 0.5f, 0.6f},
        {"moderate pixels give up only a little", 8, 10, 1.0f, 0.8f, 0.9f},
        {"the floor holds even when nothing fits", 10, 60, 1.0f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        ScaleGovernor g;
        g.Reset(c.start);
        Cost cost = [&](float s, long) { return c.fixedMs + c.fullPixelsMs * s * s; };
        Outcome r = Drive(g, cost, 3000);
        EXPECT_GE(r.final, c.expectLow - 1e-4f) << c.what;
        EXPECT_LE(r.final, c.expectHigh + 1e-4f) << c.what;
        EXPECT_EQ(r.changesAfter, 0) << c.what << ": the scale kept moving";
        if (r.final > 0.5f + 1e-4f) {
            EXPECT_LT(cost(r.final, 0), g.GetSettings().budgetMs) << c.what;
        }
    }
}

TEST(ScaleGovernorTest, NoisyFramesNearTheBudgetDoNotFlicker) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(0.8, 1.2);
    ScaleGovernor g;
    // About the budget at full scale, give or take a fifth each frame.
    Cost cost = [&](float s, long) { return (4 + 12 * s * s) * jitter(rng); };
    Outcome r = Drive(g, cost, 6000, 0);
    EXPECT_LE(r.changes, 6) << "the scale jumped back and forth";
}

TEST(ScaleGovernorTest, FewerPixelsThatBuyNothingAreGivenBack) {
    // The frame is slow for a reason pixels do not change (geometry, say).
    ScaleGovernor g;
    Cost cost = [](float, long) { return 30.0; };
    Outcome r = Drive(g, cost, 6000, 0);
    EXPECT_FLOAT_EQ(r.final, 1.0f);
    EXPECT_EQ(r.changes, 2) << "one step down to try, one back";
}

TEST(ScaleGovernorTest, OneLongFrameChangesNothing) {
    ScaleGovernor g;
    g.Reset(1.0f);
    Cost cost = [](float s, long f) { return f == 100 ? 250.0 : 2 + 8 * s * s; };
    Outcome r = Drive(g, cost, 1000, 0);
    EXPECT_EQ(r.changes, 0);
    EXPECT_FLOAT_EQ(r.final, 1.0f);
}

TEST(ScaleGovernorTest, FollowsTheSceneDownAndBackUp) {
    ScaleGovernor g;
    g.Reset(1.0f);
    // A heavy scene for 2000 frames, then a light one.
    Cost cost = [](float s, long f) { return f < 2000 ? 4 + 30 * s * s : 2 + 6 * s * s; };
    for (long f = 0; f < 2000; ++f) g.Frame(cost(g.Scale(), f));
    EXPECT_LE(g.Scale(), 0.6f);
    for (long f = 2000; f < 4000; ++f) g.Frame(cost(g.Scale(), f));
    EXPECT_FLOAT_EQ(g.Scale(), 1.0f);
}

TEST(ScaleGovernorTest, BadTimesAreIgnored) {
    ScaleGovernor g;
    g.Reset(0.7f);
    for (double bad : {-5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        for (int i = 0; i < 200; ++i) EXPECT_FALSE(g.Frame(bad));
    EXPECT_FLOAT_EQ(g.Scale(), 0.7f);
}

}  // namespace
}  // namespace cl::render
