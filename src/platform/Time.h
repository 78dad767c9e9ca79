// Game and real clocks. The engine advances them once per frame; everything
// else only reads them.
#pragma once

namespace cl {

struct Time {
    static constexpr float fixedDeltaTime = 0.02f;
    static float timeScale;            // 0 freezes game time
    static float deltaTime;            // game seconds of this frame (scaled)
    static float unscaledDeltaTime;    // real seconds of this frame
    static double time;                // game seconds since start
    static double realtimeSinceStartup;
    static double fixedTime;           // game time of the last physics step
    static long frameCount;            // frames started so far; the first frame is 0
    static int targetFrameRate;        // -1: as fast as the display allows
    static bool inFixedStep;
    static void Reset();
};

}  // namespace cl
