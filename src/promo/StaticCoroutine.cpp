/*
 * Turns a real-time delay into a fixed end time; the negated test makes a NaN delay end at its
 * first check.
 */
#include "promo/StaticCoroutine.h"

#include "platform/Time.h"

namespace cl {

detail::WaitAwaiter StaticCoroutine::WaitForRealTime(float delay) {
    const double end = Time::realtimeSinceStartup + delay;
    return WaitUntil([end] { return !(Time::realtimeSinceStartup < end); });
}

}  // namespace cl
