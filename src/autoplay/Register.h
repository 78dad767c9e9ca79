// The autoplayer's registration: installs it as the runner's input made by code.
#pragma once

namespace cl {
void RegisterAutoplay();
}
