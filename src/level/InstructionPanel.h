// The first level's instruction screen: what to do (crouch, stand and fire,
// aim, change cover, the kill quota) with the controls of the platform the
// game runs on, in the interface language, over the level until it is tapped.
#pragma once

#include "platform/Component.h"
#include "platform/Overlay.h"

#include <vector>

namespace cl {

// Lays the screen's pictures and lines out over the overlay's area, again
// whenever that area changes size, and hides them once the screen is tapped.
class InstructionLayout : public Behaviour {
public:
    int quota = 0;  // soldiers to kill in the level
    Ref<OverlayImage> panel;
    Ref<OverlayText> title, footer;
    std::vector<Ref<OverlayImage>> icons;
    std::vector<Ref<OverlayText>> lines;

    void Start() override;
    void Update() override;

private:
    void Fill();
    void Lay();
    Vec2 laidFor{0, 0};
};

// The node "InstructionScreen" (with its InstructionScreen behaviour) under
// `overlay`, for a level whose quota is `quota` soldiers.
Node* BuildInstructionScreen(Node* overlay, int quota);

}  // namespace cl
