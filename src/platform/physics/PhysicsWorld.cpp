// The physics world on Bullet: colliders, bodies and joints in and out of the
// Bullet world, the fixed step, trigger calls and queries.
#include "platform/physics/PhysicsInternal.h"

#include "platform/Log.h"
#include "platform/nav/Navigation.h"
#include "platform/Time.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

// Named by cmake/Physics.cmake so that every program linking the platform
// takes this file (and Bullet, and navigation through it).
extern "C" {
extern const int coverline_physics_anchor;
const int coverline_physics_anchor = 1;
}

namespace cl {

using namespace physics_detail;

namespace {

// Broadphase groups. Static colliders never pair with each other, nor
// kinematic bodies with statics or each other; triggers pair with everything.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 32;
constexpr int kMaskAll = -1;
constexpr int kMaskStatic = kMaskAll ^ kGroupStatic;
constexpr int kMaskKinematic = kMaskAll ^ (kGroupStatic | kGroupKinematic);

constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;

constexpr float kMaxRay = 1e6f;

float DragToDamping(float drag, float dt) {
    // Bullet scales v by (1 - d)^dt per step; a mature engine's drag by 1 / (1 + drag dt).
    if (drag <= 0) return 0;
    const float keep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

bool PoseDiffers(const Pose& a, const Pose& b) { return !(a == b); }

int Depth(const Node* n) {
    int d = 0;
    for (const Node* p = n ? n->Parent() : nullptr; p; p = p->Parent()) ++d;
    return d;
}

void FillChain(const Node* n, std::vector<const Node*>& out, std::vector<LocalTransform>& locals) {
    out.clear();
    locals.clear();
    for (; n; n = n->Parent()) {
        out.push_back(n);
        locals.push_back({n->LocalPosition(), n->LocalRotation(), n->LocalScale()});
    }
}

// A frame whose `k`th column is `primary`, with `secondary` folded in.
Quat FrameFromAxes(Vec3 x, Vec3 y) {
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : Vec3(1, 0, 0);
    Vec3 z = glm::cross(x, y);
    if (glm::length(z) < 1e-6f) z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
    z = glm::normalize(z);
    y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

// ======================================================================== Impl

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::vector<BodyRec*> bodyOrder;  // parents before children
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

    explicit Impl(PhysicsWorld& o) : owner(o) {
        world.setGravity(ToBt(o.gravity));
        world.setForceUpdateAllAabbs(false);
        // Discrete steps: bounds are not stretched to where bodies may go next.
        world.getDispatchInfo().m_useContinuous = false;
    }

    ~Impl() {
        for (auto& j : joints) RemoveConstraint(*j);
        for (auto& b : bodies) RemoveBodyFromWorld(*b);
        for (auto& c : colliders) RemoveObject(*c);
        for (auto& c : colliders) if (c->c) c->c->rec = nullptr;
        for (auto& b : bodies) if (b->rb) b->rb->rec = nullptr;
        for (auto& j : joints) if (j->j) j->j->rec = nullptr;
    }

    // ------------------------------------------------------------ world membership

    void RemoveObject(ColliderRec& r) {
        if (r.object && r.objectInWorld) world.removeCollisionObject(r.object.get());
        r.objectInWorld = false;
    }

    void RemoveConstraint(JointRec& j) {
        if (j.constraint) {
            world.removeConstraint(j.constraint.get());
            j.constraint.reset();
        }
        j.a = j.b = nullptr;
    }

    void RemoveBodyFromWorld(BodyRec& b) {
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) {
                RemoveConstraint(*j);
                j->dirty = true;
            }
        if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void DetachPart(ColliderRec& r) {
        if (!r.body) return;
        BodyRec& b = *r.body;
        std::erase(b.parts, &r);
        // The Bullet body still points at this part's shape: out of the world
        // until it is remade at the next sync.
        RemoveBodyFromWorld(b);
        b.dirty = true;
        structureDirty = true;
        r.body = nullptr;
        r.childIndex = -1;
    }

    void DropOverlapsOf(uint64_t serial) {
        std::erase_if(overlaps, [serial](const Pair& p) { return p.a == serial || p.b == serial; });
    }

    // ------------------------------------------------------------ making things

    BodyRec* LiveBodyFor(const Node* n) const {
        for (; n; n = n->Parent())
            for (auto& comp : n->Components()) {
                auto* rb = dynamic_cast<RigidBody*>(comp.get());
                if (rb && rb->IsAlive() && rb->IsLive() && rb->rec) return rb->rec;
            }
        return nullptr;
    }

    bool MakeShape(ColliderRec& r) {
        r.shape.reset();
        r.meshArray.reset();
        r.meshVerts.clear();
        r.meshTris.clear();
        const ShapeDesc& d = r.desc;
        switch (d.type) {
            case ColliderShape::Box: r.shape = std::make_unique<btBoxShape>(ToBt(d.halfExtents)); break;
            case ColliderShape::Sphere: r.shape = std::make_unique<btSphereShape>(d.radius); break;
            case ColliderShape::Capsule:
                if (d.axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(d.radius, d.halfHeight * 2);
                else if (d.axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(d.radius, d.halfHeight * 2);
                else r.shape = std::make_unique<btCapsuleShape>(d.radius, d.halfHeight * 2);
                break;
            case ColliderShape::Mesh: {
                auto* mc = static_cast<MeshCollider*>(r.c);
                auto mesh = mc->SharedMesh();
                if (!mesh || mesh->vertices.empty() || mesh->indices.size() < 3) return false;
                r.meshVerts.reserve(mesh->vertices.size() * 3);
                for (auto& v : mesh->vertices) {
                    const Vec3 p = v.position * d.scale;
                    r.meshVerts.insert(r.meshVerts.end(), {p.x, p.y, p.z});
                }
                const size_t nv = mesh->vertices.size();
                for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                    const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
                    if (a >= nv || b >= nv || c >= nv) continue;
                    r.meshTris.insert(r.meshTris.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
                }
                if (r.meshTris.empty()) return false;
                // A mirrored node turns the winding inside out; keep the faces facing out.
                if (d.scale.x * d.scale.y * d.scale.z < 0)
                    for (size_t i = 0; i < r.meshTris.size(); i += 3) std::swap(r.meshTris[i + 1], r.meshTris[i + 2]);
                r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(r.meshTris.size() / 3), r.meshTris.data(), static_cast<int>(3 * sizeof(int)),
                    static_cast<int>(nv), r.meshVerts.data(), static_cast<int>(3 * sizeof(btScalar)));
                r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true, true);
                break;
            }
        }
        return r.shape != nullptr;
    }

    // Places a collider: its shape, and either its own object or a part of a body.
    void BuildCollider(ColliderRec& r) {
        r.dirty = false;
        Collider& c = *r.c;
        Node& n = c.N();
        RemoveObject(r);
        DetachPart(r);
        const Vec3 scale = n.LossyScale();
        const ShapeDesc desc = Describe(c, scale);
        if (!r.shape || !(desc == r.desc)) {
            r.desc = desc;
            if (!MakeShape(r)) {
                r.shape.reset();
                FillChain(&n, r.chain, r.chainLocals);
                return;  // nothing to collide with (an empty mesh)
            }
        }
        r.scale = scale;
        r.center = c.center;
        r.trigger = c.isTrigger;
        r.friction = c.friction;
        r.bounciness = c.bounciness;
        r.owner = LiveBodyFor(&n);
        FillChain(&n, r.chain, r.chainLocals);
        if (r.owner && c.Shape() == ColliderShape::Mesh && meshWarnings++ < 4)
            Log::Write("MeshCollider on \"" + n.Name() + "\" under a rigid body stays static geometry");
        const bool part = r.owner && !r.trigger && c.Shape() != ColliderShape::Mesh;
        if (part) {
            BodyRec& b = *r.owner;
            r.body = &b;
            auto it = std::lower_bound(b.parts.begin(), b.parts.end(), &r,
                                       [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
            b.parts.insert(it, &r);
            RemoveBodyFromWorld(b);
            b.dirty = true;
            return;
        }
        if (!r.object) r.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *r.object;
        o.setCollisionShape(r.shape.get());
        o.setUserPointer(&r);
        o.setUserIndex(kUserCollider);
        o.setFriction(r.friction);
        o.setRestitution(r.bounciness);
        r.pose = ShapePose(c, n, scale);
        o.setWorldTransform(ToBt(r.pose.pos, r.pose.rot));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        if (r.trigger) {
            o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(&o, kGroupTrigger, kMaskAll);
        } else {
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(&o, kGroupStatic, kMaskStatic);
        }
        Wake(r);
        r.objectInWorld = true;
    }

    // A standalone object just placed or moved is tested against everything
    // near it for the next two steps.
    static void Wake(ColliderRec& r) {
        r.awakeSteps = 2;
        if (r.object) r.object->forceActivationState(ACTIVE_TAG);
    }

    // Before a step: objects that have not moved for a while go to sleep.
    void SettleObjects() {
        for (auto& r : colliders) {
            if (!r->object || !r->objectInWorld) continue;
            if (r->awakeSteps > 0) --r->awakeSteps;
            else if (r->object->getActivationState() != ISLAND_SLEEPING) r->object->forceActivationState(ISLAND_SLEEPING);
        }
    }

    Pose PartPoseInNode(const ColliderRec& r, const Pose& nodePose) const {
        const Node& cn = r.c->N();
        if (r.owner && r.owner->rb && r.owner->rb->GetNode() == &cn) {
            // On the body's own node: just the scaled centre.
            return Pose{cn.LossyScale() * r.c->center, Quat(1, 0, 0, 0)};
        }
        const Pose shape = ShapePose(*r.c, cn, cn.LossyScale());
        return nodePose.Inverse() * shape;
    }

    void BuildBody(BodyRec& b) {
        b.dirty = false;
        RigidBody& rb = *b.rb;
        Node& n = rb.N();
        // Keep the motion of the body being remade.
        Vec3 vel = rb.pendingVelocity, ang = rb.pendingAngular;
        Vec3 force = rb.pendingForce, torque = rb.pendingTorque;
        bool sleeping = rb.pendingSleep;
        if (b.body) {
            vel += FromBt(b.body->getLinearVelocity());
            ang += FromBt(b.body->getAngularVelocity());
            force += FromBt(b.body->getTotalForce());
            torque += FromBt(b.body->getTotalTorque());
            sleeping = b.body->getActivationState() == ISLAND_SLEEPING;
        }
        rb.pendingVelocity = rb.pendingAngular = rb.pendingForce = rb.pendingTorque = Vec3(0);
        rb.pendingSleep = false;
        RemoveBodyFromWorld(b);
        b.body.reset();
        b.compound.reset();

        b.nodePose = {n.Position(), n.Rotation()};
        std::erase_if(b.parts, [](ColliderRec* p) { return !p->shape; });
        btCollisionShape* shape = &emptyShape;
        b.offset = {};
        if (b.parts.size() == 1) {
            ColliderRec& p = *b.parts[0];
            b.offset = PartPoseInNode(p, b.nodePose);
            p.local = {};
            p.childIndex = 0;
            shape = p.shape.get();
        } else if (b.parts.size() > 1) {
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
            int i = 0;
            for (ColliderRec* p : b.parts) {
                p->local = PartPoseInNode(*p, b.nodePose);
                p->childIndex = i++;
                b.compound->addChildShape(ToBt(p->local.pos, p->local.rot), p->shape.get());
            }
            shape = b.compound.get();
        }

        b.kinematic = rb.isKinematic;
        b.mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!b.kinematic) {
            if (shape == &emptyShape) inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
            else shape->calculateLocalInertia(b.mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, nullptr, shape, inertia);
        const Pose bodyPose = b.nodePose * b.offset;
        info.m_startWorldTransform = ToBt(bodyPose.pos, bodyPose.rot);
        if (!b.parts.empty()) {
            info.m_friction = b.parts[0]->friction;
            info.m_restitution = b.parts[0]->bounciness;
        }
        b.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *b.body;
        body.setUserPointer(&b);
        body.setUserIndex(kUserBody);
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        body.setDamping(DragToDamping(rb.drag, Time::fixedDeltaTime), DragToDamping(rb.angularDrag, Time::fixedDeltaTime));
        b.gravity = rb.useGravity;
        if (!b.gravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.frozen = rb.freezeRotation;
        if (b.frozen) body.setAngularFactor(0);
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&body, kGroupKinematic, kMaskKinematic);
        } else {
            world.addRigidBody(&body, kGroupDynamic, kMaskAll);
            if (!b.gravity) body.setGravity(btVector3(0, 0, 0));
            body.setLinearVelocity(ToBt(vel));
            body.setAngularVelocity(ToBt(b.frozen ? Vec3(0) : ang));
            if (force != Vec3(0)) body.applyCentralForce(ToBt(force));
            if (torque != Vec3(0)) body.applyTorque(ToBt(torque));
            if (sleeping) body.setActivationState(ISLAND_SLEEPING);
        }
        b.inWorld = true;
        ++b.generation;
        orderDirty = true;
    }

    void BuildJoint(JointRec& jr) {
        jr.dirty = false;
        RemoveConstraint(jr);
        Joint& j = *jr.j;
        RigidBody* rbA = j.GetComponent<RigidBody>();
        if (!rbA || !rbA->IsLive() || !rbA->rec || !rbA->rec->body || !rbA->rec->inWorld) return;
        RigidBody* rbB = j.connectedBody.Get();
        if (rbB && (!rbB->IsLive() || !rbB->rec || !rbB->rec->body || !rbB->rec->inWorld)) return;
        if (rbB == rbA) return;
        BodyRec& A = *rbA->rec;
        BodyRec* B = rbB ? rbB->rec : nullptr;
        Node& na = rbA->N();
        const Pose poseA{na.Position(), na.Rotation()};
        const Pose poseB = rbB ? Pose{rbB->N().Position(), rbB->N().Rotation()} : Pose{};
        if (!jr.framesKnown) {
            Pose world;
            world.pos = na.TransformPoint(j.anchor);
            if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
                // Bullet's hinge turns about the frame's z axis.
                const Vec3 z = na.TransformDirection(glm::length(h->axis) > 1e-6f ? h->axis : Vec3(1, 0, 0));
                const Quat f = FrameFromAxes(z, std::fabs(glm::normalize(z).y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
                // f has x = z-axis; turn it so that the axis is the third column.
                const glm::mat3 m = glm::mat3_cast(f);
                world.rot = glm::normalize(glm::quat_cast(glm::mat3(m[1], m[2], m[0])));
            } else if (auto* c = dynamic_cast<ConeTwistJoint*>(&j)) {
                world.rot = FrameFromAxes(na.TransformDirection(c->twistAxis), na.TransformDirection(c->swingAxis));
            } else {
                world.rot = poseA.rot;
            }
            jr.frameInNodeA = poseA.Inverse() * world;
            jr.frameInNodeB = poseB.Inverse() * world;
            jr.framesKnown = true;
        }
        const Pose fa = A.offset.Inverse() * jr.frameInNodeA;
        const Pose fb = B ? B->offset.Inverse() * jr.frameInNodeB : jr.frameInNodeB;
        const btTransform ta = ToBt(fa.pos, fa.rot), tb = ToBt(fb.pos, fb.rot);
        btRigidBody& ba = *A.body;
        btRigidBody& bb = B ? *B->body : btTypedConstraint::getFixedBody();
        std::unique_ptr<btTypedConstraint> c;
        if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
            auto hinge = std::make_unique<btHingeConstraint>(ba, bb, ta, tb);
            if (h->useLimits) hinge->setLimit(h->minAngle * math::kDeg2Rad, h->maxAngle * math::kDeg2Rad);
            c = std::move(hinge);
        } else if (auto* ct = dynamic_cast<ConeTwistJoint*>(&j)) {
            auto cone = std::make_unique<btConeTwistConstraint>(ba, bb, ta, tb);
            // Bullet: span 1 about the frame's z axis, span 2 about its y axis.
            cone->setLimit(std::max(ct->swing2Limit, 0.5f) * math::kDeg2Rad, std::max(ct->swing1Limit, 0.5f) * math::kDeg2Rad,
                           std::max(ct->twistLimit, 0.5f) * math::kDeg2Rad, 0.9f, 0.3f, 1.0f);
            c = std::move(cone);
        } else {
            c = std::make_unique<btFixedConstraint>(ba, bb, ta, tb);
        }
        if (std::isfinite(j.breakForce)) c->setBreakingImpulseThreshold(j.breakForce * Time::fixedDeltaTime);
        world.addConstraint(c.get(), !j.enableCollision);
        ba.activate(true);
        if (B) B->body->activate(true);
        jr.constraint = std::move(c);
        jr.a = &A;
        jr.b = B;
        jr.genA = A.generation;
        jr.genB = B ? B->generation : 0;
    }

    void SyncStructure() {
        if (!structureDirty) return;
        structureDirty = false;
        for (auto& r : colliders)
            if (r->dirty) BuildCollider(*r);
        for (auto& b : bodies)
            if (b->dirty) BuildBody(*b);
        for (auto& j : joints) {
            bool stale = j->dirty || !j->constraint;
            if (j->constraint) {
                if (!j->a || j->a->generation != j->genA || !j->a->inWorld) stale = true;
                if (j->b && (j->b->generation != j->genB || !j->b->inWorld)) stale = true;
            }
            if (stale) BuildJoint(*j);
        }
        if (orderDirty) {
            orderDirty = false;
            bodyOrder.clear();
            for (auto& b : bodies) {
                b->depth = Depth(b->rb->GetNode());
                bodyOrder.push_back(b.get());
            }
            std::sort(bodyOrder.begin(), bodyOrder.end(), [](const BodyRec* x, const BodyRec* y) {
                return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
            });
        }
    }

    // ------------------------------------------------------------ following nodes

    // Moves static and trigger objects and kinematic bodies to their nodes,
    // teleports dynamic bodies moved by hand, and notices changed fields.
    void SyncTransforms() {
        SyncStructure();
        for (BodyRec* b : bodyOrder) SyncBody(*b);
        for (auto& r : colliders) SyncCollider(*r);
        if (structureDirty) {
            SyncStructure();
            for (BodyRec* b : bodyOrder) SyncBody(*b);
            for (auto& r : colliders)
                if (!r->dirty) SyncCollider(*r);
        }
    }

    void SyncCollider(ColliderRec& r) {
        if (r.dirty) return;
        Collider& c = *r.c;
        const Node& n = c.N();
        // Did anything from the node up to the root move? (Local values only: cheap.)
        bool moved = false;
        size_t i = 0;
        for (const Node* p = &n; p; p = p->Parent(), ++i) {
            if (i >= r.chain.size() || r.chain[i] != p) {
                r.dirty = structureDirty = true;
                return;
            }
            LocalTransform& l = r.chainLocals[i];
            if (p->LocalPosition() != l.position || p->LocalRotation() != l.rotation || p->LocalScale() != l.scale) {
                moved = true;
                l = {p->LocalPosition(), p->LocalRotation(), p->LocalScale()};
            }
        }
        if (i != r.chain.size() || c.isTrigger != r.trigger) {
            r.dirty = structureDirty = true;
            return;
        }
        const Vec3 scale = moved ? n.LossyScale() : r.scale;
        if (scale != r.scale || !(Describe(c, scale) == r.desc)) {
            r.dirty = structureDirty = true;
            return;
        }
        // Nothing on the way to the root moved and the fields are as placed:
        // the shape is where it was (in the world, and within its body).
        if (!moved && c.center == r.center && c.friction == r.friction && c.bounciness == r.bounciness) return;
        r.center = c.center;
        if (c.friction != r.friction || c.bounciness != r.bounciness) {
            r.friction = c.friction;
            r.bounciness = c.bounciness;
            if (r.object) { r.object->setFriction(r.friction); r.object->setRestitution(r.bounciness); }
            if (r.body && r.body->body && r.body->parts.size() && r.body->parts[0] == &r) {
                r.body->body->setFriction(r.friction);
                r.body->body->setRestitution(r.bounciness);
            }
        }
        if (r.body) {
            // A part that moved within its body (a child node turned by animation).
            BodyRec& b = *r.body;
            if (!b.body) return;
            const Pose rel = PartPoseInNode(r, b.nodePose);
            if (b.parts.size() == 1) {
                if (PoseDiffers(rel, b.offset)) {
                    b.offset = rel;
                    const Pose bp = b.nodePose * b.offset;
                    b.body->setWorldTransform(ToBt(bp.pos, bp.rot));
                    if (b.inWorld) world.updateSingleAabb(b.body.get());
                }
            } else if (PoseDiffers(rel, r.local) && b.compound) {
                r.local = rel;
                b.compound->updateChildTransform(r.childIndex, ToBt(rel.pos, rel.rot), true);
                if (b.inWorld) world.updateSingleAabb(b.body.get());
            }
            return;
        }
        if (!r.object || !r.objectInWorld) return;
        const Pose p = ShapePose(c, n, scale);
        if (PoseDiffers(p, r.pose)) {
            r.pose = p;
            r.object->setWorldTransform(ToBt(p.pos, p.rot));
            r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
            world.updateSingleAabb(r.object.get());
            Wake(r);
        }
    }

    void SyncBody(BodyRec& b) {
        if (b.dirty || !b.body) return;
        RigidBody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (rb.isKinematic != b.kinematic) {
            b.dirty = structureDirty = true;
            return;
        }
        if (!b.kinematic) {
            const float m = std::max(rb.mass, 1e-4f);
            if (m != b.mass) {
                b.mass = m;
                btVector3 inertia(0, 0, 0);
                if (body.getCollisionShape() == &emptyShape) inertia = btVector3(1, 1, 1) * (0.1f * m);
                else body.getCollisionShape()->calculateLocalInertia(m, inertia);
                body.setMassProps(m, inertia);
                body.updateInertiaTensor();
                body.activate(true);
            }
            if (rb.useGravity != b.gravity) {
                b.gravity = rb.useGravity;
                if (b.gravity) {
                    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                    body.setGravity(world.getGravity());
                } else {
                    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                    body.setGravity(btVector3(0, 0, 0));
                }
                body.activate(true);
            }
            if (rb.freezeRotation != b.frozen) {
                b.frozen = rb.freezeRotation;
                body.setAngularFactor(b.frozen ? 0.0f : 1.0f);
                if (b.frozen) body.setAngularVelocity(btVector3(0, 0, 0));
            }
        }
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            body.setDamping(DragToDamping(rb.drag, Time::fixedDeltaTime), DragToDamping(rb.angularDrag, Time::fixedDeltaTime));
        }
        const Node& n = rb.N();
        const Pose now{n.Position(), n.Rotation()};
        if (PoseDiffers(now, b.nodePose)) {
            b.nodePose = now;
            const Pose bp = now * b.offset;
            body.setWorldTransform(ToBt(bp.pos, bp.rot));
            const bool jump = glm::length(FromBt(body.getInterpolationWorldTransform().getOrigin()) - bp.pos) > 5.0f;
            if (!b.kinematic || jump) {
                // Moved by hand: a teleport, velocity kept.
                body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
            if (b.inWorld) world.updateSingleAabb(&body);
        }
    }

    // Dynamic bodies to their nodes, parents first.
    void WriteBack() {
        for (BodyRec* b : bodyOrder) {
            if (b->dirty || !b->body || !b->inWorld || b->kinematic) continue;
            btRigidBody& body = *b->body;
            if (!body.isActive()) continue;
            const btTransform& t = body.getWorldTransform();
            const Pose bp{FromBt(t.getOrigin()), FromBt(t.getRotation())};
            const Pose np = bp * b->offset.Inverse();
            Node& n = b->rb->N();
            n.SetPosition(np.pos);
            n.SetRotation(np.rot);
            b->nodePose = {n.Position(), n.Rotation()};
        }
    }

    // ------------------------------------------------------------ triggers

    ColliderRec* Resolve(const btCollisionObject* o, int index) const {
        if (o->getUserIndex() == kUserCollider) return static_cast<ColliderRec*>(o->getUserPointer());
        if (o->getUserIndex() == kUserBody) {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            if (b->parts.size() == 1) return b->parts[0];
            if (index >= 0 && index < static_cast<int>(b->parts.size())) return b->parts[index];
        }
        return nullptr;
    }

    void FindOverlaps(std::vector<Pair>& out) {
        out.clear();
        const int nm = dispatcher.getNumManifolds();
        for (int i = 0; i < nm; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const bool t0 = o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
            const bool t1 = o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (!t0 && !t1) continue;
            const bool compound = o0->getUserIndex() == kUserBody || o1->getUserIndex() == kUserBody;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() >= 0) continue;
                ColliderRec* r0 = Resolve(o0, pt.m_index0);
                ColliderRec* r1 = Resolve(o1, pt.m_index1);
                if (!r0 || !r1 || r0 == r1) continue;
                if (!r0->trigger && !r1->trigger) continue;
                if (r0->owner && r0->owner == r1->owner) continue;
                if (r0->c->GetNode() == r1->c->GetNode()) continue;
                Pair p;
                p.a = std::min(r0->serial, r1->serial);
                p.b = std::max(r0->serial, r1->serial);
                p.ca = r0->serial < r1->serial ? r0->c : r1->c;
                p.cb = r0->serial < r1->serial ? r1->c : r0->c;
                out.push_back(std::move(p));
                if (!compound) break;
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    static bool InPlay(const Ref<Collider>& c) {
        Collider* p = c.Get();
        return p && p->rec && p->IsLive();
    }

    // The behaviours that hear about a collider's overlaps: its node's, and
    // its rigid body's node's when that is another node.
    static void Receivers(Collider& c, std::vector<Ref<Behaviour>>& out) {
        out.clear();
        for (Behaviour* b : c.N().GetComponents<Behaviour>()) out.emplace_back(b);
        if (c.rec && c.rec->owner && c.rec->owner->rb) {
            Node* bn = c.rec->owner->rb->GetNode();
            if (bn && bn != c.GetNode())
                for (Behaviour* b : bn->GetComponents<Behaviour>()) out.emplace_back(b);
        }
    }

    enum class Phase { Enter, Stay, Exit };

    void Deliver(Phase phase, const Pair& p) {
        Engine& e = Engine::Current();
        const char* name = phase == Phase::Enter ? "OnTriggerEnter" : phase == Phase::Stay ? "OnTriggerStay" : "OnTriggerExit";
        for (int side = 0; side < 2; ++side) {
            if (!InPlay(p.ca) || !InPlay(p.cb)) return;
            Collider& self = side == 0 ? *p.ca : *p.cb;
            Collider& other = side == 0 ? *p.cb : *p.ca;
            std::vector<Ref<Behaviour>> list;
            Receivers(self, list);
            for (auto& ref : list) {
                if (!InPlay(p.ca) || !InPlay(p.cb)) return;
                Behaviour* b = ref.Get();
                if (!b || !b->IsLive()) continue;
                try {
                    if (phase == Phase::Enter) b->OnTriggerEnter(other);
                    else if (phase == Phase::Stay) b->OnTriggerStay(other);
                    else b->OnTriggerExit(other);
                } catch (...) {
                    e.ReportFailure(b, name, std::current_exception());
                }
            }
        }
    }

    void ProcessTriggers() {
        std::vector<Pair> now;
        FindOverlaps(now);
        std::vector<Pair> exits, enters, stays;
        std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exits));
        std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(enters));
        std::set_intersection(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(stays));
        overlaps = std::move(now);
        for (auto& p : exits) Deliver(Phase::Exit, p);
        for (auto& p : enters) Deliver(Phase::Enter, p);
        for (auto& p : stays) Deliver(Phase::Stay, p);
    }

    // ------------------------------------------------------------ queries

    void SyncForQuery() {
        if (aabbsStale) {
            aabbsStale = false;
            world.updateAabbs();
        }
        // Any node moved since the last sync (or a collider joined or left): refresh.
        if (lastQueryEpoch != Node::TransformEpoch() || structureDirty) {
            SyncTransforms();
            lastQueryEpoch = Node::TransformEpoch();
        }
    }

    // World pose of a collider's shape as the world has it.
    Pose WorldPose(const ColliderRec& r) const {
        if (r.body && r.body->body) {
            const btTransform& t = r.body->body->getWorldTransform();
            return Pose{FromBt(t.getOrigin()), FromBt(t.getRotation())} * r.local;
        }
        return r.pose;
    }

    struct MeshRay : btTriangleRaycastCallback {
        btVector3 normal{0, 0, 0};
        bool hit = false;
        MeshRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
        btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
            normal = n;
            hit = true;
            return fraction;
        }
    };

