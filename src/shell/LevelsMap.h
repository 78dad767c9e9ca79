// The level map ("AreaScene"): shows how far the player has come, carries the
// marker from the last cleared level to the next, spins it, closes the door
// and loads that level by itself. The first visit slides the whole map across
// first; with every level cleared it shows the completion message instead.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Routine.h"

#include <memory>
#include <vector>

namespace cl {

class LevelsMap : public Behaviour {
public:
    std::vector<Ref<Node>> levels;  // one per level, in order, each a canvas image
    Ref<Node> target;                // the marker; its first child spins with it
    std::shared_ptr<Texture> completedTexture;
    int selectedLevel = 0;

    void Awake() override;
    void Start() override;
    void moveToTarget();
    void rotateOnce();
    void loadGame();

private:
    Routine StartMap();
    Routine MoveMarker();
    Routine LoadAfterDelay();
};

}  // namespace cl
