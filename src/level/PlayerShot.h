// Behaviours of the player's shot: the bullet's probe, the flickering muzzle
// flash and the floating head-shot labels.
#pragma once

#include "platform/Component.h"

namespace cl {

// On every player bullet (tagged "bullet"): reports the first surface its
// short forward probe touches to the level controller, once.
class PlayerBulletCollision : public Behaviour {
public:
    float probeLength = 0.5f;  // the bullet model's depth
    void Update() override;
};

// Keeps a muzzle flash node flickering while it is active.
class MuzzleFlashAnimate : public Behaviour {
public:
    void Update() override;
};

// Head-shot label on the overlay: rises and fades out, then removes itself.
class Label : public Behaviour {
public:
    void Update() override;
};

// The same for a canvas image; removes its topmost ancestor.
class HeadLabel : public Behaviour {
public:
    void Awake() override;
    void Update() override;
};

}  // namespace cl
