// Small buttons of the picture-based menus: the play button that closes the
// door over the screen and opens level 1, the help button, and the scene
// changer that goes back to the first scene.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "ui/OverlayButton.h"

#include <memory>

namespace cl {

class MainMenu : public OverlayButton {
public:
    std::shared_ptr<Texture> texture_playNormal, texture_playGlow;
    Ref<Node> gui_topDoor, gui_buttomDoor;  // overlay images

    void Awake() override;
    void NextLevel();

protected:
    std::shared_ptr<Texture> Normal() const override { return texture_playNormal; }
    std::shared_ptr<Texture> Glow() const override { return texture_playGlow; }
    void Clicked() override;
};

class Help : public OverlayButton {
public:
    std::shared_ptr<Texture> texture_helpNormal, texture_helpGlow;
    std::shared_ptr<AudioClip> sfx_btn;

protected:
    std::shared_ptr<Texture> Normal() const override { return texture_helpNormal; }
    std::shared_ptr<Texture> Glow() const override { return texture_helpGlow; }
    void Clicked() override;
};

class ChangeScene : public Behaviour {
public:
    void Awake() override;
    // Bound to a button: back to the app's first scene.
    void nextScene();
};

// Closes the two door halves over the screen in 0.5 s; `arrived` runs when
// the lower one is in place.
void CloseDoorHalves(Node* top, Node* bottom, Behaviour& owner, const char* arrived);

}  // namespace cl
