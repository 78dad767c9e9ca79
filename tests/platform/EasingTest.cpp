// Easing curves against values computed independently of Easing.cpp: the
// table below was produced from the easings.net / Robert Penner closed forms
// (e.g. easeOutQuad = 1 - (1 - t)^2, easeInOutElastic with (20t - 11.125) * 2pi / 4.5,
// easeInOutBounce = (1 - outBounce(1 - 2t)) / 2) in double precision with
// Python's math module, and written out to 9 significant digits. Many rows
// can be checked by hand: easeInQuad(0.25) = 1/16, easeOutElastic(0.1) =
// 2^-1 * sin(0.025 * 2pi / 0.3 = pi/6) + 1 = 1.25, easeInElastic(0.5) =
// -2^-5 * sin(-23pi/6) = -1/64, easeOutBounce(0.5) = 7.5625 * (0.5 - 1.5/2.75)^2
// + 0.75 = 0.765625.
#include "platform/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using cl::Ease;

// One sample of one curve. The expected value is a double so that the reference carries more
// digits than the float result it is compared with.
struct Point {
    Ease ease;
    float t;
    double expected;
};

constexpr Point kTable[] = {
    {Ease::Linear, 0.1f, 0.1},
    {Ease::Linear, 0.25f, 0.25},
    {Ease::Linear, 0.5f, 0.5},
    {Ease::Linear, 0.75f, 0.75},
    {Ease::Linear, 0.9f, 0.9},
    {Ease::InQuad, 0.1f, 0.01},
    {Ease::InQuad, 0.25f, 0.0625},
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::InQuad, 0.75f, 0.5625},
    {Ease::InQuad, 0.9f, 0.81},
    {Ease::OutQuad, 0.1f, 0.19},
    {Ease::OutQuad, 0.25f, 0.4375},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::OutQuad, 0.75f, 0.9375},
    {Ease::OutQuad, 0.9f, 0.99},
    {Ease::InOutQuad, 0.1f, 0.02},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InOutQuad, 0.5f, 0.5},
    {Ease::InOutQuad, 0.75f, 0.875},
    {Ease::InOutQuad, 0.9f, 0.98},
    {Ease::InCubic, 0.1f, 0.001},
    {Ease::InCubic, 0.25f, 0.015625},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::InCubic, 0.75f, 0.421875},
    {Ease::InCubic, 0.9f, 0.729},
    {Ease::OutCubic, 0.1f, 0.271},
    {Ease::OutCubic, 0.25f, 0.578125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::OutCubic, 0.75f, 0.984375},
    {Ease::OutCubic, 0.9f, 0.999},
    {Ease::InOutCubic, 0.1f, 0.004},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InOutCubic, 0.5f, 0.5},
    {Ease::InOutCubic, 0.75f, 0.9375},
    {Ease::InOutCubic, 0.9f, 0.996},
    {Ease::InQuart, 0.1f, 0.0001},
    {Ease::InQuart, 0.25f, 0.00390625},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::InQuart, 0.75f, 0.31640625},
    {Ease::InQuart, 0.9f, 0.6561},
    {Ease::OutQuart, 0.1f, 0.3439},
    {Ease::OutQuart, 0.25f, 0.68359375},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::OutQuart, 0.75f, 0.99609375},
    {Ease::OutQuart, 0.9f, 0.9999},
    {Ease::InOutQuart, 0.1f, 0.0008},
    {Ease::InOutQuart, 0.25f, 0.03125},
    {Ease::InOutQuart, 0.5f, 0.5},
    {Ease::InOutQuart, 0.75f, 0.96875},
    {Ease::InOutQuart, 0.9f, 0.9992},
    {Ease::InQuint, 0.1f, 1e-05},
    {Ease::InQuint, 0.25f, 0.0009765625},
    {Ease::InQuint, 0.5f, 0.03125},
    {Ease::InQuint, 0.75f, 0.237304688},
    {Ease::InQuint, 0.9f, 0.59049},
    {Ease::OutQuint, 0.1f, 0.40951},
    {Ease::OutQuint, 0.25f, 0.762695312},
    {Ease::OutQuint, 0.5f, 0.96875},
    {Ease::OutQuint, 0.75f, 0.999023438},
    {Ease::OutQuint, 0.9f, 0.99999},
    {Ease::InOutQuint, 0.1f, 0.00016},
    {Ease::InOutQuint, 0.25f, 0.015625},
    {Ease::InOutQuint, 0.5f, 0.5},
    {Ease::InOutQuint, 0.75f, 0.984375},
    {Ease::InOutQuint, 0.9f, 0.99984},
    {Ease::InSine, 0.1f, 0.0123116594},
    {Ease::InSine, 0.25f, 0.0761204675},
    {Ease::InSine, 0.5f, 0.292893219},
    {Ease::InSine, 0.75f, 0.617316568},
    {Ease::InSine, 0.9f, 0.843565535},
    {Ease::OutSine, 0.1f, 0.156434465},
    {Ease::OutSine, 0.25f, 0.382683432},
    {Ease::OutSine, 0.5f, 0.707106781},
    {Ease::OutSine, 0.75f, 0.923879533},
    {Ease::OutSine, 0.9f, 0.987688341},
    {Ease::InOutSine, 0.1f, 0.0244717419},
    {Ease::InOutSine, 0.25f, 0.146446609},
    {Ease::InOutSine, 0.5f, 0.5},
    {Ease::InOutSine, 0.75f, 0.853553391},
    {Ease::InOutSine, 0.9f, 0.975528258},
    {Ease::InExpo, 0.1f, 0.001953125},
    {Ease::InExpo, 0.25f, 0.00552427173},
    {Ease::InExpo, 0.5f, 0.03125},
    {Ease::InExpo, 0.75f, 0.176776695},
    {Ease::InExpo, 0.9f, 0.5},
    {Ease::OutExpo, 0.1f, 0.5},
    {Ease::OutExpo, 0.25f, 0.823223305},
    {Ease::OutExpo, 0.5f, 0.96875},
    {Ease::OutExpo, 0.75f, 0.994475728},
    {Ease::OutExpo, 0.9f, 0.998046875},
    {Ease::InOutExpo, 0.1f, 0.001953125},
    {Ease::InOutExpo, 0.25f, 0.015625},
    {Ease::InOutExpo, 0.5f, 0.5},
    {Ease::InOutExpo, 0.75f, 0.984375},
    {Ease::InOutExpo, 0.9f, 0.998046875},
    {Ease::InCirc, 0.1f, 0.00501256289},
    {Ease::InCirc, 0.25f, 0.0317541634},
    {Ease::InCirc, 0.5f, 0.133974596},
    {Ease::InCirc, 0.75f, 0.338562172},
    {Ease::InCirc, 0.9f, 0.564110106},
    {Ease::OutCirc, 0.1f, 0.435889894},
    {Ease::OutCirc, 0.25f, 0.661437828},
    {Ease::OutCirc, 0.5f, 0.866025404},
    {Ease::OutCirc, 0.75f, 0.968245837},
    {Ease::OutCirc, 0.9f, 0.994987437},
    {Ease::InOutCirc, 0.1f, 0.0101020514},
    {Ease::InOutCirc, 0.25f, 0.0669872981},
    {Ease::InOutCirc, 0.5f, 0.5},
    {Ease::InOutCirc, 0.75f, 0.933012702},
    {Ease::InOutCirc, 0.9f, 0.989897949},
    {Ease::InBack, 0.1f, -0.01431422},
    {Ease::InBack, 0.25f, -0.0641365625},
    {Ease::InBack, 0.5f, -0.0876975},
    {Ease::InBack, 0.75f, 0.182590312},
    {Ease::InBack, 0.9f, 0.59117202},
    {Ease::OutBack, 0.1f, 0.40882798},
    {Ease::OutBack, 0.25f, 0.817409688},
    {Ease::OutBack, 0.5f, 1.0876975},
    {Ease::OutBack, 0.75f, 1.06413656},
    {Ease::OutBack, 0.9f, 1.01431422},
    {Ease::InOutBack, 0.1f, -0.037518552},
    {Ease::InOutBack, 0.25f, -0.0996818437},
    {Ease::InOutBack, 0.5f, 0.5},
    {Ease::InOutBack, 0.75f, 1.09968184},
    {Ease::InOutBack, 0.9f, 1.03751855},
    {Ease::InBounce, 0.1f, 0.011875},
    {Ease::InBounce, 0.25f, 0.02734375},
    {Ease::InBounce, 0.5f, 0.234375},
    {Ease::InBounce, 0.75f, 0.52734375},
    {Ease::InBounce, 0.9f, 0.924375},
    {Ease::OutBounce, 0.1f, 0.075625},
    {Ease::OutBounce, 0.25f, 0.47265625},
    {Ease::OutBounce, 0.5f, 0.765625},
    {Ease::OutBounce, 0.75f, 0.97265625},
    {Ease::OutBounce, 0.9f, 0.988125},
    {Ease::InOutBounce, 0.1f, 0.03},
    {Ease::InOutBounce, 0.25f, 0.1171875},
    {Ease::InOutBounce, 0.5f, 0.5},
    {Ease::InOutBounce, 0.75f, 0.8828125},
    {Ease::InOutBounce, 0.9f, 0.97},
    {Ease::InElastic, 0.1f, 0.001953125},
    {Ease::InElastic, 0.25f, -0.00552427173},
    {Ease::InElastic, 0.5f, -0.015625},
    {Ease::InElastic, 0.75f, 0.0883883476},
    {Ease::InElastic, 0.9f, -0.25},
    {Ease::OutElastic, 0.1f, 1.25},
    {Ease::OutElastic, 0.25f, 0.911611652},
    {Ease::OutElastic, 0.5f, 1.015625},
    {Ease::OutElastic, 0.75f, 1.00552427},
    {Ease::OutElastic, 0.9f, 0.998046875},
    {Ease::InOutElastic, 0.1f, 0.000339156597},
    {Ease::InOutElastic, 0.25f, 0.0119694444},
    {Ease::InOutElastic, 0.5f, 0.5},
    {Ease::InOutElastic, 0.75f, 0.988030556},
    {Ease::InOutElastic, 0.9f, 0.999660843},
    {Ease::Spring, 0.1f, 0.312876642},
    {Ease::Spring, 0.25f, 0.663336709},
    {Ease::Spring, 0.5f, 1.0510158},
    {Ease::Spring, 0.75f, 0.986345141},
    {Ease::Spring, 0.9f, 1.00421815},
};

