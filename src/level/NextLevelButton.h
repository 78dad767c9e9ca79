// The level's own next-level button (gui_NextLevel), shown by the win
// sequence: a release over it closes the two-part door and, when the lower
// half arrives, loads the following level.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Overlay.h"

#include <memory>

namespace cl {

class EnemyManager;

class Button_NextLevel : public Behaviour {
public:
    Ref<EnemyManager> enmManagerScript;  // the level's spawner: its level is the one just won
    Ref<OverlayImage> gui_topDoor, gui_buttomDoor;
    std::shared_ptr<Texture> texture_normal, texture_glow;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The door has closed: the next level, or the level map once the last is won.
    void NextLevel();

private:
    bool Answers() const;
    void Released();
    bool held = false;
    bool closing = false;
};

}  // namespace cl
