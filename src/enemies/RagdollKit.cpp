#include "enemies/RagdollKit.h"

#include "platform/Node.h"
#include "platform/physics/Physics.h"

#include <string>

namespace cl {

namespace {

RigidBody* AddBody(Node* n, float mass) {
    auto* rb = n->AddComponent<RigidBody>();
    rb->mass = mass;
    rb->drag = 0.05f;
    rb->angularDrag = 0.5f;
    return rb;
}

// A limb hanging down its joint's -y axis.
void AddLimb(Node* n, float length, float radius) {
    auto* c = n->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = length;
    c->direction = 1;
    c->center = {0, -length * 0.5f, 0};
}

void Cone(Node* n, RigidBody* to, float swing, float twist) {
    auto* j = n->AddComponent<ConeTwistJoint>();
    j->connectedBody = to;
    j->twistAxis = {0, -1, 0};
    j->swingAxis = {1, 0, 0};
    j->swing1Limit = swing;
    j->swing2Limit = swing;
    j->twistLimit = twist;
}

void Hinge(Node* n, RigidBody* to, float lo, float hi) {
    auto* j = n->AddComponent<HingeJoint>();
    j->connectedBody = to;
    j->axis = {1, 0, 0};
    j->useLimits = true;
    j->minAngle = lo;
    j->maxAngle = hi;
}

// One piece of a limb: its weight, and the capsule down its joint.
struct Segment {
    float mass, length, radius;
};

// An arm or a leg: the upper piece swings on a cone from the body, the lower
// one bends on a hinge between lo and hi degrees.
void TwoPieceLimb(Node* character, const std::string& upperName, const std::string& lowerName, RigidBody* body,
                  Segment upper, float swing, float twist, Segment lower, float lo, float hi) {
    Node* top = character->FindDeep(upperName);
    if (!top) return;
    RigidBody* topBody = AddBody(top, upper.mass);
    AddLimb(top, upper.length, upper.radius);
    Cone(top, body, swing, twist);
    if (Node* bottom = character->FindDeep(lowerName)) {
        AddBody(bottom, lower.mass);
        AddLimb(bottom, lower.length, lower.radius);
        Hinge(bottom, topBody, lo, hi);
    }
}

}  // namespace

RagdollParts MakeRagdoll(Node* character) {
    RagdollParts parts;
    if (!character) return parts;
    Node* hips = character->FindDeep("hips");
    Node* spine = character->FindDeep("spine");
    Node* head = character->FindDeep("head");
    if (!hips || !spine || !head) return parts;

    RigidBody* hipsBody = AddBody(hips, 12);
    auto* pelvis = hips->AddComponent<BoxCollider>();
    pelvis->size = {0.32f, 0.2f, 0.22f};

    RigidBody* spineBody = AddBody(spine, 14);
    auto* torso = spine->AddComponent<BoxCollider>();
    torso->size = {0.4f, 0.46f, 0.24f};
    torso->center = {0, 0.26f, 0};
    Cone(spine, hipsBody, 25, 15);

    AddBody(head, 4);
    auto* skull = head->AddComponent<SphereCollider>();
    skull->radius = 0.13f;
    skull->center = {0, 0.13f, 0};
    Cone(head, spineBody, 35, 25);
    head->SetTag("Untagged");

    for (const char* s : {"L", "R"}) {
        const std::string side = s;
        // Pieces as {mass, length, radius}; cone swing and twist, hinge range.
        TwoPieceLimb(character, "arm" + side, "forearm" + side, spineBody, {2.5f, 0.3f, 0.06f}, 70, 30, {2, 0.32f, 0.055f},
                     -120, 0);
        TwoPieceLimb(character, "leg" + side, "shin" + side, hipsBody, {7, 0.43f, 0.08f}, 50, 20, {4, 0.45f, 0.07f}, 0, 130);
    }
    parts.hips = hips;
    parts.head = head;
    parts.spine = spine;
    return parts;
}

}  // namespace cl
