// The level's over-the-shoulder camera, the look-at that watches the player's
// ragdoll at death. LookToCamera, which keeps a node facing the camera, is
// the enemies' and is included here for the level's own labels.
#pragma once

#include "enemies/LookToCamera.h"
#include "platform/Component.h"

namespace cl {

class ShooterGameCamera : public Behaviour {
public:
    Ref<Node> fovCube;       // its position's z is the field of view
    Ref<Node> cameraTarget;  // the point the camera follows (on the player)
    Vec3 pivotOffset{1, 0.7f, 0};
    Vec3 camOffset{0, 0.7f, -2.4f};
    Vec3 closeOffset{0.35f, 1.7f, 0};
    float maxVerticalAngle = 30, minVerticalAngle = -15;
    float maxHorizotalAngle = 30, minHorizotalAngle = -30;
    float angleH = 0, angleV = 0;
    Ref<Node> cam;
    float maxCamDist = 1;
    unsigned mask = 0;
    Vec3 smoothPlayerPos{0};
    Vec3 pivotOffsetSitLeftSide{1, 0.7f, 0};
    Vec3 pivotOffsetSitRightSide{-1, 0.7f, 0};
    Vec3 pivotOffsetShootRightHand{1.25f, 1, 0};
    Vec3 pivotOffsetShootLeftHand{-1.25f, 1, 0};
    float actualMaxHorizotalAngle = 30, actualMinHorizotalAngle = -30;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float followHeight = 0;  // the target's height on the first frame
};

class SmoothLookAt : public Behaviour {
public:
    Ref<Node> target;
    float damping = 6;
    bool smooth = true;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace cl
