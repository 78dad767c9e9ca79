// Joints between two rigid bodies (or a body and the world), enough for
// ragdolls: a hinge (elbows, knees) and a cone-twist joint (shoulders, hips,
// neck). A joint sits on a node with a rigid body and names the other body.
// It is made when both bodies are in the world, from where they are at that
// moment, and stays made until either body or the joint leaves play.
#pragma once

#include "platform/Component.h"
#include "platform/physics/RigidBody.h"

#include <limits>

namespace cl {

namespace physics_detail {
struct JointRec;
}

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    // The other body; null fixes this body to the world at the anchor.
    Ref<RigidBody> connectedBody;
    // Where the bodies are joined, in this node's local space.
    Vec3 anchor{0, 0, 0};
    // Whether the two joined bodies collide with each other.
    bool enableCollision = false;
    // The joint breaks (and disables itself) when its reaction exceeds this impulse per step.
    float breakForce = std::numeric_limits<float>::infinity();

    // The joint is made in the physics world.
    bool InWorld() const;

protected:
    void OnLiveChanged(bool nowLive) override;
    void OnRemoved() override;

private:
    physics_detail::JointRec* rec = nullptr;
    friend class PhysicsWorld;
};

// Turns about one axis, optionally between two angles.
class HingeJoint : public Joint {
public:
    Vec3 axis{1, 0, 0};  // local to this node
    bool useLimits = false;
    float minAngle = -45.0f;  // degrees
    float maxAngle = 45.0f;
};

// A ball joint whose swing stays inside a cone and whose twist about the
// cone's axis is limited (a mature engine's character joint).
class ConeTwistJoint : public Joint {
public:
    Vec3 twistAxis{1, 0, 0};  // local to this node: the limb's length
    Vec3 swingAxis{0, 1, 0};  // local: the first swing direction
    float swing1Limit = 45.0f;  // degrees about swingAxis
    float swing2Limit = 45.0f;  // degrees about the third axis
    float twistLimit = 20.0f;   // degrees either way about twistAxis
};
using CharacterJoint = ConeTwistJoint;

// Holds two bodies together rigidly.
class FixedJoint : public Joint {};

}  // namespace cl
