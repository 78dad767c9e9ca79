/*
 * Checks ray and overlap queries against small scenes whose answers can be worked out by hand.
 * Each test starts its own Engine, places colliders mostly along +z, casts from the origin or
 * nearby and compares the RaycastHit with the expected node, distance, point or normal. Many tests
 * never step a frame, so they also show that new colliders can be hit at once. Others change a
 * node or collider between two casts and check what the second one sees.
 */
#include "PhysicsTestUtil.h"

#include "platform/Input.h"
#include "platform/Render.h"

#include <gtest/gtest.h>

using namespace cl;
using namespace cl::test;

namespace {

void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

std::shared_ptr<Mesh> GroundQuad(float half) {
    // Clockwise seen from above: the face looks up (+y).
    auto m = std::make_shared<Mesh>();
    // The vertex order decides which side can be hit. For triangle 0, 1, 2 the edges from the
    // first corner are (0, 0, 2h) and (2h, 0, 2h), whose cross product points to +y. Swapping two
    // indices would turn the face down and rays from above would miss.
    m->vertices = {{{-half, 0, -half}}, {{-half, 0, half}}, {{half, 0, half}}, {{half, 0, -half}}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace

TEST(Raycast, HitsABoxWithPointNormalAndDistance) {
    Engine e;
    Node* box = MakeBox("box", {0, 0, 5}, {2, 2, 2});
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, box);
    EXPECT_EQ(h.collider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(h.rigidBody, nullptr);
    // The box spans z = 4 to 6, so the ray meets its near face at 4 and the normal points back at
    // the origin.
    EXPECT_NEAR(h.distance, 4.0f, 1e-4f);
    ExpectVec(h.point, {0, 0, 4});
    ExpectVec(h.normal, {0, 0, -1});
}

TEST(Raycast, HitsARotatedAndScaledBox) {
    Engine e;
    Node* box = MakeBox("box", {0, 0, 10}, {1, 1, 1});
    box->SetLocalScale({2, 2, 2});
    box->SetEulerAngles({0, 45, 0});
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    // A cube of side 2 turned 45 degrees shows its edge, sqrt(2) in front of its centre.
    EXPECT_NEAR(h.distance, 10.0f - std::sqrt(2.0f), 1e-3f);
    // Just right of the edge: the face turned toward +x.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.1f, 0, 0), Vec3(0, 0, 1), h));
    // On a face turned 45 degrees the surface recedes as far as the ray moves sideways: 0.1 to the
    // right adds 0.1 to the distance, giving about 8.686.
    EXPECT_NEAR(h.distance, 10.1f - std::sqrt(2.0f), 1e-3f);
    ExpectVec(h.normal, glm::normalize(Vec3(1, 0, -1)), 1e-3f);
}

TEST(Raycast, HitsASphere) {
    Engine e;
    Node* s = MakeSphere("ball", {0, 1, 10}, 1.0f);
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, 0}, {0, 0, 1}}, h));
    EXPECT_EQ(h.node, s);
    EXPECT_NEAR(h.distance, 9.0f, 1e-4f);
    ExpectVec(h.normal, {0, 0, -1});
    // Grazing past it misses.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 2.01f, 0), Vec3(0, 0, 1)));
}

TEST(Raycast, HitsACapsuleOnItsSideAndItsCap) {
    Engine e;
    Node* n = Node::Create("capsule");
    n->SetPosition({3, 0, 0});
    auto* cap = n->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 4.0f;
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), h));
    // The height includes both caps, so the straight side runs from y = -1.5 to 1.5. The ray at y
    // = 1 meets it at x = 3 - 0.5.
    EXPECT_NEAR(h.distance, 2.5f, 1e-4f);
    ExpectVec(h.normal, {-1, 0, 0});
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), h));
    EXPECT_NEAR(h.distance, 3.0f, 1e-4f);  // the cap's top is at y = 2
    ExpectVec(h.normal, {0, 1, 0});
    // Lying along z.
    cap->direction = 2;
    // Brings the changed direction into the physics shape before the next cast. The capsule then
    // spans z = -2 to 2, which is 8 from the ray's start at -10.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, -10), Vec3(0, 0, 1), h));
    EXPECT_NEAR(h.distance, 8.0f, 1e-4f);
}

TEST(Raycast, HitsTheFrontOfAMeshOnly) {
    Engine e;
    Node* ground = Node::Create("ground");
    ground->SetPosition({0, -1, 0});
    ground->AddComponent<MeshCollider>()->mesh = GroundQuad(10);
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(2, 4, 3), Vec3(0, -1, 0), h));
    EXPECT_EQ(h.node, ground);
    EXPECT_NEAR(h.distance, 5.0f, 1e-4f);
    ExpectVec(h.point, {2, -1, 3});
    ExpectVec(h.normal, {0, 1, 0});
    // Same spot on the quad as the hit above, but approached from below, against the winding.
    EXPECT_FALSE(Physics::Raycast(Vec3(2, -4, 3), Vec3(0, 1, 0))) << "back faces are not hit";
    EXPECT_FALSE(Physics::Raycast(Vec3(20, 4, 3), Vec3(0, -1, 0))) << "outside the mesh";
}