    bool RayCollider(const ColliderRec& r, Vec3 o, Vec3 d, float maxDist, float& t, Vec3& normal) const {
        if (!r.shape) return false;
        const Pose p = WorldPose(r);
        if (r.desc.type != ColliderShape::Mesh) return RayShape(r.desc, p, o, d, maxDist, t, normal);
        const float len = std::min(maxDist, kMaxRay);
        const Quat inv = glm::inverse(p.rot);
        const Vec3 from = inv * (o - p.pos), to = inv * (o + d * len - p.pos);
        MeshRay cb(ToBt(from), ToBt(to));
        static_cast<btBvhTriangleMeshShape*>(r.shape.get())->performRaycast(&cb, cb.m_from, cb.m_to);
        if (!cb.hit) return false;
        t = static_cast<float>(cb.m_hitFraction) * len;
        normal = p.rot * glm::normalize(FromBt(cb.normal));
        if (glm::dot(normal, d) > 0) normal = -normal;
        return true;
    }

    static bool Accepts(const ColliderRec& r, unsigned mask, QueryTriggers triggers) {
        if (triggers == QueryTriggers::Ignore && r.trigger) return false;
        const int layer = r.c->N().Layer();
        return layer >= 0 && layer < 32 && (mask & (1u << layer));
    }

