#include "game/Game.h"

#include "arena/Register.h"
#include "art/Art.h"
#include "art/Gallery.h"
#include "art/Sounds.h"
#include "autoplay/Register.h"
#include "enemies/Register.h"
#include "level/EnemyPreview.h"
#include "level/LevelPreview.h"
#include "level/Register.h"
#include "platform/Engine.h"
#include "platform/StaticState.h"
#include "platform/automation/Script.h"
#include "promo/Register.h"
#include "services/Register.h"
#include "shell/ButtonResponder.h"
#include "shell/Register.h"
#include "ui/ButtonListenerCS.h"
#include "ui/Register.h"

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

    // Scenes in build order: the shell's first (build index 0 is its boot
    // scene), then the levels.
    RegisterShell();
    RegisterUi();
    RegisterServices();
    RegisterLevel();
    RegisterEnemies();
    // A designer's view of the soldier templates, after the level scenes.
    RegisterEnemyPreviewScene();
    RegisterArena();
    RegisterPromo();
    // The team's model viewer comes last, after every scene of the game.
    art::RegisterGalleryScene();
    RegisterLevelPreviewScene();
    RegisterAutoplay();  // the runner's --autoplay and the window's attract mode

    Script::SetButtonLocator(LocateButton);
    StaticState::RequireAllRegistered();
}

}  // namespace cl
