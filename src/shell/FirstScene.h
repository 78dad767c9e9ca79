#pragma once

namespace cl {
// "FirstScene": the main menu with the character selection.
void RegisterFirstScene();
}
