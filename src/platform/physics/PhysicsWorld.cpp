// The physics module: the world's lifetime, the fixed step, following nodes, and joining and leaving.
#include "platform/physics/PhysicsImpl.h"

#include "platform/Time.h"

#include <algorithm>

// Named by cmake/Physics.cmake so that every program linking the platform
// takes this file (and Bullet, and navigation through it).
extern "C" {
// In C++ a const at namespace scope is private to its source file unless declared extern first.
// Without this declaration the linker would not find the symbol by name.
extern const int coverline_physics_anchor;
const int coverline_physics_anchor = 1;
}

namespace cl {

using namespace physics_detail;

namespace {

bool PoseDiffers(const Pose& a, const Pose& b) { return !(a == b); }

// Drops record i from a list whose records know their index: the last one
// takes its place, so a removal costs the same however long the list is.
template <typename Rec>
void SwapRemove(std::vector<std::unique_ptr<Rec>>& v, size_t i) {
    // Removing record 1 of 4 moves record 3 into slot 1 and sets its index to 1; the last record
    // needs no swap. The removed record is destroyed by pop_back, so callers must drop their
    // pointers to it beforehand.
    if (i + 1 != v.size()) {
        std::swap(v[i], v.back());
        v[i]->index = i;
    }
    v.pop_back();
}

}  // namespace

// ======================================================================== Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    world.setGravity(ToBt(o.gravity));
    // Bullet then refreshes the bounds of active objects only, which is why the sync methods call
    // updateSingleAabb for what they move.
    world.setForceUpdateAllAabbs(false);
    // Discrete steps: bounds are not stretched to where bodies may go next.
    world.getDispatchInfo().m_useContinuous = false;
}

PhysicsWorld::Impl::~Impl() {
    // Constraints go first because they refer to bodies. The components may outlive this world, so
    // their rec pointers are cleared while the records still exist.
    for (auto& j : joints) RemoveConstraint(*j);
    for (auto& b : bodies) RemoveBodyFromWorld(*b);
    for (auto& c : colliders) RemoveObject(*c);
    for (auto& c : colliders) if (c->c) c->c->rec = nullptr;
    for (auto& b : bodies) if (b->rb) b->rb->rec = nullptr;
    for (auto& j : joints) if (j->j) j->j->rec = nullptr;
}

// ------------------------------------------------------------ following nodes

// Moves static and trigger objects and kinematic bodies to their nodes,
// teleports dynamic bodies moved by hand, and notices changed fields.
void PhysicsWorld::Impl::SyncTransforms() {
    // Bodies are synced before colliders, because SyncCollider measures a part's pose against the
    // nodePose that SyncBody has just refreshed.
    SyncStructure();
    for (BodyRec* b : bodyOrder) SyncBody(*b);
    for (auto& r : colliders) SyncCollider(*r);
    // The first pass may itself find a changed parent, shape or body kind and mark it dirty. One
    // more rebuild and pass places those in the same call; it is not repeated further.
    if (structureDirty) {
        SyncStructure();
        for (BodyRec* b : bodyOrder) SyncBody(*b);
        for (auto& r : colliders)
            if (!r->dirty) SyncCollider(*r);
    }
}

void PhysicsWorld::Impl::SyncCollider(ColliderRec& r) {
    if (r.dirty) return;
    Collider& c = *r.c;
    const Node& n = c.N();
    // Did anything from the node up to the root move? (Local values only: cheap.)
    bool moved = false;
    size_t i = 0;
    for (const Node* p = &n; p; p = p->Parent(), ++i) {
        // chain holds the node and its ancestors as last placed. A different pointer means the
        // node was reparented, perhaps under another body, so the record is left to SyncStructure
        // rather than patched here.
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
    // The loop only catches a chain that grew or changed; a count below the stored size means
    // ancestors were taken away.
    if (i != r.chain.size() || c.isTrigger != r.trigger) {
        r.dirty = structureDirty = true;
        return;
    }
    // The world scale can only have changed if some local transform on the chain did, so the
    // stored one is reused otherwise.
    const Vec3 scale = moved ? n.LossyScale() : r.scale;
    // A different size or mesh needs a new shape, not just a new pose, so it goes through the
    // rebuild too.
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
        // A Bullet body has one friction and one restitution for all its parts. The first part's
        // values are used, and changes on the other parts do not reach the body.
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
        // With a single part the body's origin sits at the shape, and offset is the shape's pose
        // relative to the node. Moving the part therefore moves the body itself; in a compound
        // only the child transform changes.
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
        // Both transforms are set alike, so the move leaves no difference between them that could
        // be read as motion.
        r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
        world.updateSingleAabb(r.object.get());
        Wake(r);
    }
}

