// Collider, rigid body and joint components: joining and leaving the world,
// and the calls game code makes on them.
#include "platform/physics/PhysicsInternal.h"

#include "platform/Time.h"

#include <atomic>

namespace cl {

using namespace physics_detail;

namespace {
// Starts at 1 and hands each new collider the next number. It is atomic, so colliders constructed
// on different threads still get distinct numbers.
std::atomic<uint64_t> nextColliderSerial{1};

// Looks the world up for the leaving calls, which may come when no engine is current. The result
// is null then, and the callers skip the removal.
PhysicsWorld* ExistingWorld() {
    return Engine::HasCurrent() ? Engine::Current().FindModule<PhysicsWorld>() : nullptr;
}
}  // namespace

// ======================================================================== Collider

Collider::Collider() : serial(nextColliderSerial++) {}
Collider::~Collider() = default;

// Joining asks the engine for the module itself, so an engine must be current; leaving goes
// through ExistingWorld and does nothing when there is no world.
void Collider::OnLiveChanged(bool nowLive) {
    if (nowLive) Engine::Current().Module<PhysicsWorld>().AddCollider(this);
    else if (auto* w = ExistingWorld()) w->RemoveCollider(this);
}

void Collider::OnRemoved() {
    if (auto* w = ExistingWorld()) w->RemoveCollider(this);
}

// There are two ways to be placed: as an object of its own (static or trigger) or as a part of a
// body. A part counts only while its body is in the world, so this turns false while that body
// waits to be remade.
bool Collider::InWorld() const { return rec && (rec->objectInWorld || (rec->body && rec->body->inWorld)); }

// Climbs from the collider's own node and takes the first live body; a disabled one is passed over
// and the search goes on above it. Triggers and mesh colliders get a body here too, although
// BuildCollider does not make them parts of it.
RigidBody* Collider::AttachedRigidBody() const {
    for (const Node* n = GetNode(); n; n = n->Parent())
        for (auto& c : n->Components()) {
            auto* rb = dynamic_cast<RigidBody*>(c.get());
            if (rb && rb->IsAlive() && rb->IsLive()) return rb;
        }
    return nullptr;
}

// Worked out from the fields and the node's current transform without the world's record, so it
// also answers for a collider that is not placed.
Bounds Collider::GetBounds() const {
    const Node& n = N();
    const Vec3 s = n.LossyScale();
    return ShapeBounds(Describe(*this, s), ShapePose(*this, n, s));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const float dl = glm::length(ray.direction);
    // Written as a negated comparison so that a NaN length fails as well as a zero one.
    if (!(dl > 1e-12f)) return false;
    // With a unit direction, t is a distance in world units: a direction of (0, 0, 2) becomes (0,
    // 0, 1), and a surface 5 units away gives t = 5, not 2.5.
    const Vec3 d = ray.direction / dl;
    const Node& n = N();
    const Vec3 s = n.LossyScale();
    const ShapeDesc desc = Describe(*this, s);
    const Pose pose = ShapePose(*this, n, s);
    float t;
    Vec3 normal;
    if (desc.type == ColliderShape::Mesh) {
        // Through the world when it has the mesh placed; else not at all.
        if (!rec || !rec->objectInWorld) return false;
        auto& w = Engine::Current().Module<PhysicsWorld>();
        // Other colliders may lie in front of this one, so a single nearest hit would not do: the
        // whole list is searched for the first entry that is this collider. The mask and the
        // trigger setting let its layer and trigger flag play no part.
        for (const RaycastHit& h : w.RaycastAll(ray.origin, d, maxDistance, Layers::AllMask, QueryTriggers::Collide))
            if (h.collider == this) {
                hit = h;
                return true;
            }
        return false;
    }
    // On a miss the caller's hit is left as it was.
    if (!RayShape(desc, pose, ray.origin, d, maxDistance, t, normal)) return false;
    hit = RaycastHit{};
    hit.point = ray.origin + d * t;
    hit.normal = normal;
    hit.collider = const_cast<Collider*>(this);
    hit.node = GetNode();
    hit.distance = t;
    hit.rigidBody = AttachedRigidBody();
    return true;
}

// Gives null when the node has no MeshRenderer either, or when that renderer has no mesh;
// MakeShape then fails and the collider stays out of the world.
std::shared_ptr<Mesh> MeshCollider::SharedMesh() const {
    if (mesh) return mesh;
    if (auto* mr = GetComponent<MeshRenderer>()) return mr->mesh;
    return nullptr;
}

// ======================================================================== RigidBody

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::OnLiveChanged(bool nowLive) {
    if (nowLive) Engine::Current().Module<PhysicsWorld>().AddBody(this);
    else if (auto* w = ExistingWorld()) w->RemoveBody(this);
}

void RigidBody::OnRemoved() {
    if (auto* w = ExistingWorld()) w->RemoveBody(this);
}

bool RigidBody::InWorld() const { return rec && rec->inWorld; }

namespace {
// Gives the Bullet body only when calls may act on it directly. A dirty body is about to be
// replaced, so callers that get null put their change in the pending fields, which BuildBody adds
// to the motion it carries over.
btRigidBody* Live(BodyRec* rec) { return (rec && rec->body && !rec->dirty) ? rec->body.get() : nullptr; }
}  // namespace

Vec3 RigidBody::Velocity() const {
    if (auto* b = Live(rec)) return FromBt(b->getLinearVelocity());
    // The same sum that BuildBody gives the new body, so a caller reads the same velocity before
    // and after the rebuild.
    if (rec && rec->body) return FromBt(rec->body->getLinearVelocity()) + pendingVelocity;
    return pendingVelocity;
}

void RigidBody::SetVelocity(Vec3 v) {
    if (auto* b = Live(rec)) {
        if (isKinematic) return;
        b->setLinearVelocity(ToBt(v));
        // Setting zero does not wake a sleeping body, so stopping a resting one leaves it at rest.
        if (v != Vec3(0)) b->activate(true);
        return;
    }
    // BuildBody adds the pending value to the old body's velocity, so the difference is stored:
    // with an old velocity of 3 and a wanted one of 5, the pending value is 2 and the new body
    // gets 3 + 2 = 5.
    if (rec && rec->body) v -= FromBt(rec->body->getLinearVelocity());
    pendingVelocity = v;
}

Vec3 RigidBody::AngularVelocity() const {
    if (auto* b = Live(rec)) return FromBt(b->getAngularVelocity());
    if (rec && rec->body) return FromBt(rec->body->getAngularVelocity()) + pendingAngular;
    return pendingAngular;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    if (auto* b = Live(rec)) {
        if (isKinematic) return;
        b->setAngularVelocity(ToBt(freezeRotation ? Vec3(0) : w));
        if (w != Vec3(0)) b->activate(true);
        return;
    }
    // Stored as a difference for the same reason as in SetVelocity. freezeRotation is not looked
    // at here, because BuildBody applies it when the body is made.
    if (rec && rec->body) w -= FromBt(rec->body->getAngularVelocity());
    pendingAngular = w;
}

void RigidBody::AddForce(Vec3 f, ForceMode mode) {
    if (isKinematic) return;
    // The same floor as in BuildBody, so the conversions below use the mass Bullet was given and
    // cannot divide by zero.
    const float m = std::max(mass, 1e-4f);
    btRigidBody* b = Live(rec);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // An acceleration is multiplied by the mass that Bullet will divide by: 3 on a mass of
            // 2 becomes a force of 6. Forces add up and act over the next step, while the impulse
            // modes below change the velocity at once.
            const Vec3 force = mode == ForceMode::Force ? f : f * m;
            if (b) { b->applyCentralForce(ToBt(force)); b->activate(true); }
            else pendingForce += force;
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // An impulse of 10 on a mass of 5 changes the velocity by 2; a VelocityChange is used
            // as it is, whatever the mass.
            const Vec3 dv = mode == ForceMode::Impulse ? f / m : f;
            if (b) { b->setLinearVelocity(b->getLinearVelocity() + ToBt(dv)); b->activate(true); }
            else pendingVelocity += dv;
            break;
        }
    }
}

