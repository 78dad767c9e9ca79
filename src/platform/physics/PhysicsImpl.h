// The physics world's private state (PhysicsWorld::Impl) and the helpers its source files share.
//
// The world's work is spread over:
//   PhysicsWorld.cpp     the module: lifetime, the fixed step, following nodes, joining and leaving
//   PhysicsBuild.cpp     Bullet shapes, objects, bodies and constraints made from the components
//   PhysicsTriggers.cpp  trigger pairs and the calls made on them
//   PhysicsQueries.cpp   ray casts, overlaps, picking, screen rectangles
// Not for game code.
#pragma once

#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace cl {

namespace physics_detail {

// What a Bullet object's user index says its user pointer is.
constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;

inline float DragToDamping(float drag, float dt) {
    // Bullet scales v by (1 - d)^dt per step; a mature engine's drag by 1 / (1 + drag dt).
    if (drag <= 0) return 0;
    const float keep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders;
    std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;
    std::vector<std::unique_ptr<physics_detail::JointRec>> joints;
    std::vector<physics_detail::BodyRec*> bodyOrder;  // parents before children
    bool structureDirty = false;
    bool orderDirty = false;
    bool aabbsStale = false;  // dynamic bodies moved in the last step
    uint64_t lastQueryEpoch = UINT64_MAX;  // node transform epoch at the last query sync
    uint64_t nextBodySerial = 1;
    long steps = 0;
    int meshWarnings = 0;

    struct Pair {
        uint64_t a, b;  // serials, a < b
        Ref<Collider> ca, cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    std::vector<Pair> overlaps;  // sorted

    explicit Impl(PhysicsWorld& o);
    ~Impl();

    // ------------------------------------------------------------ world membership (PhysicsBuild.cpp)

    void RemoveObject(physics_detail::ColliderRec& r);
    void RemoveConstraint(physics_detail::JointRec& j);
    void RemoveBodyFromWorld(physics_detail::BodyRec& b);
    void DetachPart(physics_detail::ColliderRec& r);

    // ------------------------------------------------------------ making things (PhysicsBuild.cpp)

    physics_detail::BodyRec* LiveBodyFor(const Node* n) const;
    bool MakeShape(physics_detail::ColliderRec& r);
    void BuildCollider(physics_detail::ColliderRec& r);
    static void Wake(physics_detail::ColliderRec& r);
    physics_detail::Pose PartPoseInNode(const physics_detail::ColliderRec& r, const physics_detail::Pose& nodePose) const;
    void BuildBody(physics_detail::BodyRec& b);
    void BuildJoint(physics_detail::JointRec& jr);
    void SyncStructure();

    // ------------------------------------------------------------ following nodes (PhysicsWorld.cpp)

    void SyncTransforms();
    void SyncCollider(physics_detail::ColliderRec& r);
    void SyncBody(physics_detail::BodyRec& b);
    void WriteBack();

    // ------------------------------------------------------------ triggers (PhysicsTriggers.cpp)

    void DropOverlapsOf(uint64_t serial);
    physics_detail::ColliderRec* Resolve(const btCollisionObject* o, int index) const;
    void FindOverlaps(std::vector<Pair>& out);
    static bool InPlay(const Ref<Collider>& c);
    static void Receivers(Collider& c, std::vector<Ref<Behaviour>>& out);
    enum class Phase { Enter, Stay, Exit };
    void Deliver(Phase phase, const Pair& p);
    void ProcessTriggers();

    // ------------------------------------------------------------ queries (PhysicsQueries.cpp)

    void SyncForQuery();
    physics_detail::Pose WorldPose(const physics_detail::ColliderRec& r) const;
    bool RayCollider(const physics_detail::ColliderRec& r, Vec3 o, Vec3 d, float maxDist, float& t, Vec3& normal) const;
    static bool Accepts(const physics_detail::ColliderRec& r, unsigned mask, QueryTriggers triggers);
    RaycastHit MakeHit(const physics_detail::ColliderRec& r, Vec3 o, Vec3 d, float t, Vec3 n) const;
    template <typename F>
    void ForCandidates(Vec3 o, Vec3 d, float len, F&& f);
    template <typename F>
    void ForEachRecOf(const btCollisionObject* obj, F&& f) const;
    bool Raycast(Vec3 o, Vec3 d, float maxDist, unsigned mask, QueryTriggers trig, RaycastHit* best,
                 std::vector<RaycastHit>* all);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, unsigned mask, QueryTriggers trig);

    // ------------------------------------------------------------ the step (PhysicsWorld.cpp)

    void SettleObjects();
    void Step(float dt);
};

}  // namespace cl
