// The level controller lives on the player's node in every level scene.
// Only what the HUD and the buttons already reach is here so far: the
// instance, the health fraction the health bar shows, and EndGame.
#pragma once

#include "platform/Component.h"
#include "platform/Instance.h"

namespace cl {

class GamePlay : public Behaviour {
public:
    static Instance<GamePlay> instance;

    float healthFraction = 1.0f;  // currentHealth / fullHealth

    void Awake() override;
    // The give-up command: ends the level as a loss.
    void EndGame();
    // EndGame on the level's controller, when a level is running.
    static void EndGameOnInstance();

    static void RegisterStatics();
};

}  // namespace cl
