#pragma once

namespace cl {
// "HelpScene": how to play, by touch and by mouse and keyboard.
void RegisterHelpScene();
}
