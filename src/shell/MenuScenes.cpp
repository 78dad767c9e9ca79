/*
 * Gathers the menu scenes' registrations into one call, so startup code needs no separate
 * includes.
 */
#include "shell/MenuScenes.h"

#include "shell/AreaScene.h"
#include "shell/FirstScene.h"
#include "shell/HelpScene.h"

namespace cl {

void RegisterMenuScenes() {
    RegisterFirstScene();
    RegisterAreaScene();
    RegisterHelpScene();
}

}  // namespace cl
