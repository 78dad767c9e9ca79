/*
 * Checks rigid bodies by applying forces, stepping the engine and comparing node positions and
 * velocities with values worked out by hand. The sums assume a physics step of 0.02 s in which the
 * velocity is updated first and the position then moves with the new velocity. For a dynamic body
 * the result is written to its node, while a node moved by hand carries its body along.
 */
#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

using namespace cl;
using namespace cl::test;

namespace {

// Returns the body and hands its node back through the reference. Gravity is off, so the body's
// motion comes only from what the test applies.
RigidBody* FreeBody(Node*& n, float mass = 2.0f) {
    n = MakeSphere("body", {0, 0, 0}, 0.5f);
    auto* rb = n->AddComponent<RigidBody>();
    rb->mass = mass;
    rb->useGravity = false;
    return rb;
}

// Pushes its body with a constant force at every physics step.
struct Pusher : Behaviour {
    Vec3 force{0};
    // A plain force lasts for one step, so a steady push has to be renewed in each one. The node
    // must carry a RigidBody.
    void FixedUpdate() override { GetComponent<RigidBody>()->AddForce(force); }
};

}  // namespace

TEST(RigidBody, AForceActsOverOneStep) {
    Engine e;
    Node* n;
    RigidBody* rb = FreeBody(n, 2.0f);
    rb->AddForce({10, 0, 0});
    Steps(e, 1);
    // dv = F dt / m = 10 * 0.02 / 2
    EXPECT_NEAR(rb->Velocity().x, 0.1f, 1e-5f);
    Steps(e, 50);
    // The position moves with the new velocity each step: 51 steps of 0.1 m/s.
    EXPECT_NEAR(n->Position().x, 0.1f * 0.02f * 51, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 0.1f, 1e-5f) << "the force is gone after its step";
}

