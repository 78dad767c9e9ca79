/*
 * Passes four of the button's events straight to the Monitor in delegateObject, looked up afresh
 * on each event; with no Monitor there, the event is dropped.
 */
#include "shell/FireButton.h"

#include "hub/Monitor.h"

namespace cl {

void FireButton::OnButtonDown() {
    if (Monitor* hub = Monitor::delegateObject.Get()) hub->FireButtonDown();
}

void FireButton::OnButtonEnter() {
    if (Monitor* hub = Monitor::delegateObject.Get()) hub->FireButtonEnter();
}

void FireButton::OnButtonUp() {
    if (Monitor* hub = Monitor::delegateObject.Get()) hub->FireButtonUp();
}

void FireButton::OnButtonExit() {
    if (Monitor* hub = Monitor::delegateObject.Get()) hub->FireButtonExit();
}

}  // namespace cl
