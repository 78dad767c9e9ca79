#include "shell/Game.h"

#include "art/Art.h"
#include "art/Gallery.h"
#include "art/Sounds.h"
#include "shell/BootScene.h"

namespace cl {

void RegisterGame() {
    art::RegisterArt();     // pictures and meshes, made on first use
    art::RegisterSounds();  // clips, made on first use
    RegisterBootScene();    // build index 0
    // The team's model viewer comes last, after every scene of the game.
    art::RegisterGalleryScene();
}

}  // namespace cl
