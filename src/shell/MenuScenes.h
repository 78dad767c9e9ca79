#pragma once

namespace cl {
// "FirstScene" (main menu), "AreaScene" (level map) and "HelpScene".
void RegisterMenuScenes();
}
