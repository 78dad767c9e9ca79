/*
 * Registers the shell's scenes, then has each class with shared statics add its own dump and reset
 * to the state registry. Analytics gets its entry written out here, built from the events it
 * reports as sent.
 */
#include "shell/Register.h"

#include "hub/LanguageSelection.h"
#include "hub/Monitor.h"
#include "platform/Analytics.h"
#include "platform/StaticState.h"
#include "shell/BootScene.h"
#include "shell/MenuScenes.h"
#include "shell/MusicPlayer.h"
#include "shell/MusicPlayingScript.h"
#include "shell/ObjectRotater.h"
#include "shell/PlayerSelection.h"
#include "ui/ButtonListener.h"
#include "ui/ButtonListenerCS.h"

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
    // The progression events sent this run, for the state dump.
    StaticState::Register(
        "Analytics",
        [] {
            // Starting from an explicit array makes a run without events dump as an empty list.
            // Otherwise each entry pairs the status name with the event name, in the order Sent
            // gives them.
            Json sent = Json::array();
            for (const auto& e : Analytics::Sent()) sent.push_back({ProgressionStatusName(e.status), e.name});
            return Json{{"sent", sent}};
        },
        [] { Analytics::Reset(); });
}

}  // namespace cl
