// Colliders: a node's physics shape. Box, sphere and capsule colliders take
// part in ray casts, triggers and (on a rigid body) collisions; mesh colliders
// are static triangle meshes for level geometry.
//
// A collider belongs to the physics world while it is live (enabled, node
// active in the hierarchy); disabling it, deactivating its node or destroying
// it takes it out at once. Its layer and tag are its node's. A collider with
// a rigid body on its node or on a parent moves with that body; without one
// it is static and follows its node at every physics step. Fields are read
// at every physics step (and before a query, when any node has moved), so they may
// be changed at any time.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace cl {

class RigidBody;
struct Ray;
struct RaycastHit;

namespace physics_detail {
struct ColliderRec;
}

// World-space axis-aligned box.
struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    void Encapsulate(Vec3 p) { min = glm::min(min, p); max = glm::max(max, p); }
    void Encapsulate(const Bounds& b) { min = glm::min(min, b.min); max = glm::max(max, b.max); }
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Reports overlaps (OnTriggerEnter/Stay/Exit) instead of blocking.
    bool isTrigger = false;
    // Centre of the shape in the node's local space (box, sphere, capsule).
    Vec3 center{0, 0, 0};
    // Surface: friction 0..1 and bounciness 0..1 (each pair multiplies them).
    float friction = 0.6f;
    float bounciness = 0.0f;

    virtual ColliderShape Shape() const = 0;

    // The live rigid body this collider moves with: on its node or its
    // nearest parent with one. Null for static colliders.
    RigidBody* AttachedRigidBody() const;
    // Taking part in the physics world right now (live and placed).
    bool InWorld() const;
    // World bounds from the node's current transform.
    Bounds GetBounds() const;
    // This collider alone against a ray (its enabled flag and layer aside).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;
    // Creation order among all colliders: trigger calls follow it.
    uint64_t Serial() const { return serial; }

protected:
    void OnLiveChanged(bool nowLive) override;
    void OnRemoved() override;

private:
    uint64_t serial;
    physics_detail::ColliderRec* rec = nullptr;
    friend class PhysicsWorld;
};

// A box of `size` (in the node's local units) around `center`.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    ColliderShape Shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
};

// A capsule along one local axis (0 x, 1 y, 2 z); `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
};

// A triangle mesh in the node's local space: static level geometry. Without
// a mesh of its own it takes the node's MeshRenderer mesh. Ray casts hit its
// front faces only (the side the winding faces, see art/MeshKit.h). On a node
// with a rigid body it stays static geometry that follows its node.
class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> mesh;
    ColliderShape Shape() const override { return ColliderShape::Mesh; }
    // The mesh in use: `mesh`, else the node's MeshRenderer mesh.
    std::shared_ptr<Mesh> SharedMesh() const;
};

}  // namespace cl
