// Turns a character built by the art kit (art::BuildPlayer, art::BuildSoldier)
// into a ragdoll: a rigid body with a collider on each joint of the rig, held
// together by cone-twist joints (shoulders, hips, neck, waist) and hinges
// (elbows, knees). Used by the player's and the soldiers' ragdoll templates.
#pragma once

namespace cl {

class Node;

struct RagdollParts {
    Node* hips = nullptr;   // the main part: the heaviest body, pushed by a body shot
    Node* head = nullptr;
    Node* spine = nullptr;
};

// Adds the bodies and joints below `character`; the head loses its "head"
// tag so a shot at a falling body is not taken for a head shot.
RagdollParts MakeRagdoll(Node* character);

}  // namespace cl
