// Inside the physics world: what it keeps per collider, body and joint, and
// the geometry helpers its queries use. Not for game code.
#pragma once

#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace cl::physics_detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()));
}
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// A pose: rotation then translation (no scale).
struct Pose {
    Vec3 pos{0};
    Quat rot{1, 0, 0, 0};
    Pose operator*(const Pose& o) const { return {pos + rot * o.pos, rot * o.rot}; }
    Pose Inverse() const {
        const Quat inv = glm::inverse(rot);
        return {inv * -pos, inv};
    }
    bool operator==(const Pose& o) const { return pos == o.pos && rot == o.rot; }
};

// What the shape is made from: changing any of it remakes the shape.
struct ShapeDesc {
    ColliderShape type = ColliderShape::Box;
    Vec3 halfExtents{0};   // box
    float radius = 0;      // sphere, capsule
    float halfHeight = 0;  // capsule: half the distance between the cap centres
    int axis = 1;          // capsule
    const Mesh* mesh = nullptr;
    uint32_t meshVersion = 0;
    size_t meshSize = 0;
    Vec3 scale{1};         // mesh: the node's world scale
    bool operator==(const ShapeDesc&) const = default;
};

// The shape's description from the collider's fields and its node's world scale.
ShapeDesc Describe(const Collider& c, Vec3 lossyScale);
// World pose of the shape: the node's pose moved by the scaled centre.
Pose ShapePose(const Collider& c, const Node& n, Vec3 lossyScale);
// World bounds of a described shape at a pose.
Bounds ShapeBounds(const ShapeDesc& d, const Pose& p);

// Analytic ray test against a described shape at a pose: the entry distance
// along a unit direction and the outward normal there. A ray that starts
// inside the shape does not hit it. Meshes go through Bullet (see the world).
bool RayShape(const ShapeDesc& d, const Pose& p, Vec3 origin, Vec3 dir, float maxDist, float& t, Vec3& normal);
// Whether a sphere touches a described primitive (not a mesh).
bool SphereTouchesShape(const ShapeDesc& d, const Pose& p, Vec3 center, float radius);
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

struct BodyRec;

// A node's local transform, to notice cheaply that nothing moved.
struct LocalTransform {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

struct ColliderRec {
    Collider* c = nullptr;
    uint64_t serial = 0;
    size_t index = 0;        // place in the world's list
    bool dirty = true;       // shape or attachment to (re)make at the next sync
    ShapeDesc desc;
    bool trigger = false;    // as made
    float friction = 0, bounciness = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVerts;
    std::vector<int> meshTris;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Static and trigger colliders are objects of their own.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    // Solid colliders of a rigid body are parts of its shape.
    BodyRec* body = nullptr;
    int childIndex = -1;
    Pose local;              // shape frame in the body frame
    // The body the collider moves with (for trigger calls), solid or not.
    BodyRec* owner = nullptr;
    Pose pose;               // world pose of the shape at the last sync (standalone)
    Vec3 scale{1};
    std::vector<const Node*> chain;  // its node and every parent, at the last attachment
    std::vector<LocalTransform> chainLocals;  // their local transforms at the last sync
    Vec3 center{0};                           // the collider's centre as placed
    // Steps for which a standalone object stays awake after it was placed or
    // moved; after that it sleeps, and pairs of two sleeping objects keep
    // what Bullet last found for them (nothing moved, nothing changed).
    int awakeSteps = 0;
};

struct BodyRec {
    RigidBody* rb = nullptr;
    uint64_t serial = 0;     // creation order of bodies joining
    size_t index = 0;
    bool dirty = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    bool inWorld = false;
    std::vector<ColliderRec*> parts;  // by serial
    Pose offset;             // body frame in the node frame
    Pose nodePose;           // node's world pose at the last sync or write-back
    uint64_t generation = 0; // bumps whenever the Bullet body is remade
    int depth = 0;
    // What the Bullet body was last given.
    bool kinematic = false;
    float mass = -1, drag = -1, angularDrag = -1;
    bool gravity = true, frozen = false;
};

struct JointRec {
    Joint* j = nullptr;
    size_t index = 0;
    bool dirty = true;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    uint64_t genA = 0, genB = 0;
    // The joint frame in each node's frame (B: the world when there is no connected body).
    bool framesKnown = false;
    Pose frameInNodeA, frameInNodeB;
};

}  // namespace cl::physics_detail
