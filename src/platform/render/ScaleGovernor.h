// Dynamic resolution for the 3D layer. The governor watches how long frames
// take and moves the render scale one step at a time along a fixed ladder:
// down when frames run over the budget, up only when the step above is
// expected to fit with room to spare. Three things keep it from flickering
// between two steps: the thresholds for down and up lie apart, every change
// is followed by a settling time before the next judgement, and the cost
// measured at a step is remembered for a while, so the governor does not
// climb straight back to a step it just left for being too slow.
// Pure arithmetic: no clock, no GL; fed one frame time at a time.
#pragma once

#include <cstddef>
#include <vector>

namespace cl::render {

// Render scales a player may ask for; anything else is clamped into range.
inline constexpr float kMinRenderScale = 0.25f;
inline constexpr float kMaxRenderScale = 1.0f;
// Clamps to [kMinRenderScale, kMaxRenderScale]; a value that is not a
// number falls back to 1.
float ClampRenderScale(float scale);

class ScaleGovernor {
public:
    struct Settings {
        float minScale = 0.5f;
        float maxScale = 1.0f;
        double budgetMs = 1000.0 / 60.0;
        double downAt = 0.92;   // mean over this share of the budget: step down
        double upBelow = 0.72;  // expected cost at the step above under this share: step up
        int window = 12;        // frames averaged for a judgement
        int settle = 20;        // frames ignored after a change (the new size's first frames)
        int remember = 600;     // frames a step's measured cost is trusted
    };

    ScaleGovernor() : ScaleGovernor(Settings{}) {}
    explicit ScaleGovernor(Settings s);
    // Starts over at the ladder step nearest `scale`, forgetting what was measured.
    void Reset(float scale);
    // One frame's work in milliseconds; true when the scale changed.
    bool Frame(double workMs);
    float Scale() const { return ladder[step]; }
    const Settings& GetSettings() const { return settings; }
    // The steps, largest first.
    const std::vector<float>& Ladder() const { return ladder; }

private:
    struct Memory {
        double cost = 0;   // mean frame work measured at this step
        long at = -1;      // frame it was measured; -1 never
    };
    bool Known(size_t s) const;

    Settings settings;
    std::vector<float> ladder;
    std::vector<Memory> memory;
    size_t step = 0;
    long frame = 0;
    long quietUntil = 0;
    size_t floorStep = 0;  // lowest step worth going to (a step down that gained nothing stops the descent)
    bool floored = false;
    double floorCost = 0;
    bool checkGain = false;  // the last change was a step down: see whether it paid
    std::vector<double> recent;
};

}  // namespace cl::render
