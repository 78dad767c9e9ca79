// Easing curves: t in [0, 1] maps to progress, 0 at the start and 1 at the end
// (back, elastic and spring overshoot in between).
#pragma once

#include <optional>
#include <string_view>

namespace cl {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
    Spring,
};

constexpr int kEaseCount = static_cast<int>(Ease::Spring) + 1;

float Evaluate(Ease ease, float t);
// "easeInSine", "easeOutElastic", "linear", "spring".
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace cl
