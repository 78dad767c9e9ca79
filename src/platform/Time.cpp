/*
 * Gives the shared clocks their start values. Reset repeats the same values by hand, so a changed
 * default has to be changed in both places.
 */
#include "platform/Time.h"

namespace cl {

float Time::timeScale = 1.0f;
float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
double Time::time = 0.0;
double Time::realtimeSinceStartup = 0.0;
double Time::fixedTime = 0.0;
long Time::frameCount = 0;
int Time::targetFrameRate = -1;
bool Time::inFixedStep = false;

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = 0.0f;
    time = realtimeSinceStartup = fixedTime = 0.0;
    frameCount = 0;
    targetFrameRate = -1;
    inFixedStep = false;
}

}  // namespace cl