    RaycastHit MakeHit(const ColliderRec& r, Vec3 o, Vec3 d, float t, Vec3 n) const {
        RaycastHit h;
        h.point = o + d * t;
        h.normal = n;
        h.collider = r.c;
        h.node = r.c->GetNode();
        h.distance = t;
        h.rigidBody = r.owner ? r.owner->rb : nullptr;
        return h;
    }

    template <typename F>
    void ForCandidates(Vec3 o, Vec3 d, float len, F&& f) {
        struct CB : btBroadphaseRayCallback {
            F* fn;
            bool process(const btBroadphaseProxy* proxy) override {
                (*fn)(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } cb;
        cb.fn = &f;
        for (int i = 0; i < 3; ++i) {
            cb.m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0 ? 1 : 0;
        }
        cb.m_lambda_max = len;
        broadphase.rayTest(ToBt(o), ToBt(o + d * len), cb);
    }

    template <typename F>
    void ForEachRecOf(const btCollisionObject* obj, F&& f) const {
        if (obj->getUserIndex() == kUserCollider) f(*static_cast<const ColliderRec*>(obj->getUserPointer()));
        else if (obj->getUserIndex() == kUserBody)
            for (const ColliderRec* p : static_cast<const BodyRec*>(obj->getUserPointer())->parts) f(*p);
    }

    bool Raycast(Vec3 o, Vec3 d, float maxDist, unsigned mask, QueryTriggers trig, RaycastHit* best,
                 std::vector<RaycastHit>* all) {
        const float dl = glm::length(d);
        if (!(dl > 1e-12f) || !(maxDist >= 0) || !std::isfinite(o.x + o.y + o.z)) return false;
        d /= dl;
        SyncForQuery();
        const float len = std::min(maxDist, kMaxRay);
        float bestT = 1e30f;
        const ColliderRec* bestRec = nullptr;
        Vec3 bestN(0);
        ForCandidates(o, d, len, [&](const btCollisionObject* obj) {
            ForEachRecOf(obj, [&](const ColliderRec& r) {
                if (!Accepts(r, mask, trig)) return;
                float t;
                Vec3 n;
                if (!RayCollider(r, o, d, len, t, n)) return;
                if (all) all->push_back(MakeHit(r, o, d, t, n));
                if (t < bestT || (t == bestT && bestRec && r.serial < bestRec->serial)) {
                    bestT = t;
                    bestRec = &r;
                    bestN = n;
                }
            });
        });
        if (all)
            std::sort(all->begin(), all->end(), [](const RaycastHit& x, const RaycastHit& y) {
                return x.distance != y.distance ? x.distance < y.distance : x.collider->Serial() < y.collider->Serial();
            });
        if (!bestRec) return false;
        if (best) *best = MakeHit(*bestRec, o, d, bestT, bestN);
        return true;
    }

    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, unsigned mask, QueryTriggers trig) {
        SyncForQuery();
        std::vector<const ColliderRec*> found;
        struct CB : btBroadphaseAabbCallback {
            std::vector<const btCollisionObject*> objs;
            bool process(const btBroadphaseProxy* proxy) override {
                objs.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } cb;
        broadphase.aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), cb);
        for (const btCollisionObject* obj : cb.objs)
            ForEachRecOf(obj, [&](const ColliderRec& r) {
                if (!r.shape || !Accepts(r, mask, trig)) return;
                const Pose p = WorldPose(r);
                if (r.desc.type != ColliderShape::Mesh) {
                    if (SphereTouchesShape(r.desc, p, center, radius)) found.push_back(&r);
                    return;
                }
                const Vec3 local = glm::inverse(p.rot) * (center - p.pos);
                struct Tri : btTriangleCallback {
                    Vec3 c;
                    float r2;
                    bool touching = false;
                    void processTriangle(btVector3* t, int, int) override {
                        if (touching) return;
                        const Vec3 q = ClosestPointOnTriangle(c, FromBt(t[0]), FromBt(t[1]), FromBt(t[2]));
                        if (glm::dot(q - c, q - c) <= r2) touching = true;
                    }
                } tri;
                tri.c = local;
                tri.r2 = radius * radius;
                static_cast<btConcaveShape*>(r.shape.get())->processAllTriangles(&tri, ToBt(local - Vec3(radius)), ToBt(local + Vec3(radius)));
                if (tri.touching) found.push_back(&r);
            });
        std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<Collider*> out;
        for (auto* r : found) out.push_back(r->c);
        return out;
    }

