// Easing curves by Robert Penner's formulas (begin 0, change 1, duration 1),
// plus iTween's "spring". Computed in double and returned as float.
//
// Input outside [0, 1] is clamped, and the ends are exact: t <= 0 (or NaN)
// gives 0 and t >= 1 gives 1 for every curve, so a tween always lands exactly
// on its target whatever rounding the formula has at t = 1.
#include "platform/Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace cl {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;             // Penner's overshoot s (about 10 %)
constexpr double kBackInOut = kBack * 1.525;  // s for in-out back

double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The out curve turned half a circle: time runs backwards and progress is taken from 1. InElastic
// and OutElastic mirror each other in the same way.
double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }

// Penner's elastic with amplitude 1: s = p / (2 pi) * asin(1) = p / 4.
double InElastic(double t, double p) {
    const double s = p / 4.0;
    const double u = t - 1.0;
    // The wave grows towards the end, where u = 0 and the sine is -1, giving 1. At t = 0 about
    // -0.0005 would be left over, which Evaluate's clamp hides.
    return -(std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p));
}

double OutElastic(double t, double p) {
    const double s = p / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p) + 1.0;
}

// Expects t strictly between 0 and 1, as Evaluate passes it. The circular curves take square roots
// and the spring a fractional power, which would give NaN for some t outside that range.
double Curve(Ease ease, double t) {
    switch (ease) {
    case Ease::Linear: return t;

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0);
    case Ease::InOutQuad:
        if (t < 0.5) return 2.0 * t * t;
        return -0.5 * ((2.0 * t - 1.0) * (2.0 * t - 3.0) - 1.0);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const double u = t - 1.0; return u * u * u + 1.0; }
    case Ease::InOutCubic: {
        if (t < 0.5) return 4.0 * t * t * t;
        // In the second halves u runs from -1 at the middle to 0 at the end, and both halves meet
        // at 0.5. For t = 0.75, u is -0.5 and the result is 0.5 * (-0.125 + 2) = 0.9375.
        const double u = 2.0 * t - 2.0;
        return 0.5 * (u * u * u + 2.0);
    }

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { const double u = t - 1.0; return -(u * u * u * u - 1.0); }
    case Ease::InOutQuart: {
        if (t < 0.5) return 8.0 * t * t * t * t;
        const double u = 2.0 * t - 2.0;
        // An even power loses the sign of u, so the curve is subtracted here where the cubic and
        // quintic add it.
        return -0.5 * (u * u * u * u - 2.0);
    }

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { const double u = t - 1.0; return u * u * u * u * u + 1.0; }
    case Ease::InOutQuint: {
        if (t < 0.5) return 16.0 * t * t * t * t * t;
        const double u = 2.0 * t - 2.0;
        return 0.5 * (u * u * u * u * u + 2.0);
    }

    case Ease::InSine: return 1.0 - std::cos(t * (kPi / 2.0));
    case Ease::OutSine: return std::sin(t * (kPi / 2.0));
    case Ease::InOutSine: return -0.5 * (std::cos(kPi * t) - 1.0);

    case Ease::InExpo: return std::pow(2.0, 10.0 * (t - 1.0));
    case Ease::OutExpo: return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        if (t < 0.5) return 0.5 * std::pow(2.0, 10.0 * (2.0 * t - 1.0));
        return 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * t - 1.0)));

    case Ease::InCirc: return -(std::sqrt(1.0 - t * t) - 1.0);
    case Ease::OutCirc: { const double u = t - 1.0; return std::sqrt(1.0 - u * u); }
    case Ease::InOutCirc: {
        if (t < 0.5) return -0.5 * (std::sqrt(1.0 - 4.0 * t * t) - 1.0);
        const double u = 2.0 * t - 2.0;
        return 0.5 * (std::sqrt(1.0 - u * u) + 1.0);
    }

    // Negative until t is about 0.63, which is the pull back before the move: t = 0.5 gives about
    // -0.088.
    case Ease::InBack: return t * t * ((kBack + 1.0) * t - kBack);
    case Ease::OutBack: { const double u = t - 1.0; return u * u * ((kBack + 1.0) * u + kBack) + 1.0; }
    case Ease::InOutBack: {
        constexpr double s = kBackInOut;
        if (t < 0.5) { const double u = 2.0 * t; return 0.5 * (u * u * ((s + 1.0) * u - s)); }
        const double u = 2.0 * t - 2.0;
        return 0.5 * (u * u * ((s + 1.0) * u + s) + 2.0);
    }

    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5) return 0.5 * InBounce(2.0 * t);
        return 0.5 * OutBounce(2.0 * t - 1.0) + 0.5;

    case Ease::InElastic: return InElastic(t, 0.3);
    case Ease::OutElastic: return OutElastic(t, 0.3);
    case Ease::InOutElastic: {
        constexpr double p = 0.3 * 1.5;
        if (t < 0.5) return 0.5 * InElastic(2.0 * t, p);
        // Same as half the out curve plus 0.5, so it carries on from where the first half ends.
        return 0.5 * (OutElastic(2.0 * t - 1.0, p) - 1.0) + 1.0;
    }

    case Ease::Spring:
        // A sine that speeds up and dies away is added to t, and the last factor pushes the whole
        // upwards early on. At t = 0.5 this already gives about 1.05, past the target.
        return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1.0 - t, 2.2) + t) *
               (1.0 + 1.2 * (1.0 - t));
    }
    return t;  // not a declared curve: linear
}

// Indexed by the enum's value, so the order must match Ease line by line. An entry left out would
// still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "spring",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Curve(ease, static_cast<double>(t)));
}

std::string_view EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    // A value cast from an out-of-range number gets an empty name instead of reading past the
    // table.
    if (i < 0 || i >= kEaseCount) return {};
    return kNames[static_cast<size_t>(i)];
}

// The match is exact, including case: "easeInSine" is found, "InSine" is not.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace cl
