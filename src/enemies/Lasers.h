// Laser behaviours. `RotateLaser` is the sniper's weapon: once the sniper
// switches its laser node on, the beam wanders around the player; resting on
// the player or a cover block for long enough it fires (blue flash, glow
// pulse), then cools down and sweeps again. `LaserScope` with
// `PerFrameRaycast` is a laser-sight beam drawn to whatever its node points
// at, its texture scrolling and its width pulsing, with a dot where it lands.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Render.h"
#include "platform/Template.h"
#include "platform/physics/Physics.h"

#include <memory>

namespace cl {

class PlayerCoverPointHealth;

class RotateLaser : public Behaviour {
public:
    Ref<Node> parent;  // the sniper
    Material laserRedMat, laserBlueMat;
    std::shared_ptr<AudioClip> sound_SnipperShot;
    Ref<Node> target;  // "Laser Target", a child of the sniper
    Vec3 currentPosition{0};
    float speed = 4;
    RaycastHit hit;
    float timer = 0;
    int shootTime = 3;
    Ref<Node> playerCoverBlock;
    Ref<LineRenderer> lineRenderer;
    float reduceAmount = 20;
    Template laserEffect;
    Ref<Node> roundLaser;
    float reducePcAmount = 5;
    int pcHited = 0, plrHited = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RotateRandomly();
    Routine ActiveLaser();
    Routine ActiveFlashLight();
    void ActiveLaserM();
    void ActiveFlashLightM();

    static constexpr float kRange = 150;

private:
    void SetBeamShown(bool shown);
    void SetIdle(bool idle);
    bool Armed() const;
};

class PerFrameRaycast : public Behaviour {
public:
    RaycastHit hitInfo;
    Ref<Node> tr;
    bool hitSomething = false;

    void Awake() override;
    void Update() override;
    RaycastHit GetHitInfo() const { return hitInfo; }
};

class LaserScope : public Behaviour {
public:
    float scrollSpeed = 0.5f;
    float pulseSpeed = 1.5f;
    float noiseSize = 1;
    float maxWidth = 0.1f;
    float minWidth = 0.01f;
    Ref<Node> pointer;
    Ref<LineRenderer> lRenderer;
    float aniTime = 0;
    float aniDir = 1;
    Ref<PerFrameRaycast> raycast;
    // The beam's second, noise layer: its offset and scale, which the drawing
    // folds into the main texture's scroll.
    Vec2 noiseOffset{0, 0};
    Vec2 noiseScale{1, 1};

    void Start() override;
    void Update() override;
    Routine Drift();
};

}  // namespace cl