TEST(RigidBody, ASteadyForceTravelsTheDistancePhysicsPredicts) {
    Engine e;
    Node* n;
    RigidBody* rb = FreeBody(n, 4.0f);
    n->AddComponent<Pusher>()->force = {0, 0, 8};  // a = 2 m/s^2
    e.Step(0.0);  // Start runs; FixedUpdate from the next step on
    Steps(e, 50);
    // Semi-implicit Euler: x_n = a dt^2 n (n + 1) / 2; within 2 % of a t^2 / 2 = 1 m.
    const float dt = 0.02f;
    // The sum is 2 * 0.0004 * 1275 = 1.02 m. The stepwise result is 2 % above the exact 1 m, which
    // is why the next check allows 0.021.
    EXPECT_NEAR(n->Position().z, 2.0f * dt * dt * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(n->Position().z, 1.0f, 0.021f);
    EXPECT_NEAR(rb->Velocity().z, 2.0f, 1e-4f);
}

TEST(RigidBody, ImpulsesAndVelocityChangesActAtOnce) {
    Engine e;
    Node* n;
    RigidBody* rb = FreeBody(n, 2.0f);
    // An impulse is divided by the mass, 4 / 2 = 2 m/s, and can be read back before any step has
    // run.
    rb->AddForce({0, 4, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().y, 2.0f, 1e-5f);
    // A velocity change ignores the mass; divided by it, the result would be 0.5.
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
    Steps(e, 50);
    EXPECT_NEAR(n->Position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(n->Position().x, 1.0f, 1e-3f);
    // Acceleration ignores the mass but acts over the step: -2 * 0.02 = -0.04 m/s.
    rb->AddForce({0, -2, 0}, ForceMode::Acceleration);  // dv = a dt
    Steps(e, 1);
    EXPECT_NEAR(rb->Velocity().y, 2.0f - 0.04f, 1e-4f);
}

TEST(RigidBody, FallsUnderGravityAsPredicted) {
    Engine e;
    Node* n = MakeSphere("ball", {0, 100, 0}, 0.5f);
    auto* rb = n->AddComponent<RigidBody>();
    Steps(e, 50);
    const float dt = 0.02f;
    EXPECT_NEAR(n->Position().y, 100 - 9.81f * dt * dt * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 1e-3f);
    rb->useGravity = false;
    const float y = n->Position().y;
    Steps(e, 10);
    // Switching gravity off stops the acceleration, not the motion: ten steps at 9.81 m/s cover
    // 1.96 m.
    EXPECT_NEAR(n->Position().y, y - 9.81f * 0.2f, 1e-3f) << "keeps falling at the same speed";
    Physics::SetGravity({0, 0, 0});
    rb->useGravity = true;
    // The fall so far is cancelled first, so any speed found later could only come from gravity,
    // which is now zero for the whole world.
    rb->SetVelocity({0, 0, 0});
    Steps(e, 10);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-5f);
}

TEST(RigidBody, ComesToRestOnTheGroundAndSleeps) {
    Engine e;
    MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Node* box = MakeBox("crate", {0, 3, 0}, {1, 1, 1});
    auto* rb = box->AddComponent<RigidBody>();
    // Five seconds: the drop of 2.5 m takes about 0.7 s, and the rest is for settling and falling
    // asleep.
    Steps(e, 250);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.01f);
    EXPECT_TRUE(rb->IsSleeping());
    // A push wakes it.
    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(e, 5);
    // Five steps at 5 m/s would cover 0.5 m; the lower bound leaves room for friction with the
    // ground.
    EXPECT_GT(box->Position().z, 0.2f);
}

TEST(RigidBody, MovingTheNodeTeleportsTheBodyAndKeepsItsVelocity) {
    Engine e;
    Node* n;
    RigidBody* rb = FreeBody(n);
    rb->SetVelocity({1, 0, 0});
    Steps(e, 10);
    n->SetPosition({-500, -500, -500});
    Steps(e, 1);
    // The body continues from the new place with its old velocity: one step at 1 m/s adds 0.02 m.
    EXPECT_NEAR(n->Position().x, -500 + 0.02f, 1e-3f);
    EXPECT_NEAR(n->Position().y, -500, 1e-3f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBody, ForceAtAPointTurnsItUnlessRotationIsFrozen) {
    Engine e;
    Node* n;
    RigidBody* rb = FreeBody(n, 1.0f);
    // The force acts 1 m to the side of the centre, so it gives a turn about y as well as the full
    // push of 100 * 0.02 / 1 = 2 m/s.
    rb->AddForceAtPosition({0, 0, 100}, n->Position() + Vec3(1, 0, 0));
    Steps(e, 1);
    EXPECT_GT(glm::length(rb->AngularVelocity()), 0.5f);
    EXPECT_NEAR(rb->Velocity().z, 2.0f, 1e-4f);

    Node* m = MakeSphere("frozen", {0, 10, 0}, 0.5f);
    auto* f = m->AddComponent<RigidBody>();
    f->useGravity = false;
    f->freezeRotation = true;
    f->AddForceAtPosition({0, 0, 100}, m->Position() + Vec3(1, 0, 0));
    Steps(e, 5);
    EXPECT_EQ(glm::length(f->AngularVelocity()), 0.0f);
    // The quaternion takes w first, so (1, 0, 0, 0) means no rotation, and a dot product of 1
    // means that the node still has it.
    EXPECT_NEAR(glm::dot(m->Rotation(), Quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    EXPECT_NEAR(f->Velocity().z, 2.0f, 1e-4f);
}

TEST(RigidBody, DragSlowsItDown) {
    Engine e;
    Node* n;
    RigidBody* rb = FreeBody(n);
    rb->drag = 1.0f;
    rb->SetVelocity({10, 0, 0});
    Steps(e, 1);
    // Drag divides the velocity by 1 + drag * dt, giving 9.804. Multiplying by 1 - drag * dt would
    // give 9.8, which this tolerance tells apart.
    EXPECT_NEAR(rb->Velocity().x, 10.0f / (1 + 0.02f), 1e-3f);
}

TEST(RigidBody, KinematicBodiesFollowTheirNodeAndPushOthers) {
    Engine e;
    MakeBox("ground", {0, -0.5f, 0}, {40, 1, 40});
    Node* ball = MakeSphere("ball", {0, 0.5f, 0}, 0.5f);
    ball->AddComponent<RigidBody>();
    Node* paddle = MakeBox("paddle", {-3, 0.5f, 0}, {1, 1, 3});
    auto* k = paddle->AddComponent<RigidBody>();
    k->isKinematic = true;
    Steps(e, 20);
    for (int i = 0; i < 40; ++i) {
        // The paddle advances 0.1 m per step, or 5 m/s, and 40 moves take it from -3 to 1. A step
        // after each small move lets it meet the ball instead of jumping past.
        paddle->Translate({0.1f, 0, 0}, true);
        e.Step(0.02);
    }
    EXPECT_NEAR(paddle->Position().x, 1.0f, 1e-4f) << "physics never moves a kinematic body";
    EXPECT_GT(ball->Position().x, 1.4f) << "the ball was pushed ahead of the paddle";
    // Forces do nothing to it.
    k->AddForce({1000, 0, 0}, ForceMode::Impulse);
    Steps(e, 5);
    EXPECT_NEAR(paddle->Position().x, 1.0f, 1e-4f);
}

TEST(RigidBody, ForcesBeforeTheFirstStepAreKept) {
    Engine e;
    Node* n;
    RigidBody* rb = FreeBody(n, 1.0f);
    rb->AddForce({0, 0, 50});  // before the body has been placed
    rb->AddForce({0, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().y, 1.0f, 1e-5f);
    Steps(e, 1);
    // The waiting force is applied in the first step, 50 * 0.02 / 1 = 1 m/s, and the earlier
    // impulse is still there beside it.
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().y, 1.0f, 1e-4f);
}

TEST(RigidBody, ADisabledBodyLeavesItsCollidersStatic) {
    Engine e;
    Node* n = MakeSphere("ball", {0, 5, 0}, 0.5f);
    auto* rb = n->AddComponent<RigidBody>();
    Steps(e, 10);
    const float y = n->Position().y;
    EXPECT_LT(y, 5.0f);
    rb->SetEnabled(false);
    Steps(e, 10);
    EXPECT_EQ(n->Position().y, y);
    RaycastHit h;
    // The ray still hits the sphere although its body is disabled; a hit without a rigid body is
    // how a static collider is reported.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), h));
    EXPECT_EQ(h.rigidBody, nullptr);
    rb->SetEnabled(true);
    Steps(e, 10);
    // Even from rest, ten steps of gravity give a fall of about 0.22 m, so 0.1 is passed clearly.
    EXPECT_LT(n->Position().y, y - 0.1f);
}

TEST(RigidBody, ACompoundBodyOfChildCollidersRests) {
    Engine e;
    MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Node* table = Node::Create("table");
    table->SetPosition({0, 2, 0});
    auto* rb = table->AddComponent<RigidBody>();
    // The positions given are world positions even with a parent: legs at y = 1.5 hang 0.5 below
    // the node at 2. Adding half their length, 0.4, puts their feet 0.9 below it, the height at
    // which the table comes to rest.
    MakeBox("top", {0, 2, 0}, {2, 0.2f, 2}, table);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-0.9f, 0.9f}) MakeBox("leg", {x, 1.5f, z}, {0.1f, 0.8f, 0.1f}, table);
    Steps(e, 200);
    // The legs (0.8 long, centred 0.5 below the node) stand on the ground.
    EXPECT_NEAR(table->Position().y, 0.9f, 0.03f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
    // The five child colliders form a single body, and the ground is not counted because it has no
    // RigidBody.
    EXPECT_EQ(e.Module<PhysicsWorld>().GetStats().bodies, 1);
}
