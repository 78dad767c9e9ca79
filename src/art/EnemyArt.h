// Art for the enemy soldiers' templates: their ragdolls (the soldier model
// with a rigid body and a joint on every limb), their bullets and the blood
// burst a hit raises.
#pragma once

#include "art/Models.h"

namespace cl {
class Node;
}

namespace cl::art {

// The soldier's model as a ragdoll: "hips" (the main part), "spine", "head",
// the arms and legs each carry a rigid body and a collider, joined to their
// parent bone by a cone-twist joint (shoulders, hips, neck) or a hinge
// (elbows, knees). Every node is on the "Ignore Raycast" layer so shots pass
// through the dead.
Node* BuildSoldierRagdoll(SoldierKind kind, Node* parent = nullptr);
// A short glowing slug pointing +z.
Node* BuildEnemyBullet(Node* parent = nullptr);
// "BloodBurst": dark red drops flying out, gone after a moment.
Node* BuildBloodBurst(Node* parent = nullptr);

}  // namespace cl::art
