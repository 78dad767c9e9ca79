// The level's pause, resume and restart buttons on overlay images, each
// lighting while pressed; the restart closes the two-part door before the
// level reloads. LevelKeys lets Escape pause and resume on a keyboard.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Overlay.h"
#include "ui/OverlayButton.h"

#include <memory>

namespace cl {

class PauseGame : public OverlayButton {
public:
    std::shared_ptr<Texture> texture_pauseNormal, texture_pauseGlow;
    void Start() override;

protected:
    std::shared_ptr<Texture> Normal() const override { return texture_pauseNormal; }
    std::shared_ptr<Texture> Glow() const override { return texture_pauseGlow; }
    bool Answers() const override;
    void Clicked() override;
};

class ResumeTheGame : public OverlayButton {
public:
    std::shared_ptr<Texture> texture_resumeNor, texture_resumeGlow;

protected:
    std::shared_ptr<Texture> Normal() const override { return texture_resumeNor; }
    std::shared_ptr<Texture> Glow() const override { return texture_resumeGlow; }
    void Clicked() override;
};

class RestartTheGame : public OverlayButton {
public:
    std::shared_ptr<Texture> texture_resumeNor, texture_resumeGlow;
    Ref<OverlayImage> gui_topDoor, gui_buttomDoor;
    void Awake() override;
    // Sends the restart to the level controller, which reloads the level.
    void restartTheGame();

protected:
    std::shared_ptr<Texture> Normal() const override { return texture_resumeNor; }
    std::shared_ptr<Texture> Glow() const override { return texture_resumeGlow; }
    void Clicked() override;
};

// Escape pauses the level while the player is in cover and resumes it from
// the pause panel.
class LevelKeys : public Behaviour {
public:
    void Update() override;
};

}  // namespace cl
