// Rigid bodies: a node that physics moves. The body takes every collider on
// its node and on child nodes without a rigid body of their own (trigger
// colliders ride along but never block). Dynamic bodies write their pose to
// the node after each physics step; moving the node yourself teleports the
// body (its velocity is kept). Kinematic bodies follow their node at each
// step and push dynamic bodies out of the way without being pushed.
//
// Fields are read at every physics step and may be changed at any time.
#pragma once

#include "platform/Component.h"

namespace cl {

namespace physics_detail {
struct BodyRec;
}

// How AddForce and friends apply their vector.
enum class ForceMode {
    Force,          // newtons, spread over the next physics step (dv = F dt / m)
    Acceleration,   // like Force, mass ignored (dv = a dt)
    Impulse,        // newton-seconds, at once (dv = J / m)
    VelocityChange  // at once, mass ignored (dv = v)
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1.0f;          // kilograms; at least 1e-4
    float drag = 0.0f;          // linear drag: v shrinks by 1 / (1 + drag dt) each step
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;  // physics never turns the body

    // Metres per second, world space.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    // Radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A force given in the node's local axes.
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body about its centre of mass.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A force of `force` newtons away from `position`, falling off linearly to
    // zero at `radius`, with `upwardsModifier` lifting the point it pushes from.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // For kinematic bodies: where the node goes (the body follows at the next step).
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    // World centre of mass (the body's origin: its collider's centre for a
    // body with one collider, else its node's position).
    Vec3 WorldCenterOfMass() const;
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // Taking part in the physics world right now.
    bool InWorld() const;

protected:
    void OnLiveChanged(bool nowLive) override;
    void OnRemoved() override;

private:
    physics_detail::BodyRec* rec = nullptr;
    // What was asked for before the body was first placed in the world.
    Vec3 pendingVelocity{0}, pendingAngular{0};
    Vec3 pendingForce{0}, pendingTorque{0};
    bool pendingSleep = false;
    friend class PhysicsWorld;
};

}  // namespace cl
