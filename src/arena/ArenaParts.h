// The arena scene's small behaviours that call the controller's entry
// points: what an enemy does when it meets a barrier or the player, the
// player's bullet, the controls (fire, look, pause, the help overlay, the end
// of an introduction) and the panel buttons.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace cl {

class GamePlayRushGun;
class OverlayImage;

// On every pooled enemy, next to its Enemy record (which stays disabled: the
// arena runs no cover-shooter behaviour).
class ArenaEnemy : public Behaviour {
public:
    float reach = 1.6f;  // how close on the path counts as reaching the player
    void Update() override;
};

// The player's bullet: the first live enemy it comes near loses a health
// point; at zero the enemy is parked back in the pool and scored.
class ArenaBullet : public Behaviour {
public:
    float radius = 1.3f;
    float life = 2.0f;  // seconds before a miss is removed
    void Update() override;

private:
    float age = 0;
    bool started = false;
    Vec3 last{0};
};

// On the camera next to the controller: fire while the fire button or Space
// is held, look by dragging, Escape pauses and resumes, a tap on the help
// overlay ("HelpScreen") starts the run, a tap anywhere (or a few seconds'
// wait) ends an enemy's introduction.
class ArenaControls : public Behaviour {
public:
    Ref<OverlayImage> fireButton, pauseButton;  // shown only while the run is live
    Ref<OverlayImage> crosshair;  // follows where the gun points
    Ref<Node> helpScreen;
    Ref<Node> introHint;  // shown while an introduction waits for a tap
    float sensitivity = 1.0f;  // pixels the sight moves per pixel of drag
    void Update() override;

private:
    bool introducing = false;
    float introTime = 0;  // how long the introduction has shown
    int fireTouch = -1;
    bool mouseOnFire = false;
    Vec2 lastMouse{0, 0};
    Vec2 sight{0, 0};  // where the sight is, in pixels
    bool sightMoved = false;  // dragged since the run (or the respawn) began
    void AimSight(GamePlayRushGun& g, Vec2 drag);
};

// A panel button: tapped, it sends its value to the controller.
class ArenaButton : public Behaviour {
public:
    int value = 0;  // GamePlayRushGun::Button1
    void OnPointerUp(const PointerEvent& e) override;
};

// Back to the main menu (the shell's command 3).
class ArenaHomeButton : public Behaviour {
public:
    void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace cl
