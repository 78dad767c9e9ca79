#include "platform/render/ScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace cl::render {

namespace {
// Steps a player would not see jump: about a tenth of the pixels each near
// the top, coarser where the picture is already soft.
constexpr float kSteps[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.42f, 0.35f, 0.3f, 0.25f};
constexpr float kEps = 1e-4f;
}  // namespace

float ClampRenderScale(float scale) {
    if (!std::isfinite(scale)) return kMaxRenderScale;
    return std::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

ScaleGovernor::ScaleGovernor(Settings s) : settings(s) {
    settings.maxScale = ClampRenderScale(settings.maxScale);
    settings.minScale = std::min(ClampRenderScale(settings.minScale), settings.maxScale);
    settings.window = std::max(settings.window, 1);
    settings.settle = std::max(settings.settle, 0);
    for (float f : kSteps)
        if (f <= settings.maxScale + kEps && f >= settings.minScale - kEps) ladder.push_back(f);
    if (ladder.empty() || ladder.front() < settings.maxScale - kEps) ladder.insert(ladder.begin(), settings.maxScale);
    if (ladder.back() > settings.minScale + kEps) ladder.push_back(settings.minScale);
    Reset(settings.maxScale);
}

void ScaleGovernor::Reset(float scale) {
    step = 0;
    for (size_t i = 1; i < ladder.size(); ++i)
        if (std::abs(ladder[i] - scale) < std::abs(ladder[step] - scale)) step = i;
    memory.assign(ladder.size(), Memory{});
    recent.clear();
    frame = 0;
    quietUntil = 0;
    floorStep = ladder.size() - 1;
    floored = false;
    floorCost = 0;
    checkGain = false;
}

bool ScaleGovernor::Known(size_t s) const {
    return memory[s].at >= 0 && frame - memory[s].at <= settings.remember;
}

bool ScaleGovernor::Frame(double workMs) {
    ++frame;
    if (frame <= quietUntil || !std::isfinite(workMs) || workMs < 0) return false;
    recent.push_back(workMs);
    if (static_cast<int>(recent.size()) < settings.window) return false;
    // The median: one long frame (a scene load, a page fault) moves nothing.
    std::nth_element(recent.begin(), recent.begin() + recent.size() / 2, recent.end());
    const double cost = recent[recent.size() / 2];
    recent.clear();
    memory[step] = {cost, frame};

    // A floor set because a step down bought nothing holds until the scene's
    // cost clearly changes (no retry on a timer: each try would blur the picture).
    if (floored && std::abs(cost - floorCost) > 0.25 * floorCost) {
        floorStep = ladder.size() - 1;
        floored = false;
    }

    auto change = [&](size_t to) {
        step = to;
        quietUntil = frame + settings.settle;
        return true;
    };

    if (checkGain) {
        checkGain = false;
        // Fewer pixels did not make the frame cheaper (the cost is elsewhere):
        // go back to the sharper picture and stay there.
        if (step > 0 && Known(step - 1) && cost > memory[step - 1].cost * 0.97) {
            floorStep = step - 1;
            floored = true;
            floorCost = memory[step - 1].cost;
            return change(step - 1);
        }
    }

    const double budget = settings.budgetMs;
    if (cost > settings.downAt * budget) {
        if (step + 1 < ladder.size() && step + 1 <= floorStep) {
            checkGain = true;
            return change(step + 1);
        }
        return false;
    }
    if (step > 0) {
        const size_t up = step - 1;
        const double ratio = static_cast<double>(ladder[up]) / ladder[step];
        // As if all of the cost were pixels: an overestimate whenever part of
        // it is not, so the step up is taken only when it surely fits.
        double expected = cost * ratio * ratio;
        if (Known(up)) expected = std::max(expected, memory[up].cost);
        if (expected < settings.upBelow * budget) return change(up);
    }
    return false;
}

}  // namespace cl::render
