// Making and remaking Bullet's shapes, objects, bodies and constraints for colliders, bodies and joints.
#include "platform/physics/PhysicsImpl.h"

#include "platform/Log.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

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
// XOR against all ones clears a bit, here the static one. By Bullet's default rule two objects
// pair only if each one's group is in the other's mask, so it is enough that the kinematic mask
// drops the static bit while this one keeps the kinematic bit.
constexpr int kMaskStatic = kMaskAll ^ kGroupStatic;
constexpr int kMaskKinematic = kMaskAll ^ (kGroupStatic | kGroupKinematic);

// Counts ancestors: 0 for a root (or null), 1 for its child. SyncStructure sorts bodies by it.
int Depth(const Node* n) {
    int d = 0;
    for (const Node* p = n ? n->Parent() : nullptr; p; p = p->Parent()) ++d;
    return d;
}

// Lists the node first and then its ancestors up to the root. Entry i of both lists belongs to the
// same node, so they must be filled and cleared together.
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
    // The direction of x is kept exactly and becomes the first column; one too short to normalise
    // falls back to the X axis.
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : Vec3(1, 0, 0);
    Vec3 z = glm::cross(x, y);
    // A y parallel to x gives a zero cross product, so a world axis stands in: Y, or Z when x
    // itself points nearly along Y.
    if (glm::length(z) < 1e-6f) z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
    z = glm::normalize(z);
    // y is recomputed at right angles to the others: x = (1, 0, 0) with y = (1, 1, 0) gives z =
    // (0, 0, 1) and y = (0, 1, 0).
    y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

// ------------------------------------------------------------ world membership

void PhysicsWorld::Impl::RemoveObject(ColliderRec& r) {
    // The flag makes a repeated call harmless. The object itself is kept, and BuildCollider uses
    // it again.
    if (r.object && r.objectInWorld) world.removeCollisionObject(r.object.get());
    r.objectInWorld = false;
}

