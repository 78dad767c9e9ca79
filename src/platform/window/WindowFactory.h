// The factory the runner uses for windowed runs. Kept apart from the window
// classes so that a program choosing its front end sees no SDL header.
#pragma once

#include "platform/automation/Runner.h"

#include <memory>

namespace cl {

std::unique_ptr<Frontend> MakeWindowFrontend();

}  // namespace cl