    // ------------------------------------------------------------ the step

    void Step(float dt) {
        if (!(dt > 0)) return;
        SyncTransforms();
        SettleObjects();
        world.stepSimulation(dt, 0, dt);
        ++steps;
        aabbsStale = true;
        WriteBack();
        ProcessTriggers();
        // Broken joints switch themselves off.
        std::vector<Ref<Joint>> broken;
        for (auto& j : joints)
            if (j->constraint && !j->constraint->isEnabled()) broken.emplace_back(j->j);
        for (auto& j : broken)
            if (j) j->SetEnabled(false);
    }
};

// ======================================================================== PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>(*this)) {
    // A world with colliders has navigation too, so that a scene's mesh is
    // built as soon as the scene has been built, not when the first agent
    // arrives in the middle of play.
    if (Engine::HasCurrent()) Engine::Current().Module<NavWorld>();
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { impl->Step(dt); }

void PhysicsWorld::OnSceneLoaded() {
    impl->SyncTransforms();
    impl->lastQueryEpoch = UINT64_MAX;
}

void PhysicsWorld::SyncTransforms() {
    impl->SyncTransforms();
    impl->lastQueryEpoch = Node::TransformEpoch();
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity = g;
    impl->world.setGravity(physics_detail::ToBt(g));
    for (auto& b : impl->bodies)
        if (b->body && !b->kinematic && b->gravity) {
            b->body->setGravity(physics_detail::ToBt(g));
            b->body->activate(true);
        }
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    Stats s;
    for (auto& c : impl->colliders) s.colliders += (c->objectInWorld || (c->body && c->body->inWorld)) ? 1 : 0;
    for (auto& b : impl->bodies) s.bodies += b->inWorld ? 1 : 0;
    for (auto& j : impl->joints) s.joints += j->constraint ? 1 : 0;
    s.triggerPairs = static_cast<int>(impl->overlaps.size());
    s.steps = impl->steps;
    return s;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                           QueryTriggers triggers) {
    return impl->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> all;
    impl->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr, &all);
    return all;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, unsigned layerMask, QueryTriggers triggers) {
    return impl->OverlapSphere(center, radius, layerMask, triggers);
}