void PhysicsWorld::Impl::SyncBody(BodyRec& b) {
    if (b.dirty || !b.body) return;
    RigidBody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic != b.kinematic) {
        b.dirty = structureDirty = true;
        return;
    }
    if (!b.kinematic) {
        // Bullet takes a mass of zero to mean a static body, so a dynamic one is held at 1e-4 or
        // more. The clamped value is what gets compared, so a mass of 0 is not seen as a change at
        // every sync.
        const float m = std::max(rb.mass, 1e-4f);
        if (m != b.mass) {
            b.mass = m;
            btVector3 inertia(0, 0, 0);
            // Without colliders there is no volume to work an inertia out from, so a tenth of the
            // mass is used about each axis: 10 kg gives 1.
            if (body.getCollisionShape() == &emptyShape) inertia = btVector3(1, 1, 1) * (0.1f * m);
            else body.getCollisionShape()->calculateLocalInertia(m, inertia);
            body.setMassProps(m, inertia);
            body.updateInertiaTensor();
            body.activate(true);
        }
        if (rb.useGravity != b.gravity) {
            b.gravity = rb.useGravity;
            if (b.gravity) {
                // The flag decides whether the world's gravity is handed to this body when it
                // changes; the body's own gravity has to be set along with it.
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
    // nodePose is the pose last taken from or written to the node. A difference means something
    // other than WriteBack moved it.
    if (PoseDiffers(now, b.nodePose)) {
        b.nodePose = now;
        const Pose bp = now * b.offset;
        body.setWorldTransform(ToBt(bp.pos, bp.rot));
        // Bullet derives a kinematic body's velocity from the gap between its interpolation and
        // world transforms, and pushes others with it. Moving 0.2 in a 0.02 s step gives 10 per
        // second; a jump of 6 would give 300, so beyond 5 the gap is closed and the move carries
        // no velocity.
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
void PhysicsWorld::Impl::WriteBack() {
    // Parents go first because writing a parent's pose carries its child nodes along; a child body
    // written afterwards still ends at its own world pose.
    for (BodyRec* b : bodyOrder) {
        if (b->dirty || !b->body || !b->inWorld || b->kinematic) continue;
        btRigidBody& body = *b->body;
        if (!body.isActive()) continue;
        const btTransform& t = body.getWorldTransform();
        const Pose bp{FromBt(t.getOrigin()), FromBt(t.getRotation())};
        // The body's pose is the node's pose times offset, so the inverse offset leads back to the
        // node.
        const Pose np = bp * b->offset.Inverse();
        Node& n = b->rb->N();
        n.SetPosition(np.pos);
        n.SetRotation(np.rot);
        // Read back instead of storing np, since going through the parent's transform can round
        // the values. Otherwise the next SyncBody would take the difference for a move by hand and
        // teleport the body.
        b->nodePose = {n.Position(), n.Rotation()};
    }
}

// ------------------------------------------------------------ the step

// Before a step: objects that have not moved for a while go to sleep.
void PhysicsWorld::Impl::SettleObjects() {
    for (auto& r : colliders) {
        if (!r->object || !r->objectInWorld) continue;
        // A count of 2 keeps the object awake for two more steps; the third puts it to sleep.
        if (r->awakeSteps > 0) --r->awakeSteps;
        else if (r->object->getActivationState() != ISLAND_SLEEPING) r->object->forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    SyncTransforms();
    SettleObjects();
    // With 0 substeps Bullet advances by exactly dt, without saving up time or interpolating.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    aabbsStale = true;
    // Nodes are written before the trigger calls, so behaviours see the poses this step produced.
    WriteBack();
    ProcessTriggers();
    // Broken joints switch themselves off.
    std::vector<Ref<Joint>> broken;
    // Gathered first and disabled afterwards, so that the joints list is not being walked while
    // SetEnabled runs.
    for (auto& j : joints)
        if (j->constraint && !j->constraint->isEnabled()) broken.emplace_back(j->j);
    for (auto& j : broken)
        if (j) j->SetEnabled(false);
}

// ======================================================================== PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>(*this)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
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
    // Bullet passes new gravity only to bodies that are awake. Sleeping ones are set here and
    // woken, or they would hang where they rest under the old gravity. Bodies with useGravity off
    // stay as they are.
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

// ---- joining and leaving

void PhysicsWorld::AddCollider(Collider* c) {
    // A second call changes nothing. Only the record is made here; placing the collider waits for
    // the next SyncTransforms, which structureDirty asks for.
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
    // The collider leaves Bullet, its body and the trigger pairs while the record is still valid,
    // as SwapRemove destroys it at the end.
    impl->RemoveObject(*r);
    impl->DetachPart(*r);
    impl->DropOverlapsOf(r->serial);
    c->rec = nullptr;
    SwapRemove(impl->colliders, r->index);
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
    // Colliders held by this body lose their pointers to it before the record is freed, and are
    // marked dirty so that the next sync finds them a new place.
    for (auto& r : impl->colliders)
        if (r->owner == b || r->body == b) {
            if (r->body == b) { r->body = nullptr; r->childIndex = -1; }
            r->owner = nullptr;
            r->dirty = true;
        }
    for (auto& j : impl->joints) {
        if (j->a == b || j->b == b) impl->RemoveConstraint(*j);
        // Every joint is marked, not only the attached ones, so all are looked at again in the
        // next rebuild.
        j->dirty = true;
    }
    // Remember the motion, should the body come back.
    if (b->body) {
        rb->pendingVelocity = FromBt(b->body->getLinearVelocity());
        rb->pendingAngular = FromBt(b->body->getAngularVelocity());
    }
    impl->structureDirty = impl->orderDirty = true;
    rb->rec = nullptr;
    // bodyOrder holds plain pointers, so the entry must go before SwapRemove frees the record.
    std::erase(impl->bodyOrder, b);
    SwapRemove(impl->bodies, b->index);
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
    SwapRemove(impl->joints, r->index);
}

void PhysicsWorld::BodyChanged(RigidBody* rb) {
    (void)rb;
    // The change is only noted here; several in a row cost a single rebuild at the next sync.
    impl->structureDirty = true;
}

// ======================================================================== Physics

PhysicsWorld& Physics::World() { return Engine::Current().Module<PhysicsWorld>(); }

void Physics::SyncTransforms() { World().SyncTransforms(); }
Vec3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(Vec3 g) { World().SetGravity(g); }

}  // namespace cl
