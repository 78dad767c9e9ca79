#include "art/EnemyArt.h"

#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Parts.h"
#include "platform/physics/Physics.h"

#include <string>

namespace cl::art {

namespace pal = palette;

namespace {

RigidBody* AddBody(Node* bone, float mass) {
    auto* rb = bone->AddComponent<RigidBody>();
    rb->mass = mass;
    rb->drag = 0.05f;
    rb->angularDrag = 0.8f;
    return rb;
}

// A capsule hanging down from the bone's pivot, `length` long.
void AddLimb(Node* bone, float length, float radius) {
    auto* c = bone->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = length + 2 * radius;
    c->direction = 1;
    c->center = Vec3(0, -length * 0.5f, 0);
}

void Cone(Node* bone, RigidBody* to, float swing, float twist) {
    auto* j = bone->AddComponent<ConeTwistJoint>();
    j->connectedBody = to;
    j->twistAxis = Vec3(0, 1, 0);
    j->swingAxis = Vec3(1, 0, 0);
    j->swing1Limit = swing;
    j->swing2Limit = swing;
    j->twistLimit = twist;
}

void Hinge(Node* bone, RigidBody* to, float minAngle, float maxAngle) {
    auto* j = bone->AddComponent<HingeJoint>();
    j->connectedBody = to;
    j->axis = Vec3(1, 0, 0);
    j->useLimits = true;
    j->minAngle = minAngle;
    j->maxAngle = maxAngle;
}

}  // namespace

Node* BuildSoldierRagdoll(SoldierKind kind, Node* parent) {
    Node* root = BuildSoldier(kind, parent);
    root->SetName(root->Name() + "Ragdoll");
    // The dead carry no health bar, laser or grenade.
    for (const char* name : {"healthBarFrame", "laser", "bomb"})
        if (Node* n = root->FindDeep(name)) n->SetActive(false);
    // A trigger on the root that the ragdoll switches off after a moment.
    auto* shell = root->AddComponent<BoxCollider>();
    shell->isTrigger = true;
    shell->size = Vec3(0.6f, 1.8f, 0.5f);
    shell->center = Vec3(0, 0.9f, 0);

    Node* hips = root->FindDeep("hips");
    Node* spine = root->FindDeep("spine");
    Node* head = root->FindDeep("head");
    head->SetTag("Untagged");  // a dead head takes no head shot

    RigidBody* hipsBody = AddBody(hips, 10.0f);
    auto* hipsBox = hips->AddComponent<BoxCollider>();
    hipsBox->size = Vec3(0.34f, 0.22f, 0.22f);

    RigidBody* spineBody = AddBody(spine, 10.0f);
    auto* chest = spine->AddComponent<BoxCollider>();
    chest->size = Vec3(0.38f, 0.5f, 0.24f);
    chest->center = Vec3(0, 0.28f, 0);
    Cone(spine, hipsBody, 25.0f, 15.0f);

    AddBody(head, 4.0f);
    auto* skull = head->AddComponent<SphereCollider>();
    skull->radius = 0.14f;
    skull->center = Vec3(0, 0.13f, 0);
    Cone(head, spineBody, 35.0f, 25.0f);

    for (const std::string s : {"L", "R"}) {
        Node* arm = root->FindDeep("arm" + s);
        Node* fore = root->FindDeep("forearm" + s);
        Node* leg = root->FindDeep("leg" + s);
        Node* shin = root->FindDeep("shin" + s);
        RigidBody* armBody = AddBody(arm, 2.0f);
        AddLimb(arm, 0.26f, 0.06f);
        Cone(arm, spineBody, 70.0f, 30.0f);
        AddBody(fore, 1.5f);
        AddLimb(fore, 0.28f, 0.05f);
        Hinge(fore, armBody, -120.0f, 0.0f);
        RigidBody* legBody = AddBody(leg, 5.0f);
        AddLimb(leg, 0.38f, 0.08f);
        Cone(leg, hipsBody, 50.0f, 15.0f);
        AddBody(shin, 3.0f);
        AddLimb(shin, 0.42f, 0.065f);
        Hinge(shin, legBody, 0.0f, 120.0f);
    }
    root->SetLayerRecursively(Layers::IgnoreRaycast);
    return root;
}

Node* BuildEnemyBullet(Node* parent) {
    EnsureArt();
    Node* n = Node::Create("EnemyBullet", parent);
    AddPart(n, "slug", "kit_box", {0, 0, 0}, {0.04f, 0.04f, 0.35f}, MatGlow(pal::accentLit));
    AddPart(n, "glow", "kit_sphere", {0, 0, 0.15f}, Vec3(0.08f), MatGlow(pal::WithAlpha(pal::flash, 0.6f)));
    return n;
}

Node* BuildBloodBurst(Node* parent) {
    EnsureArt();
    Node* n = Node::Create("BloodBurst", parent);
    Material m = MatGlow(pal::blood);
    for (int i = 0; i < 10; ++i) AddPart(n, "drop" + std::to_string(i), "kit_icosphere", {0, 0, 0}, Vec3(0.05f), m);
    auto* b = n->AddComponent<SparkBurst>();
    b->life = 0.4f;
    b->speed = 2.5f;
    return n;
}

}  // namespace cl::art