Node* PhysicsWorld::Pick(Vec2 screenPoint, float& distance) const {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    const Ray r = cam->ScreenPointToRay(screenPoint);
    RaycastHit h;
    if (!impl->Raycast(r.origin, r.direction, cam->farClip, Layers::DefaultRaycastMask, QueryTriggers::Collide, &h, nullptr))
        return nullptr;
    distance = h.distance;
    return h.node;
}

bool PhysicsWorld::ScreenRectOf(const Node& node, Rect& out) const {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    std::vector<Collider*> cs;
    for (Collider* c : node.GetComponents<Collider>())
        if (c->IsLive()) cs.push_back(c);
    if (cs.empty())
        for (Collider* c : node.GetComponentsInChildren<Collider>())
            if (c->IsLive()) cs.push_back(c);
    if (cs.empty()) return false;
    Bounds b = cs[0]->GetBounds();
    for (size_t i = 1; i < cs.size(); ++i) b.Encapsulate(cs[i]->GetBounds());
    bool any = false;
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
        const Vec3 s = cam->WorldToScreenPoint(corner);
        if (s.z <= cam->nearClip * 0.5f) continue;
        any = true;
        lo = glm::min(lo, Vec2(s.x, s.y));
        hi = glm::max(hi, Vec2(s.x, s.y));
    }
    if (!any) return false;
    out = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