void PhysicsWorld::Impl::RemoveConstraint(JointRec& j) {
    if (j.constraint) {
        // The world holds a plain pointer to the constraint, so it must let go before the
        // constraint is destroyed. The frames measured in BuildJoint are left alone for the next
        // build.
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRec& b) {
    // Constraints refer to the Bullet body, so they go before it does. Their joints are marked
    // dirty, so that SyncStructure makes them again once the body is back.
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) {
            RemoveConstraint(*j);
            j->dirty = true;
        }
    if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::Impl::DetachPart(ColliderRec& r) {
    if (!r.body) return;
    BodyRec& b = *r.body;
    std::erase(b.parts, &r);
    // The Bullet body still points at this part's shape: out of the world
    // until it is remade at the next sync.
    RemoveBodyFromWorld(b);
    b.dirty = true;
    structureDirty = true;
    // With the link cleared, InWorld no longer answers through the old body, and a second call
    // returns at the top.
    r.body = nullptr;
    r.childIndex = -1;
}

// ------------------------------------------------------------ making things

BodyRec* PhysicsWorld::Impl::LiveBodyFor(const Node* n) const {
    for (; n; n = n->Parent())
        for (auto& comp : n->Components()) {
            auto* rb = dynamic_cast<RigidBody*>(comp.get());
            // Unlike Collider::AttachedRigidBody this also asks for a record, since the caller
            // needs one to attach parts to.
            if (rb && rb->IsAlive() && rb->IsLive() && rb->rec) return rb->rec;
        }
    return nullptr;
}

bool PhysicsWorld::Impl::MakeShape(ColliderRec& r) {
    // Released from the user down to the data: a mesh shape points at the array, and the array
    // points into the two vectors. The collider must already be out of the world and off its body,
    // as BuildCollider sees to, because those hold the shape by plain pointer.
    r.shape.reset();
    r.meshArray.reset();
    r.meshVerts.clear();
    r.meshTris.clear();
    const ShapeDesc& d = r.desc;
    switch (d.type) {
        case ColliderShape::Box: r.shape = std::make_unique<btBoxShape>(ToBt(d.halfExtents)); break;
        case ColliderShape::Sphere: r.shape = std::make_unique<btSphereShape>(d.radius); break;
        case ColliderShape::Capsule:
            // Bullet's capsule height runs between the cap centres and leaves the caps out: a
            // radius of 0.5 with a halfHeight of 0.5 makes a capsule 2 units long from end to end.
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
                // Scale is baked into the vertices because the pose given to the object holds just
                // a position and a rotation.
                const Vec3 p = v.position * d.scale;
                r.meshVerts.insert(r.meshVerts.end(), {p.x, p.y, p.z});
            }
            const size_t nv = mesh->vertices.size();
            // One or two indices left over at the end are ignored: 7 indices make 2 triangles.
            for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
                // An index past the last vertex would make Bullet read outside the vertex data, so
                // that triangle is dropped.
                if (a >= nv || b >= nv || c >= nv) continue;
                r.meshTris.insert(r.meshTris.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
            }
            if (r.meshTris.empty()) return false;
            // A mirrored node turns the winding inside out; keep the faces facing out.
            if (d.scale.x * d.scale.y * d.scale.z < 0)
                for (size_t i = 0; i < r.meshTris.size(); i += 3) std::swap(r.meshTris[i + 1], r.meshTris[i + 2]);
            // The array keeps pointers into meshTris and meshVerts and copies nothing, so neither
            // vector may change or move while the shape exists.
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
void PhysicsWorld::Impl::BuildCollider(ColliderRec& r) {
    r.dirty = false;
    Collider& c = *r.c;
    Node& n = c.N();
    // Out of the world and off its body first: both may still point at the shape that is replaced
    // below.
    RemoveObject(r);
    DetachPart(r);
    const Vec3 scale = n.LossyScale();
    const ShapeDesc desc = Describe(c, scale);
    // An equal description keeps the old shape, which spares rebuilding a mesh's tree when
    // something else about the collider changed.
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
    // The counter is tested last, so it goes up only for real cases, and the log gets four of
    // these lines at most.
    if (r.owner && c.Shape() == ColliderShape::Mesh && meshWarnings++ < 4)
        Log::Write("MeshCollider on \"" + n.Name() + "\" under a rigid body stays static geometry");
    // Solid box, sphere and capsule colliders under a live body become parts of it. Triggers and
    // meshes get an object of their own even there.
    const bool part = r.owner && !r.trigger && c.Shape() != ColliderShape::Mesh;
    if (part) {
        BodyRec& b = *r.owner;
        r.body = &b;
        // Parts stay sorted by creation serial: with 3 and 9 present, 5 goes between them.
        // BuildBody relies on this, since the first part lends the whole body its friction and
        // bounciness.
        auto it = std::lower_bound(b.parts.begin(), b.parts.end(), &r,
                                   [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
        b.parts.insert(it, &r);
        // The body's shape no longer matches its parts, so it leaves the world until BuildBody
        // remakes it; SyncStructure does that after the colliders.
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
        // A trigger follows its node, hence kinematic; without contact response its overlaps are
        // found but push nothing.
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
void PhysicsWorld::Impl::Wake(ColliderRec& r) {
    r.awakeSteps = 2;
    // Bullet skips a pair when both objects are inactive, so without this an overlap with a
    // sleeping body would go unnoticed.
    if (r.object) r.object->forceActivationState(ACTIVE_TAG);
}

Pose PhysicsWorld::Impl::PartPoseInNode(const ColliderRec& r, const Pose& nodePose) const {
    const Node& cn = r.c->N();
    if (r.owner && r.owner->rb && r.owner->rb->GetNode() == &cn) {
        // On the body's own node: just the scaled centre.
        return Pose{cn.LossyScale() * r.c->center, Quat(1, 0, 0, 0)};
    }
    const Pose shape = ShapePose(*r.c, cn, cn.LossyScale());
    // Takes the node's own pose out of the world pose: a shape at x = 12 under an unrotated node
    // at x = 10 is at 2.
    return nodePose.Inverse() * shape;
}

// Makes the Bullet body from scratch: the motion is saved, the old body leaves the world, the
// parts are turned into one shape, and the new body goes in with the saved motion. The colliders
// must have been built first, because their shapes are used here.
void PhysicsWorld::Impl::BuildBody(BodyRec& b) {
    b.dirty = false;
    RigidBody& rb = *b.rb;
    Node& n = rb.N();
    // Keep the motion of the body being remade.
    Vec3 vel = rb.pendingVelocity, ang = rb.pendingAngular;
    Vec3 force = rb.pendingForce, torque = rb.pendingTorque;
    bool sleeping = rb.pendingSleep;
    if (b.body) {
        // Pending values are added to the old motion, not put in its place; SetVelocity stores a
        // difference to suit this.
        vel += FromBt(b.body->getLinearVelocity());
        ang += FromBt(b.body->getAngularVelocity());
        // Forces given since the last step have not acted yet, so they move over to the new body.
        force += FromBt(b.body->getTotalForce());
        torque += FromBt(b.body->getTotalTorque());
        sleeping = b.body->getActivationState() == ISLAND_SLEEPING;
    }
    // Cleared once taken, or the next rebuild would apply them a second time.
    rb.pendingVelocity = rb.pendingAngular = rb.pendingForce = rb.pendingTorque = Vec3(0);
    rb.pendingSleep = false;
    // The world and the joints' constraints point at the old body, so they must release it before
    // it is destroyed.
    RemoveBodyFromWorld(b);
    b.body.reset();
    b.compound.reset();

    b.nodePose = {n.Position(), n.Rotation()};
    // A part whose shape could not be made would hand Bullet a null pointer below.
    std::erase_if(b.parts, [](ColliderRec* p) { return !p->shape; });
    btCollisionShape* shape = &emptyShape;
    b.offset = {};
    if (b.parts.size() == 1) {
        ColliderRec& p = *b.parts[0];
        // A lone part needs no compound: the Bullet body is placed at the shape itself, which
        // makes the shape's centre the centre of mass. With several parts the offset stays
        // identity and the body turns about the node's origin.
        b.offset = PartPoseInNode(p, b.nodePose);
        p.local = {};
        p.childIndex = 0;
        shape = p.shape.get();
    } else if (b.parts.size() > 1) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        int i = 0;
        for (ColliderRec* p : b.parts) {
            p->local = PartPoseInNode(*p, b.nodePose);
            // The index matches the order in which the children are added, which is the order of
            // the parts.
            p->childIndex = i++;
            b.compound->addChildShape(ToBt(p->local.pos, p->local.rot), p->shape.get());
        }
        shape = b.compound.get();
    }

    b.kinematic = rb.isKinematic;
    b.mass = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // A body without colliders gets a made-up inertia, 0.5 about each axis for a mass of 5.
        // Bullet takes a zero inertia as one that no torque can turn.
        if (shape == &emptyShape) inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
        else shape->calculateLocalInertia(b.mass, inertia);
    }
    // Bullet treats zero mass as immovable by forces, as a kinematic body needs.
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
    // The drag is converted for one fixed step, so the result holds for that step length.
    body.setDamping(DragToDamping(rb.drag, Time::fixedDeltaTime), DragToDamping(rb.angularDrag, Time::fixedDeltaTime));
    b.gravity = rb.useGravity;
    // Set before the body is added, because adding it would otherwise give it the world's gravity.
    if (!b.gravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.frozen = rb.freezeRotation;
    if (b.frozen) body.setAngularFactor(0);
    if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must not fall asleep, since its node can move it at any step.
        body.forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&body, kGroupKinematic, kMaskKinematic);
    } else {
        world.addRigidBody(&body, kGroupDynamic, kMaskAll);
        if (!b.gravity) body.setGravity(btVector3(0, 0, 0));
        // Only dynamic bodies get the saved motion back; for a kinematic one it is dropped.
        body.setLinearVelocity(ToBt(vel));
        body.setAngularVelocity(ToBt(b.frozen ? Vec3(0) : ang));
        if (force != Vec3(0)) body.applyCentralForce(ToBt(force));
        if (torque != Vec3(0)) body.applyTorque(ToBt(torque));
        if (sleeping) body.setActivationState(ISLAND_SLEEPING);
    }
    b.inWorld = true;
    // Joints note this number when they are made. A higher one tells SyncStructure that their
    // constraint refers to a Bullet body that has been replaced.
    ++b.generation;
    orderDirty = true;
}

void PhysicsWorld::Impl::BuildJoint(JointRec& jr) {
    jr.dirty = false;
    RemoveConstraint(jr);
    Joint& j = *jr.j;
    RigidBody* rbA = j.GetComponent<RigidBody>();
    // Without a placed body there is nothing to hold, and the joint stays unmade. SyncStructure
    // treats a missing constraint as stale and tries again on its next pass.
    if (!rbA || !rbA->IsLive() || !rbA->rec || !rbA->rec->body || !rbA->rec->inWorld) return;
    RigidBody* rbB = j.connectedBody.Get();
    if (rbB && (!rbB->IsLive() || !rbB->rec || !rbB->rec->body || !rbB->rec->inWorld)) return;
    if (rbB == rbA) return;
    BodyRec& A = *rbA->rec;
    BodyRec* B = rbB ? rbB->rec : nullptr;
    Node& na = rbA->N();
    const Pose poseA{na.Position(), na.Rotation()};
    // Without a second body the pose is identity, so the frame on that side is simply in world
    // space.
    const Pose poseB = rbB ? Pose{rbB->N().Position(), rbB->N().Rotation()} : Pose{};
    // The frames are measured once and reused by later rebuilds. Measuring again would take a bent
    // limb's current pose as its rest pose and shift the limits with it.
    if (!jr.framesKnown) {
        Pose world;
        world.pos = na.TransformPoint(j.anchor);
        if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
            // Bullet's hinge turns about the frame's z axis.
            const Vec3 z = na.TransformDirection(glm::length(h->axis) > 1e-6f ? h->axis : Vec3(1, 0, 0));
            const Quat f = FrameFromAxes(z, std::fabs(glm::normalize(z).y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
            // f has x = z-axis; turn it so that the axis is the third column.
            const glm::mat3 m = glm::mat3_cast(f);
            // The columns move round in a cycle, which keeps the frame right-handed; swapping just
            // two would mirror it, and a mirrored matrix is no rotation.
            world.rot = glm::normalize(glm::quat_cast(glm::mat3(m[1], m[2], m[0])));
        } else if (auto* c = dynamic_cast<ConeTwistJoint*>(&j)) {
            world.rot = FrameFromAxes(na.TransformDirection(c->twistAxis), na.TransformDirection(c->swingAxis));
        } else {
            world.rot = poseA.rot;
        }
        // Both sides describe the same world frame, so the joint starts without strain: with
        // unrotated bodies at x = 0 and x = 2 and the anchor at x = 1, the frames sit at +1 and
        // -1.
        jr.frameInNodeA = poseA.Inverse() * world;
        jr.frameInNodeB = poseB.Inverse() * world;
        jr.framesKnown = true;
    }
    // Bullet measures from its own body, which sits at the offset within the node: a frame at x =
    // 1 with an offset of 0.25 becomes 0.75. The offset can change when parts come or go, so the
    // stored frames are relative to the nodes.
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
        // Each limit is raised to at least half a degree, so a limit of 0 still leaves a little
        // play.
        auto cone = std::make_unique<btConeTwistConstraint>(ba, bb, ta, tb);
        // Bullet: span 1 about the frame's z axis, span 2 about its y axis.
        cone->setLimit(std::max(ct->swing2Limit, 0.5f) * math::kDeg2Rad, std::max(ct->swing1Limit, 0.5f) * math::kDeg2Rad,
                       std::max(ct->twistLimit, 0.5f) * math::kDeg2Rad, 0.9f, 0.3f, 1.0f);
        c = std::move(cone);
    } else {
        c = std::make_unique<btFixedConstraint>(ba, bb, ta, tb);
    }
    // Bullet compares the impulse of one step, so the force is multiplied by the step time: 500
    // over 0.02 s gives a threshold of 10. An infinite force leaves Bullet's own default in place.
    if (std::isfinite(j.breakForce)) c->setBreakingImpulseThreshold(j.breakForce * Time::fixedDeltaTime);
    // Bullet's flag means the opposite, to disable collisions between the two bodies, hence the
    // negation.
    world.addConstraint(c.get(), !j.enableCollision);
    ba.activate(true);
    if (B) B->body->activate(true);
    // The record owns the constraint and the world merely points at it, so it has to go through
    // RemoveConstraint before it is destroyed.
    jr.constraint = std::move(c);
    jr.a = &A;
    jr.b = B;
    jr.genA = A.generation;
    jr.genB = B ? B->generation : 0;
}

void PhysicsWorld::Impl::SyncStructure() {
    if (!structureDirty) return;
    // Cleared before the work, so that a mark set during this pass, as DetachPart does, survives
    // and brings on another pass at the next call.
    structureDirty = false;
    // The order matters: building a collider adds it to its body's parts and marks that body
    // dirty, and a joint can be made only between bodies already in the world.
    for (auto& r : colliders)
        if (r->dirty) BuildCollider(*r);
    for (auto& b : bodies)
        if (b->dirty) BuildBody(*b);
    for (auto& j : joints) {
        // A joint without a constraint is tried again on each pass, which is how one made before
        // its other body joins in the end.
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
        // Parents come before children, so a child's world pose is written after its parent has
        // moved and is not carried off by it. Equal depths go by serial, which keeps the order the
        // same from run to run.
        std::sort(bodyOrder.begin(), bodyOrder.end(), [](const BodyRec* x, const BodyRec* y) {
            return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
        });
    }
}

}  // namespace cl
