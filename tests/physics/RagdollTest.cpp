/*
 * Builds a jointed humanoid inside a live engine and checks that it falls, comes to rest in one
 * piece and can be taken apart. BuildRagdoll works from the pelvis outwards, calling Limb for each
 * body and Join for each connection, and both append to the same Ragdoll record. An Engine has to
 * exist first, because the build runs through Engine::Current(). The tests then step frames and
 * read node positions, velocities and the PhysicsWorld counts.
 */
#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

using namespace cl;
using namespace cl::test;

namespace {

struct Ragdoll {
    Node* root = nullptr;
    std::vector<Node*> parts;
    std::vector<Joint*> joints;
};

// A limb: a capsule along y of the given length, hanging below (or standing
// above) its node, with a rigid body.
Node* Limb(Ragdoll& r, const std::string& name, Node* parent, Vec3 worldPos, float length, float radius, float mass,
           bool up = false) {
    Node* n = Node::Create(name, parent);
    n->SetPosition(worldPos);
    auto* c = n->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = length;
    // Shifts the capsule by half its length, so the node sits at the limb's joint end and not at
    // its middle. A thigh of 0.45 gets its centre at y = -0.225 and reaches down to -0.45, where
    // the shin's node is placed.
    c->center = {0, up ? length * 0.5f : -length * 0.5f, 0};
    n->AddComponent<RigidBody>()->mass = mass;
    r.parts.push_back(n);
    return n;
}

template <typename J>
J* Join(Ragdoll& r, Node* child, Node* parent) {
    auto* j = child->AddComponent<J>();
    // The parent must have its RigidBody by now, so limbs are made parent first. The caller gets
    // the typed joint back to set its axis and limits.
    j->connectedBody = parent->GetComponent<RigidBody>();
    r.joints.push_back(j);
    return j;
}

// A humanoid of eleven capsules, pelvis at `at`, built as a ragdoll template would be.
Ragdoll BuildRagdoll(Vec3 at) {
    Ragdoll r;
    Engine::Current().BeginBatch();
    r.root = Node::Create("ragdoll");
    r.root->SetPosition(at);
    Node* pelvis = Limb(r, "pelvis", r.root, at, 0.3f, 0.15f, 10, true);
    Node* chest = Limb(r, "chest", pelvis, at + Vec3(0, 0.3f, 0), 0.45f, 0.17f, 10, true);
    Join<ConeTwistJoint>(r, chest, pelvis)->twistAxis = {0, 1, 0};
    Node* head = Limb(r, "head", chest, at + Vec3(0, 0.8f, 0), 0.3f, 0.12f, 4, true);
    auto* neck = Join<ConeTwistJoint>(r, head, chest);
    neck->twistAxis = {0, 1, 0};
    neck->swingAxis = {1, 0, 0};
    // Each pass adds four limbs and four joints. With pelvis, chest and head that makes 3 + 2 * 4
    // = 11 bodies and 2 + 2 * 4 = 10 joints.
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "L" : "R";
        Node* arm = Limb(r, "arm" + s, chest, at + Vec3(0.25f * side, 0.7f, 0), 0.3f, 0.06f, 2);
        auto* shoulder = Join<ConeTwistJoint>(r, arm, chest);
        shoulder->twistAxis = {0, -1, 0};
        shoulder->swing1Limit = 70;
        shoulder->swing2Limit = 70;
        Node* fore = Limb(r, "forearm" + s, arm, at + Vec3(0.25f * side, 0.4f, 0), 0.3f, 0.05f, 1.5f);
        auto* elbow = Join<HingeJoint>(r, fore, arm);
        elbow->axis = {1, 0, 0};
        elbow->useLimits = true;
        // Elbow and knee turn about the same x axis, but their ranges lie on opposite sides of
        // zero, so they bend opposite ways.
        elbow->minAngle = -120;
        elbow->maxAngle = 0;
        Node* thigh = Limb(r, "thigh" + s, pelvis, at + Vec3(0.1f * side, 0, 0), 0.45f, 0.08f, 6);
        auto* hip = Join<ConeTwistJoint>(r, thigh, pelvis);
        hip->twistAxis = {0, -1, 0};
        hip->swing1Limit = 60;
        hip->swing2Limit = 30;
        Node* shin = Limb(r, "shin" + s, thigh, at + Vec3(0.1f * side, -0.45f, 0), 0.45f, 0.06f, 4);
        auto* knee = Join<HingeJoint>(r, shin, thigh);
        knee->axis = {1, 0, 0};
        knee->useLimits = true;
        knee->minAngle = 0;
        knee->maxAngle = 130;
    }
    Engine::Current().EndBatch();
    return r;
}

