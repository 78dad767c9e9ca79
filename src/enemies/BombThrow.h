// A grenade in flight. A grenade copy carries BombThrow; the level controller
// starts SimulateBomb on itself, which flies the grenade on a ballistic arc in
// the vertical plane toward a target point and blows it up there. The harm is
// the player's: its trigger takes 15 from a collider tagged "bomb", once.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace cl {

class BombThrow : public Behaviour {
public:
    Template blastEffect;     // created at the landing point
    Ref<Node> target;         // "target": the landing point's marker
    float firingAngle = 45;   // degrees
    float gravity = 9.8f;
    Ref<Node> grenade;        // the grenade being flown (this node)

    // Flight values of the last SimulateBomb.
    float target_Distance = 0;
    float bomb_Velocity = 0;  // the square of the launch speed
    float Vx = 0, Vy = 0;
    float flightDuration = 0;
    float elapse_time = 0;

    void Awake() override;
    void OnDestroy() override;

    // Flies `bomb` (the node carrying this behaviour) to `plrPos` and
    // explodes it there. Started on the level controller; it ends quietly if
    // the grenade goes away first. The flight follows the game time scale.
    Routine SimulateBomb(Ref<Node> bomb, Vec3 plrPos);

private:
    void Explode();
};

// The grenade: a small model with a trigger sphere tagged "bomb" on
// "Ignore Raycast" (shots and the camera pass it), and BombThrow with an
// explosion as its blast.
Template GrenadeTemplate();

}  // namespace cl