// ---- joining and leaving

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->rec) return;
    auto r = std::make_unique<ColliderRec>();
    r->c = c;
    r->serial = c->Serial();
    r->index = impl->colliders.size();
    c->rec = r.get();
    impl->colliders.push_back(std::move(r));
    impl->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderRec* r = c->rec;
    if (!r) return;
    impl->RemoveObject(*r);
    impl->DetachPart(*r);
    impl->DropOverlapsOf(r->serial);
    c->rec = nullptr;
    auto& v = impl->colliders;
    const size_t i = r->index;
    if (i + 1 != v.size()) {
        std::swap(v[i], v.back());
        v[i]->index = i;
    }
    v.pop_back();
}

void PhysicsWorld::AddBody(RigidBody* rb) {
    if (rb->rec) return;
    auto b = std::make_unique<BodyRec>();
    b->rb = rb;
    b->serial = impl->nextBodySerial++;
    b->index = impl->bodies.size();
    rb->rec = b.get();
    impl->bodies.push_back(std::move(b));
    impl->structureDirty = impl->orderDirty = true;
    // Colliders below now move with this body (unless a nearer body holds them).
    for (Collider* c : rb->N().GetComponentsInChildren<Collider>(true))
        if (c->rec) c->rec->dirty = true;
}

void PhysicsWorld::RemoveBody(RigidBody* rb) {
    BodyRec* b = rb->rec;
    if (!b) return;
    impl->RemoveBodyFromWorld(*b);
    for (auto& r : impl->colliders)
        if (r->owner == b || r->body == b) {
            if (r->body == b) { r->body = nullptr; r->childIndex = -1; }
            r->owner = nullptr;
            r->dirty = true;
        }
    for (auto& j : impl->joints) {
        if (j->a == b || j->b == b) impl->RemoveConstraint(*j);
        j->dirty = true;
    }
    // Remember the motion, should the body come back.
    if (b->body) {
        rb->pendingVelocity = FromBt(b->body->getLinearVelocity());
        rb->pendingAngular = FromBt(b->body->getAngularVelocity());
    }
    impl->structureDirty = impl->orderDirty = true;
    rb->rec = nullptr;
    std::erase(impl->bodyOrder, b);
    auto& v = impl->bodies;
    const size_t i = b->index;
    if (i + 1 != v.size()) {
        std::swap(v[i], v.back());
        v[i]->index = i;
    }
    v.pop_back();
}