float Speed(const Ragdoll& r) {
    float v = 0;
    // Takes the fastest part, so a single limb still moving is enough to fail the settling check.
    for (Node* p : r.parts) v = std::max(v, glm::length(p->GetComponent<RigidBody>()->Velocity()));
    return v;
}

}  // namespace

TEST(Ragdoll, BuiltFromCapsulesItFallsAndSettles) {
    Engine e;
    MakeBox("ground", {0, -0.5f, 0}, {30, 1, 30});
    Ragdoll r = BuildRagdoll({0, 2.5f, 0});
    Steps(e, 1);
    auto stats = e.Module<PhysicsWorld>().GetStats();
    EXPECT_EQ(stats.bodies, 11);
    EXPECT_EQ(stats.joints, 10);
    // A shove at the chest, as a killing shot would give.
    Node* chest = r.root->FindDeep("chest");
    chest->GetComponent<RigidBody>()->AddForceAtPosition({0, 0, 800}, chest->Position() + Vec3(0, 0.3f, 0));
    float lowest = 1e9f;
    for (int i = 0; i < 50; ++i) {
        e.Step(0.02);
        lowest = std::min(lowest, r.root->FindDeep("pelvis")->Position().y);
    }
    EXPECT_LT(lowest, 1.0f) << "it fell";
    Steps(e, 400);  // eight more seconds
    EXPECT_LT(Speed(r), 0.05f) << "it settled";
    int asleep = 0;
    for (Node* p : r.parts) {
        EXPECT_GT(p->Position().y, -0.05f) << p->Name() << " is above the ground";
        EXPECT_LT(p->Position().y, 0.6f) << p->Name() << " lies on the ground";
        asleep += p->GetComponent<RigidBody>()->IsSleeping() ? 1 : 0;
    }
    EXPECT_EQ(asleep, 11);
    // The joints held: each limb's node is still where its parent limb ends.
    auto gap = [&](const char* a, const char* b, Vec3 localEnd) {
        // Carries the end of limb a from its own space into the world and measures how far limb
        // b's node is from it. As built, the distance is zero for the pairs checked below.
        Node* pa = r.root->FindDeep(a);
        Node* pb = r.root->FindDeep(b);
        return glm::length(pa->TransformPoint(localEnd) - pb->Position());
    };
    EXPECT_LT(gap("thighL", "shinL", {0, -0.45f, 0}), 0.05f);
    EXPECT_LT(gap("armR", "forearmR", {0, -0.3f, 0}), 0.05f);
    EXPECT_LT(gap("pelvis", "chest", {0, 0.3f, 0}), 0.05f);
}

TEST(Ragdoll, DestroyingALimbDropsItsJoints) {
    Engine e;
    MakeBox("ground", {0, -0.5f, 0}, {30, 1, 30});
    Ragdoll r = BuildRagdoll({0, 1.2f, 0});
    Steps(e, 5);
    DestroyImmediate(r.root->FindDeep("armL"));  // takes the forearm with it
    Steps(e, 5);
    auto stats = e.Module<PhysicsWorld>().GetStats();
    // The shoulder and elbow go with the arm and forearm: 11 - 2 bodies and 10 - 2 joints.
    EXPECT_EQ(stats.bodies, 9);
    EXPECT_EQ(stats.joints, 8);
    DestroyImmediate(r.root);
    Steps(e, 1);
    stats = e.Module<PhysicsWorld>().GetStats();
    EXPECT_EQ(stats.bodies, 0);
    EXPECT_EQ(stats.joints, 0);
    // The ground box is what remains. It has a collider but no rigid body, so it never counted
    // among the bodies.
    EXPECT_EQ(stats.colliders, 1);
}