void RigidBody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(N().TransformDirection(f), mode); }

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic || freezeRotation) return;
    btRigidBody* b = Live(rec);
    switch (mode) {
        case ForceMode::Force:
            if (b) { b->applyTorque(ToBt(torque)); b->activate(true); }
            else pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            if (b) {
                btVector3 t = ToBt(torque);
                if (mode == ForceMode::Acceleration) {
                    // Torque that gives this angular acceleration over the step.
                    b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
                } else if (mode == ForceMode::Impulse) {
                    b->applyTorqueImpulse(t);
                } else {
                    b->setAngularVelocity(b->getAngularVelocity() + t);
                }
                b->activate(true);
            } else if (mode == ForceMode::VelocityChange) {
                // A change of angular velocity needs no inertia, so it can be queued exactly even
                // before the body is made.
                pendingAngular += torque;
            } else {
                // Not placed yet: approximate with a unit inertia.
                if (mode == ForceMode::Impulse) pendingAngular += torque / std::max(mass, 1e-4f);
                else pendingTorque += torque * std::max(mass, 1e-4f);
            }
            break;
    }
}

void RigidBody::AddForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
    if (isKinematic) return;
    // Bullet wants the lever arm from the centre of mass, in world axes, not a world point.
    const Vec3 rel = point - WorldCenterOfMass();
    btRigidBody* b = Live(rec);
    const float m = std::max(mass, 1e-4f);
    if (!b) {
        AddForce(f, mode);
        // The turning part of the push: an arm of (1, 0, 0) and a force of (0, 2, 0) give a torque
        // of (0, 0, 2).
        const Vec3 torque = glm::cross(rel, f);
        AddTorque(torque, mode == ForceMode::Force || mode == ForceMode::Impulse ? mode
                          : mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
        return;
    }
    switch (mode) {
        case ForceMode::Force: b->applyForce(ToBt(f), ToBt(rel)); break;
        case ForceMode::Acceleration: b->applyForce(ToBt(f * m), ToBt(rel)); break;
        case ForceMode::Impulse: b->applyImpulse(ToBt(f), ToBt(rel)); break;
        case ForceMode::VelocityChange: b->applyImpulse(ToBt(f * m), ToBt(rel)); break;
    }
    b->activate(true);
}

