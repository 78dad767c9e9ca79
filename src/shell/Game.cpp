#include "shell/Game.h"

#include "art/Art.h"
#include "art/Gallery.h"
#include "art/Sounds.h"
#include "level/GamePlay.h"
#include "platform/Engine.h"
#include "platform/automation/Script.h"
#include "promo/AppPromoCanvas.h"
#include "services/AdvertHandler.h"
#include "services/KWBridge.h"
#include "services/TestAds.h"
#include "shell/BootScene.h"
#include "shell/ButtonListener.h"
#include "shell/ButtonListenerCS.h"
#include "shell/ButtonResponder.h"
#include "shell/MenuScenes.h"
#include "shell/Monitor.h"
#include "shell/PlayerSelection.h"
#include "ui/VoBarUpdater.h"
#include "ui/VolabelInstantiater.h"

namespace cl {

namespace {
// The runner's tap_button: the first button on the screen with that number.
Node* LocateButton(int number) {
    if (!Engine::HasCurrent()) return nullptr;
    for (Node* n : Engine::Current().Nodes()) {
        if (!n->ActiveInHierarchy() || !n->VisibleInHierarchy()) continue;
        if (auto* b = n->GetComponent<ButtonResponder>(); b && b->IsLive() && b->buttonNumber == number) return n;
        if (auto* b = n->GetComponent<ButtonResponderCS>(); b && b->IsLive() && b->buttonNumber == number) return n;
    }
    return nullptr;
}
}  // namespace

void RegisterGame() {
    art::RegisterArt();     // pictures and meshes, made on first use
    art::RegisterSounds();  // clips, made on first use

    RegisterBootScene();  // build index 0
    RegisterMenuScenes();
    // The team's model viewer comes last, after every scene of the game.
    art::RegisterGalleryScene();

    Monitor::RegisterStatics();
    ButtonListener::RegisterStatics();
    ButtonListenerCS::RegisterStatics();
    KWBridge::RegisterStatics();
    AdvertHandler::RegisterStatics();
    TestAds::RegisterStatics();
    GamePlay::RegisterStatics();
    PlayerSelection::RegisterStatics();
    AppPromoCanvas::RegisterStatics();
    VoBarUpdater::RegisterStatics();
    VolabelInstantiater::RegisterStatics();

    Script::SetButtonLocator(LocateButton);
}

}  // namespace cl