// Makes an owned string from the curve's name, for use in failure messages.
std::string Label(Ease e) { return std::string(cl::EaseName(e)); }

// The main accuracy check. It uses EXPECT, not ASSERT, so one wrong curve does not hide the
// others, and the message names the curve and the time.
TEST(EasingTest, MatchesIndependentlyComputedValues) {
    for (const Point& p : kTable) {
        // The tolerance leaves room for float rounding, including that of t itself. 0.9f is about
        // 2.4e-8 below 0.9, and InQuint has a slope of about 3.3 there, so the input alone shifts
        // the result by some 8e-8.
        EXPECT_NEAR(cl::Evaluate(p.ease, p.t), p.expected, 1e-6) << Label(p.ease) << " at t = " << p.t;
    }
}

// The accuracy test walks the table, not the enum, so a curve without rows would pass it
// unnoticed. This test closes that gap: a new curve that raises kEaseCount needs rows in the table
// as well.
TEST(EasingTest, TableCoversEveryCurve) {
    std::set<int> seen;
    // The set folds the five rows of a curve into one entry, so its size is the number of
    // different curves.
    for (const Point& p : kTable) seen.insert(static_cast<int>(p.ease));
    EXPECT_EQ(static_cast<int>(seen.size()), cl::kEaseCount);
}