TEST(Raycast, MeshColliderTakesTheRendererMesh) {
    Engine e;
    Node* ground = Node::Create("ground");
    ground->AddComponent<MeshRenderer>()->mesh = GroundQuad(5);
    // No mesh is assigned here, so the collider has to fall back on the one its node's
    // MeshRenderer holds.
    ground->AddComponent<MeshCollider>();
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 3, 0), Vec3(0, -1, 0), h));
    EXPECT_NEAR(h.distance, 3.0f, 1e-4f);
}

TEST(Raycast, ReportsTheNearestAndRespectsTheDistance) {
    Engine e;
    // The farther box is made first on purpose: a result in creation order would then differ from
    // one sorted by distance. The near box's front face is at z = 9, between the two limits of 8.9
    // and 9.1 tried below.
    MakeBox("far", {0, 0, 20}, {2, 2, 2});
    Node* near = MakeBox("near", {0, 0, 10}, {2, 2, 2});
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, near);
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 8.9f));
    EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 9.1f));
    auto all = Physics::RaycastAll(Ray{Vec3(0), Vec3(0, 0, 1)});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].node->Name(), "near");
    EXPECT_EQ(all[1].node->Name(), "far");
    // An unnormalised direction is fine.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 7), h));
    // Distance is in world units and not in multiples of the direction's length, which would give
    // 9 / 7.
    EXPECT_NEAR(h.distance, 9.0f, 1e-4f);
}

TEST(Raycast, DoesNotHitTheColliderItStartsIn) {
    Engine e;
    MakeBox("around", {0, 0, 0}, {4, 4, 4});
    Node* wall = MakeBox("wall", {0, 0, 10}, {4, 4, 1});
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    // The origin is at the centre of the first box, whose far side at z = 2 is not reported
    // either.
    EXPECT_EQ(h.node, wall);
}

TEST(Raycast, DefaultLayersSkipIgnoreRaycastAndMasksChoose) {
    Engine e;
    // The three boxes stand in line, so whichever one is hit shows which layers the mask let
    // through. A mask holds one bit per layer.
    Node* ignored = MakeBox("ignored", {0, 0, 5}, {2, 2, 2});
    ignored->SetLayer(Layers::IgnoreRaycast);
    Node* water = MakeBox("water", {0, 0, 10}, {2, 2, 2});
    water->SetLayer(Layers::Water);
    Node* plain = MakeBox("plain", {0, 0, 15}, {2, 2, 2});
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, water) << "Ignore Raycast is left out by default";
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h, kInfinity, Layers::AllMask));
    EXPECT_EQ(h.node, ignored);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h, kInfinity, 1u << Layers::Default));
    EXPECT_EQ(h.node, plain);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h, kInfinity, Layers::Mask({"Water"})));
    EXPECT_EQ(h.node, water);
    // No box is on the UI layer yet. The same call succeeds below after nothing but a SetLayer.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), kInfinity, Layers::Mask({"UI"})));
    // The layer is read when the ray is cast.
    plain->SetLayer(Layers::UI);
    EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), kInfinity, Layers::Mask({"UI"})));
}

TEST(Raycast, HitsTriggersUnlessTold) {
    Engine e;
    Node* zone = MakeTriggerBox("zone", {0, 0, 5}, {2, 2, 2});
    Node* wall = MakeBox("wall", {0, 0, 10}, {2, 2, 2});
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, zone);
    // The zone stands in front of the wall, so only the QueryTriggers argument can let the ray
    // reach the wall.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h, kInfinity, Layers::DefaultRaycastMask, QueryTriggers::Ignore));
    EXPECT_EQ(h.node, wall);
}

TEST(Raycast, DisabledDeactivatedAndDestroyedCollidersLeaveAtOnce) {
    Engine e;
    // The boxes stand one behind another, so each removal exposes the next. The three ways out,
    // disabling the component, deactivating the node and DestroyImmediate, take effect without a
    // step in between.
    Node* a = MakeBox("a", {0, 0, 5}, {2, 2, 2});
    Node* b = MakeBox("b", {0, 0, 10}, {2, 2, 2});
    Node* c = MakeBox("c", {0, 0, 15}, {2, 2, 2});
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, a);
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, b);
    b->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, c);
    DestroyImmediate(c);
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1)));
    // And come back.
    b->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, b);
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, a);
    // Destroy at the end of the frame: still there until then.
    Destroy(a);
    EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, a);
    // Finishing the frame carries out the pending Destroy, and the ray goes on to b.
    e.Step(0.02);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.node, b);
}

