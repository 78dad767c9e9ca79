// The physics world (Bullet) and the queries the game makes of it.
//
// Step (PhysicsWorld::FixedStep, once per fixed step of 0.02 s game time,
// after every behaviour's FixedUpdate):
//   1. sync: colliders, bodies and joints that joined or changed are (re)made;
//      static colliders, trigger colliders and kinematic bodies move to their
//      nodes; dynamic bodies whose node was moved by hand are teleported
//   2. Bullet steps once by the fixed step (forces added since the last step
//      act over it, then are cleared)
//   3. dynamic bodies write their pose back to their nodes, parents first
//   4. trigger calls: exits, then enters, then stays, each list ordered by the
//      colliders' creation serials (see docs/architecture.md)
// Queries see the world as the nodes stand: a query after any node moved (or
// after a collider joined or left) syncs transforms first;
// Physics::SyncTransforms() does it on demand.
#pragma once

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/RigidBody.h"

#include <limits>
#include <memory>
#include <vector>

namespace cl {

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    Collider* collider = nullptr;
    Node* node = nullptr;       // the collider's node
    float distance = 0.0f;
    RigidBody* rigidBody = nullptr;  // the collider's attached body, if any
};

// Whether a query reports trigger colliders (by default it does).
enum class QueryTriggers { Collide, Ignore };

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // ---- EngineModule
    const char* Name() const override { return "physics"; }
    void FixedStep(float dt) override;
    void OnSceneLoaded() override;
    bool ScreenRectOf(const Node& node, Rect& out) const override;
    Node* Pick(Vec2 screenPoint, float& distance) const override;

    // ---- queries
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                 QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                       QueryTriggers triggers);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, unsigned layerMask, QueryTriggers triggers);
    void SyncTransforms();

    Vec3 Gravity() const { return gravity; }
    void SetGravity(Vec3 g);

    // ---- figures, for tests and the benchmark
    struct Stats {
        int colliders = 0;       // live colliders in the world
        int bodies = 0;          // rigid bodies in the world
        int joints = 0;
        int triggerPairs = 0;    // overlapping pairs after the last step
        long steps = 0;          // physics steps run
    };
    Stats GetStats() const;

    // ---- joining and leaving (colliders, bodies and joints call these)
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(RigidBody* rb);
    void RemoveBody(RigidBody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    // Applies a body's pending velocity and force calls.
    void BodyChanged(RigidBody* rb);

    struct Impl;

private:
    Vec3 gravity{0, -9.81f, 0};  // before impl, which reads it
    std::unique_ptr<Impl> impl;
    friend class RigidBody;
    friend class Collider;
};

// The game's entry points, on the current engine's physics world.
struct Physics {
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        unsigned layerMask = Layers::DefaultRaycastMask, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        unsigned layerMask = Layers::DefaultRaycastMask, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        unsigned layerMask = Layers::DefaultRaycastMask, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, unsigned layerMask = Layers::DefaultRaycastMask,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              unsigned layerMask = Layers::DefaultRaycastMask,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // The main camera's ray through a screen point (pixels, origin bottom left);
    // a ray along +z from the origin when there is no camera.
    static Ray ScreenPointToRay(Vec2 screenPoint);
    // Ray cast through a screen point of the main camera; false without a camera.
    static bool RaycastFromScreen(Vec2 screenPoint, RaycastHit& hit, float maxDistance = kInfinity,
                                  unsigned layerMask = Layers::DefaultRaycastMask,
                                  QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders touching a sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                unsigned layerMask = Layers::AllMask,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static void SyncTransforms();
    static Vec3 Gravity();
    static void SetGravity(Vec3 g);
    static PhysicsWorld& World();
};

}  // namespace cl