// Repeats a few points with a tighter limit than the table's: EXPECT_FLOAT_EQ allows four units in
// the last place, which for these values is well under 1e-6.
TEST(EasingTest, HandCheckedPoints) {
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::InQuad, 0.25f), 0.0625f);
    // 1 - (1 - 0.5)^3 = 1 - 0.125.
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::OutCubic, 0.5f), 0.875f);
    // The first half of the curve is 8t^4, so 8 / 256 = 0.03125.
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::InOutQuart, 0.25f), 0.03125f);
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::OutBounce, 0.5f), 0.765625f);
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::OutElastic, 0.1f), 1.25f);
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::InElastic, 0.5f), -0.015625f);
    // 2^(10 * 0.5 - 10) = 2^-5.
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::InExpo, 0.5f), 0.03125f);
    // (1 - cos(pi / 2)) / 2, the middle of the curve.
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::InOutSine, 0.5f), 0.5f);
    // easeInBack(0.5) = 0.25 * (2.70158 * 0.5 - 1.70158)
    EXPECT_FLOAT_EQ(cl::Evaluate(Ease::InBack, 0.5f), -0.0876975f);
}

TEST(EasingTest, EndpointsAreExactForEveryCurve) {
    for (int i = 0; i < cl::kEaseCount; ++i) {
        // The cast relies on the enum being numbered from 0 to kEaseCount - 1 without gaps; the
        // other loops over all curves rely on it too.
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(cl::Evaluate(e, 0.0f), 0.0f) << Label(e);
        EXPECT_EQ(cl::Evaluate(e, 1.0f), 1.0f) << Label(e);
    }
}

// Times before the start give the start value and times past the end give the end value, for every
// curve, also those that overshoot in between.
TEST(EasingTest, InputOutsideTheRangeIsClamped) {
    for (int i = 0; i < cl::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(cl::Evaluate(e, -0.5f), 0.0f) << Label(e);
        EXPECT_EQ(cl::Evaluate(e, 1.5f), 1.0f) << Label(e);
        // NaN has to come out as 0. Every ordered comparison with NaN is false, so a clamp written
        // as "if t < 0" and "if t > 1" would let it through into the formula; keep this case in
        // mind when changing the clamp.
        EXPECT_EQ(cl::Evaluate(e, std::nanf("")), 0.0f) << Label(e);
    }
}