// Range and falloff are measured from the true position to the centre of mass, but the push comes
// from a point lowered by upwardsModifier, which tilts it up: a body 3 units to the side with a
// modifier of 4 is pushed along (0.6, 0.8, 0).
void RigidBody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
    const Vec3 com = WorldCenterOfMass();
    Vec3 from = position - Vec3(0, upwardsModifier, 0);
    Vec3 d = com - from;
    const float dist = glm::length(d);
    if (radius > 0 && glm::length(com - position) > radius) return;
    // Linear falloff: 4 units away in a radius of 10 leaves 0.6 of the force. A radius of zero or
    // less means no limit and no falloff.
    const float falloff = radius > 0 ? 1.0f - std::min(glm::length(com - position) / radius, 1.0f) : 1.0f;
    // A body right at the source has no direction to normalise, so it is pushed straight up.
    if (dist < 1e-6f) d = Vec3(0, 1, 0);
    else d /= dist;
    AddForce(d * force * falloff, mode);
}

// Moves the node alone; the Bullet body follows at the next sync.
void RigidBody::MovePosition(Vec3 p) { N().SetPosition(p); }
void RigidBody::MoveRotation(Quat q) { N().SetRotation(q); }

Vec3 RigidBody::WorldCenterOfMass() const {
    if (rec && rec->body) {
        // The body as placed, moved along if its node moved since.
        const Pose np{N().Position(), N().Rotation()};
        // The offset is the Bullet body's place within the node. A lone collider centred at (0, 1,
        // 0) on an unrotated node of scale 2 at height 5 gives an offset of 2 and a centre of mass
        // at height 7. With several parts or none the offset is identity and the node's origin is
        // the answer.
        return (np * rec->offset).pos;
    }
    return N().Position();
}

bool RigidBody::IsSleeping() const {
    if (rec && rec->body) return rec->body->getActivationState() == ISLAND_SLEEPING;
    return pendingSleep;
}

void RigidBody::Sleep() {
    if (auto* b = Live(rec)) {
        // Speeds are cleared first, or the body would carry on with its old motion once woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        if (!isKinematic) b->setActivationState(ISLAND_SLEEPING);
        return;
    }
    pendingSleep = true;
}

void RigidBody::WakeUp() {
    // Reaches the Bullet body even when it is dirty, because BuildBody copies the sleeping state
    // from it.
    if (rec && rec->body) rec->body->activate(true);
    pendingSleep = false;
}

// ======================================================================== Joint

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnLiveChanged(bool nowLive) {
    if (nowLive) Engine::Current().Module<PhysicsWorld>().AddJoint(this);
    else if (auto* w = ExistingWorld()) w->RemoveJoint(this);
}

void Joint::OnRemoved() {
    if (auto* w = ExistingWorld()) w->RemoveJoint(this);
}

// RemoveConstraint drops the constraint as soon as either body leaves the world, so its presence
// is the whole test.
bool Joint::InWorld() const { return rec && rec->constraint; }

}  // namespace cl