TEST(Raycast, FollowsMovedNodes) {
    Engine e;
    Node* box = MakeBox("box", {0, 0, 5}, {2, 2, 2});
    EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1)));
    box->SetPosition({0, 10, 5});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1)));
    box->SetPosition({0, 0, 8});
    e.Step(0.02);  // the first query of a frame syncs
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    // Near face at 8 - 1 = 7. With the depth raised to 4 below, the half depth is 2 and the face
    // comes forward to 6.
    EXPECT_NEAR(h.distance, 7.0f, 1e-4f);
    // A size change remakes the shape.
    box->GetComponent<BoxCollider>()->size = {2, 2, 4};
    e.Step(0.02);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_NEAR(h.distance, 6.0f, 1e-4f);
}

TEST(Raycast, ReportsTheRigidBodyOfAChildCollider) {
    Engine e;
    Node* body = Node::Create("body");
    body->SetPosition({0, 0, 10});
    auto* rb = body->AddComponent<RigidBody>();
    rb->useGravity = false;
    Node* limb = MakeBox("limb", {0, 0, 10}, {1, 1, 1}, body);
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    // The hit names two different nodes' parts: the node is the one carrying the collider, while
    // the rigid body is found on its parent.
    EXPECT_EQ(h.node, limb);
    EXPECT_EQ(h.rigidBody, rb);
    EXPECT_EQ(limb->GetComponent<BoxCollider>()->AttachedRigidBody(), rb);
    EXPECT_NEAR(h.distance, 9.5f, 1e-4f);
}

TEST(Raycast, FromTheMainCameraThroughAScreenPoint) {
    Engine e;
    // Screen values are static and so shared between tests; resetting them keeps the centre point
    // independent of what ran before.
    Screen::Reset();
    Node* camNode = Node::Create("camera");
    camNode->SetTag("MainCamera");
    camNode->AddComponent<Camera>();
    Node* target = MakeBox("target", {0, 0, 10}, {2, 2, 2});
    MakeBox("aside", {8, 0, 10}, {2, 2, 2});
    const Vec2 centre(Screen::width * 0.5f, Screen::height * 0.5f);
    RaycastHit h;
    ASSERT_TRUE(Physics::RaycastFromScreen(centre, h));
    EXPECT_EQ(h.node, target);
    EXPECT_NEAR(h.distance, 9.0f - 0.3f, 1e-3f);  // the ray starts on the near plane
    EXPECT_EQ(e.PickAt(centre), target);
    // A point that shows no collider gives null, not the nearest object.
    EXPECT_EQ(e.PickAt({1, 1}), nullptr);
    Rect r;
    ASSERT_TRUE(e.ScreenRectOf(*target, r));
    EXPECT_TRUE(r.Contains(centre));
    EXPECT_GT(r.width, 10.0f);
    // Closes the loop: the rectangle projected from the node leads back to that node when its
    // centre is picked.
    EXPECT_EQ(e.PickAt(r.Center()), target);
}

TEST(Raycast, CollidersRaycastAlone) {
    Engine e;
    Node* s = MakeSphere("s", {0, 0, 4}, 1);
    // This box's front is at z = 1.9, nearer than the sphere's at 3, so a query of the whole world
    // would return it. The collider's own Raycast tests its own shape and looks past it.
    MakeBox("front", {0, 0, 2}, {1, 1, 0.2f});
    RaycastHit h;
    ASSERT_TRUE(s->GetComponent<SphereCollider>()->Raycast(Ray{Vec3(0), {0, 0, 1}}, h, 100));
    EXPECT_EQ(h.node, s);
    EXPECT_NEAR(h.distance, 3.0f, 1e-4f);
    Bounds b = s->GetComponent<SphereCollider>()->GetBounds();
    ExpectVec(b.min, {-1, -1, 3});
    ExpectVec(b.max, {1, 1, 5});
}

TEST(Physics, OverlapSphereFindsTouchingColliders) {
    Engine e;
    MakeBox("box", {3, 0, 0}, {2, 2, 2});
    MakeSphere("ball", {0, 3, 0}, 1);
    MakeSphere("far", {0, 30, 0}, 1);
    // Both centres are 3 away but both surfaces start at 2, so a radius of 2.05 reaches them and
    // 1.9 does not. The results are expected in the order the colliders were made.
    auto found = Physics::OverlapSphere(Vec3(0), 2.05f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->N().Name(), "box");
    EXPECT_EQ(found[1]->N().Name(), "ball");
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0), 1.9f).empty());
}

TEST(Raycast, SeesANodeMovedEarlierInTheSameFrame) {
    Engine e;
    Node* box = MakeBox("box", {0, 0, 5}, {2, 2, 2});
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_NEAR(h.distance, 4.0f, 1e-4f);
    // Moved between two queries of one frame: the second query sees the new place.
    box->SetPosition({0, 0, 9});
    // Neither SyncTransforms nor a step stands between the move and this cast, so the query itself
    // has to pick up the new position.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h));
    EXPECT_NEAR(h.distance, 8.0f, 1e-4f);
    box->SetPosition({20, 0, 0});
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), h, 50.0f));
}