// Checks how the curves of a family relate, which needs no reference values and covers more times
// than the table. An In curve is its Out curve turned half round: InQuad(0.25) = 0.0625 and 1 -
// OutQuad(0.75) = 1 - 0.9375 give the same number.
TEST(EasingTest, InAndOutMirrorEachOtherAndInOutMeetsAtHalf) {
    // The order within a row matters, since the loop uses index 0 as In, 1 as Out and 2 as InOut.
    // Linear and Spring are not listed because they have no such partners.
    const Ease families[][3] = {
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},       {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}, {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    };
    for (const auto& f : families) {
        // Runs t from 0.05 to 0.95. Counting in whole numbers and dividing keeps rounding errors
        // from adding up from step to step.
        for (int k = 1; k < 20; ++k) {
            const float t = k / 20.0f;
            // The limit is wider than the table's because both sides are rounded results and 1 - t
            // is rounded as well.
            EXPECT_NEAR(cl::Evaluate(f[0], t), 1.0f - cl::Evaluate(f[1], 1.0f - t), 1e-5) << Label(f[0]) << " " << t;
            // An InOut curve is its own mirror image about the point (0.5, 0.5). InOutBack gives
            // about -0.0997 at 0.25 and 1.0997 at 0.75, which add up to 1.
            EXPECT_NEAR(cl::Evaluate(f[2], t), 1.0f - cl::Evaluate(f[2], 1.0f - t), 1e-5) << Label(f[2]) << " " << t;
        }
        // At t = 0.5 the mirror check compares a value with one minus itself, so its limit of 1e-5
        // already holds the value within 5e-6 of one half. This line narrows that to 1e-6.
        EXPECT_NEAR(cl::Evaluate(f[2], 0.5f), 0.5f, 1e-6) << Label(f[2]);
    }
}

// Each curve must have a name, the name must lead back to the same curve, and no two curves may
// share one.
TEST(EasingTest, NamesRoundTrip) {
    std::set<std::string> names;
    for (int i = 0; i < cl::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        const std::string_view name = cl::EaseName(e);
        ASSERT_FALSE(name.empty()) << i;
        names.insert(std::string(name));
        const auto back = cl::EaseFromName(name);
        // Has to be an ASSERT: the next line reads the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(*back, e) << name;
    }
    // A name used twice would be stored once in the set and leave it smaller than the number of
    // curves.
    EXPECT_EQ(static_cast<int>(names.size()), cl::kEaseCount);
}

// The round trip would pass with any consistent spelling, so the spelling itself is fixed here.
// Renaming a curve breaks whatever looks it up by the old text.
TEST(EasingTest, NamesAreTheGameSpelling) {
    EXPECT_EQ(cl::EaseName(Ease::Linear), "linear");
    EXPECT_EQ(cl::EaseName(Ease::InQuad), "easeInQuad");
    EXPECT_EQ(cl::EaseName(Ease::OutQuad), "easeOutQuad");
    EXPECT_EQ(cl::EaseName(Ease::InOutQuad), "easeInOutQuad");
    EXPECT_EQ(cl::EaseName(Ease::InSine), "easeInSine");
    EXPECT_EQ(cl::EaseName(Ease::InOutSine), "easeInOutSine");
    EXPECT_EQ(cl::EaseName(Ease::OutCubic), "easeOutCubic");
    EXPECT_EQ(cl::EaseName(Ease::InOutBack), "easeInOutBack");
    EXPECT_EQ(cl::EaseName(Ease::OutBounce), "easeOutBounce");
    EXPECT_EQ(cl::EaseName(Ease::OutElastic), "easeOutElastic");
    EXPECT_EQ(cl::EaseName(Ease::InOutElastic), "easeInOutElastic");
    EXPECT_EQ(cl::EaseName(Ease::Spring), "spring");
}

// Lookup is exact: other letter case, added hyphens and a trailing space are all refused, and the
// caller gets an empty optional instead of a default curve.
TEST(EasingTest, UnknownNamesAreRejected) {
    EXPECT_FALSE(cl::EaseFromName("").has_value());
    EXPECT_FALSE(cl::EaseFromName("easeinsine").has_value());
    EXPECT_FALSE(cl::EaseFromName("ease-in-sine").has_value());
    EXPECT_FALSE(cl::EaseFromName("easeInSine ").has_value());
    EXPECT_FALSE(cl::EaseFromName("punch").has_value());
    // One past the last curve has to give an empty name, so the lookup must check its range before
    // using the value as an index.
    EXPECT_EQ(cl::EaseName(static_cast<Ease>(cl::kEaseCount)), "");
}

}  // namespace
