#include "shell/Register.h"

#include "shell/BootScene.h"
#include "shell/ButtonListener.h"
#include "shell/ButtonListenerCS.h"
#include "shell/MenuScenes.h"
#include "shell/LanguageSelection.h"
#include "shell/Monitor.h"
#include "shell/MusicPlayer.h"
#include "shell/MusicPlayingScript.h"
#include "shell/ObjectRotater.h"
#include "shell/PlayerSelection.h"

namespace cl {

void RegisterShell() {
    RegisterBootScene();  // build index 0
    RegisterMenuScenes();

    Monitor::RegisterStatics();
    ButtonListener::RegisterStatics();
    ButtonListenerCS::RegisterStatics();
    PlayerSelection::RegisterStatics();
    ObjectRotater::RegisterStatics();
    MusicPlayingScript::RegisterStatics();
    MusicPlayer::RegisterStatics();
    LanguageSelection::RegisterStatics();
}

}  // namespace cl
