// Waits that ignore the game time scale, for the promotion panel's screen
// rotation, which must keep going while a level is paused.
#pragma once

#include "platform/Routine.h"

namespace cl {

struct StaticCoroutine {
    // Ends once the real time since start is no longer below now + delay,
    // checked once a frame; a delay of 0 or less ends at its first check.
    static detail::WaitAwaiter WaitForRealTime(float delay);
};

}  // namespace cl