void PhysicsWorld::AddJoint(Joint* j) {
    if (j->rec) return;
    auto r = std::make_unique<JointRec>();
    r->j = j;
    r->index = impl->joints.size();
    j->rec = r.get();
    impl->joints.push_back(std::move(r));
    impl->structureDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    JointRec* r = j->rec;
    if (!r) return;
    impl->RemoveConstraint(*r);
    j->rec = nullptr;
    auto& v = impl->joints;
    const size_t i = r->index;
    if (i + 1 != v.size()) {
        std::swap(v[i], v.back());
        v[i]->index = i;
    }
    v.pop_back();
}

void PhysicsWorld::BodyChanged(RigidBody* rb) {
    (void)rb;
    impl->structureDirty = true;
}

// ======================================================================== Physics

PhysicsWorld& Physics::World() { return Engine::Current().Module<PhysicsWorld>(); }

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      QueryTriggers triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask, QueryTriggers triggers) {
    RaycastHit h;
    return World().Raycast(origin, direction, h, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask, QueryTriggers triggers) {
    return World().Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask, QueryTriggers triggers) {
    RaycastHit h;
    return World().Raycast(ray.origin, ray.direction, h, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask, QueryTriggers triggers) {
    return World().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

Ray Physics::ScreenPointToRay(Vec2 screenPoint) {
    if (Camera* cam = Camera::Main()) return cam->ScreenPointToRay(screenPoint);
    return Ray{};
}

bool Physics::RaycastFromScreen(Vec2 screenPoint, RaycastHit& hit, float maxDistance, unsigned layerMask,
                                QueryTriggers triggers) {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    return Raycast(cam->ScreenPointToRay(screenPoint), hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, unsigned layerMask, QueryTriggers triggers) {
    return World().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::SyncTransforms() { World().SyncTransforms(); }
Vec3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(Vec3 g) { World().SetGravity(g); }

}  // namespace cl
