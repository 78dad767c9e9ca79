// The level's own next-level button (gui_NextLevel), shown by the win
// sequence: a release over it closes the two-part door and, when the lower
// half arrives, loads the following level.
#pragma once

#include "platform/Assets.h"
#include "platform/Overlay.h"
#include "ui/OverlayButton.h"

#include <memory>

namespace cl {

class EnemyManager;

class Button_NextLevel : public OverlayButton {
public:
    Ref<EnemyManager> enmManagerScript;  // the level's spawner: its level is the one just won
    Ref<OverlayImage> gui_topDoor, gui_buttomDoor;
    std::shared_ptr<Texture> texture_normal, texture_glow;

    void Awake() override;
    void Start() override;
    // The door has closed: the next level, or the level map once the last is won.
    void NextLevel();

protected:
    std::shared_ptr<Texture> Normal() const override { return texture_normal; }
    std::shared_ptr<Texture> Glow() const override { return texture_glow; }
    bool Answers() const override;
    void Clicked() override;

private:
    bool closing = false;
};

}  // namespace cl
