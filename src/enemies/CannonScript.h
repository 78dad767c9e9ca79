// A touch-driven launcher with a trajectory preview, in the plane the
// launcher faces: press to load a ball, drag to aim and see the predicted
// path, release to fire the ball once with a force taken from the drag.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Template.h"

#include <vector>

namespace cl {

class CannonScript : public Behaviour {
public:
    Template TrajectoryPointPrefeb;  // one preview dot
    Template BallPrefb;              // the ball, with a rigid body
    Ref<Node> ball;
    bool isPressed = false;
    bool isBallThrown = false;
    float power = 25;
    int numOfTrajectoryPoints = 30;
    std::vector<Ref<Node>> trajectoryPoints;

    void Start() override;
    void Update() override;

    // The launch force for a drag from `fromPos` to `toPos` (x and y only).
    Vec2 GetForceFrom(Vec3 fromPos, Vec3 toPos) const;
    // Places the preview dots along the arc from `pStartPosition` at
    // `pVelocity`, spread over the time the ball takes to come back down to
    // its starting height.
    void setTrajectoryPoints(Vec3 pStartPosition, Vec2 pVelocity);
    // The time between two preview dots for a launch at `velocity`.
    float PreviewStep(Vec2 velocity) const;

private:
    // The pointer this frame: down, up, or held, and where it is in the
    // world (on the launcher's plane, which faces the camera along z).
    bool PointerDown() const;
    bool PointerUp() const;
    Vec3 PointerWorld() const;
};

}  // namespace cl
