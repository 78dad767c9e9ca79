// Queries of the world: ray casts, sphere overlaps, pointer picking and screen rectangles.
#include "platform/physics/PhysicsImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace cl {

using namespace physics_detail;

namespace {

// An infinite maxDist would make the end point o + d * len infinite, or NaN on an axis where d is
// 0, so ray lengths are cut to this first.
constexpr float kMaxRay = 1e6f;

// Keeps the nearest hit of one ray on a triangle mesh. The base class stores what reportHit
// returns as the new hit fraction and passes over triangles farther along, so the last normal
// saved belongs to the nearest hit. Triangles seen from behind are filtered out.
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

}  // namespace

// Brings the broadphase and the collider poses up to date before a query reads them. It costs
// little when nothing changed: two flags and an epoch comparison.
void PhysicsWorld::Impl::SyncForQuery() {
    if (aabbsStale) {
        aabbsStale = false;
        world.updateAabbs();
    }
    // Any node moved since the last sync (or a collider joined or left): refresh.
    if (lastQueryEpoch != Node::TransformEpoch() || structureDirty) {
        SyncTransforms();
        // Read again after the sync, so a change of epoch during the sync doesn't make the next
        // query sync once more.
        lastQueryEpoch = Node::TransformEpoch();
    }
}

// World pose of a collider's shape as the world has it.
Pose PhysicsWorld::Impl::WorldPose(const ColliderRec& r) const {
    // A part of a body has no up-to-date pose of its own; it is worked out from the Bullet body,
    // which moves with each step. A body at (10, 0, 0) without rotation and a local position of
    // (0, 1, 0) give (10, 1, 0).
    if (r.body && r.body->body) {
        const btTransform& t = r.body->body->getWorldTransform();
        return Pose{FromBt(t.getOrigin()), FromBt(t.getRotation())} * r.local;
    }
    return r.pose;
}

// Exact test of one collider. d must be of unit length, because t is a distance along it.
// Primitives are solved analytically; a mesh goes through Bullet with the ray moved into the
// shape's frame.
bool PhysicsWorld::Impl::RayCollider(const ColliderRec& r, Vec3 o, Vec3 d, float maxDist, float& t, Vec3& normal) const {
    if (!r.shape) return false;
    const Pose p = WorldPose(r);
    if (r.desc.type != ColliderShape::Mesh) return RayShape(r.desc, p, o, d, maxDist, t, normal);
    const float len = std::min(maxDist, kMaxRay);
    const Quat inv = glm::inverse(p.rot);
    const Vec3 from = inv * (o - p.pos), to = inv * (o + d * len - p.pos);
    MeshRay cb(ToBt(from), ToBt(to));
    static_cast<btBvhTriangleMeshShape*>(r.shape.get())->performRaycast(&cb, cb.m_from, cb.m_to);
    if (!cb.hit) return false;
    // The move into the shape's frame has no scale, so lengths there equal world lengths: a
    // fraction of 0.2 on a ray of 50 is a distance of 10.
    t = static_cast<float>(cb.m_hitFraction) * len;
    normal = p.rot * glm::normalize(FromBt(cb.normal));
    if (glm::dot(normal, d) > 0) normal = -normal;
    return true;
}

bool PhysicsWorld::Impl::Accepts(const ColliderRec& r, unsigned mask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && r.trigger) return false;
    // The range check comes before the shift, since shifting by a negative count or by 32 and more
    // is undefined. Layer 5 passes when the mask has bit 0x20.
    const int layer = r.c->N().Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

RaycastHit PhysicsWorld::Impl::MakeHit(const ColliderRec& r, Vec3 o, Vec3 d, float t, Vec3 n) const {
    RaycastHit h;
    h.point = o + d * t;
    h.normal = n;
    h.collider = r.c;
    h.node = r.c->GetNode();
    h.distance = t;
    // Taken from owner, not body: a trigger is no part of a body's shape but can still move with
    // one, and the hit reports that body.
    h.rigidBody = r.owner ? r.owner->rb : nullptr;
    return h;
}

// Calls f for the objects whose broadphase boxes the ray may cross. This is a coarse pass in no
// order of distance, so f has to do the exact test itself.
template <typename F>
void PhysicsWorld::Impl::ForCandidates(Vec3 o, Vec3 d, float len, F&& f) {
    struct CB : btBroadphaseRayCallback {
        F* fn;
        bool process(const btBroadphaseProxy* proxy) override {
            (*fn)(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } cb;
    cb.fn = &f;
    for (int i = 0; i < 3; ++i) {
        // The inverse direction and signs feed Bullet's box test. A zero component gets a huge
        // value instead of a division by zero: d = (0, -1, 0) gives an inverse of (huge, -1, huge)
        // and signs of (0, 1, 0).
        cb.m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0 ? 1 : 0;
    }
    cb.m_lambda_max = len;
    broadphase.rayTest(ToBt(o), ToBt(o + d * len), cb);
}

// The user index says which record the user pointer leads to. A body is one object in the
// broadphase but many colliders, so f runs for each of its parts; an object with any other index
// is passed over.
template <typename F>
void PhysicsWorld::Impl::ForEachRecOf(const btCollisionObject* obj, F&& f) const {
    if (obj->getUserIndex() == kUserCollider) f(*static_cast<const ColliderRec*>(obj->getUserPointer()));
    else if (obj->getUserIndex() == kUserBody)
        for (const ColliderRec* p : static_cast<const BodyRec*>(obj->getUserPointer())->parts) f(*p);
}

// Shared by the single and the collecting ray cast; best and all may each be null. The broadphase
// proposes objects, Accepts filters their colliders, and RayCollider decides.
bool PhysicsWorld::Impl::Raycast(Vec3 o, Vec3 d, float maxDist, unsigned mask, QueryTriggers trig, RaycastHit* best,
                                 std::vector<RaycastHit>* all) {
    const float dl = glm::length(d);
    // The comparisons are written negated so that NaN fails them too. Adding the origin's
    // components catches an infinity or NaN in any of them with one check. A maxDist of 0 or
    // infinity is let through.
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
            // Equal distances go to the lower serial, so the answer doesn't depend on the order of
            // the broadphase: of serials 7 and 3, both hit at 4.0, 3 wins.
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

// Finds the colliders touching a sphere: the broadphase gives those near its bounding box, then
// each is tested exactly. The result is ordered by serial.
std::vector<Collider*> PhysicsWorld::Impl::OverlapSphere(Vec3 center, float radius, unsigned mask, QueryTriggers trig) {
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
            // The sphere is moved into the mesh's frame rather than the triangles into the world.
            // Only the surface counts, so a sphere wholly inside a closed mesh, reaching no
            // triangle, isn't found.
            const Vec3 local = glm::inverse(p.rot) * (center - p.pos);
            struct Tri : btTriangleCallback {
                Vec3 c;
                float r2;
                bool touching = false;
                void processTriangle(btVector3* t, int, int) override {
                    // Bullet's callback can't end the walk, so the remaining triangles are just
                    // skipped.
                    if (touching) return;
                    const Vec3 q = ClosestPointOnTriangle(c, FromBt(t[0]), FromBt(t[1]), FromBt(t[2]));
                    // Squared lengths save a root, and mere contact counts: with radius 2, a
                    // closest point exactly 2 away gives 4 <= 4.
                    if (glm::dot(q - c, q - c) <= r2) touching = true;
                }
            } tri;
            tri.c = local;
            tri.r2 = radius * radius;
            static_cast<btConcaveShape*>(r.shape.get())->processAllTriangles(&tri, ToBt(local - Vec3(radius)), ToBt(local + Vec3(radius)));
            if (tri.touching) found.push_back(&r);
        });
    std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    // unique drops only neighbouring repeats, so it relies on the sort before it.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    for (auto* r : found) out.push_back(r->c);
    return out;
}

// ======================================================================== PhysicsWorld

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

// Triggers can be picked too, and the reach is the camera's far plane. distance is written only
// when something is hit.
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
    // Colliders below the node count only when it has no live one itself.
    if (cs.empty())
        for (Collider* c : node.GetComponentsInChildren<Collider>())
            if (c->IsLive()) cs.push_back(c);
    if (cs.empty()) return false;
    Bounds b = cs[0]->GetBounds();
    for (size_t i = 1; i < cs.size(); ++i) b.Encapsulate(cs[i]->GetBounds());
    bool any = false;
    // Starts inside out, so the first corner kept sets both ends.
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose min or max per axis: i = 5 takes max x, min y, max z.
        const Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
        const Vec3 s = cam->WorldToScreenPoint(corner);
        // Corners behind the camera or almost at it have no usable screen position. The rectangle
        // spans those left and isn't cut to the screen.
        if (s.z <= cam->nearClip * 0.5f) continue;
        any = true;
        lo = glm::min(lo, Vec2(s.x, s.y));
        hi = glm::max(hi, Vec2(s.x, s.y));
    }
    if (!any) return false;
    out = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

// ======================================================================== Physics

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      QueryTriggers triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask, QueryTriggers triggers) {
    // The world's version always needs somewhere to write the hit; this one is thrown away.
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
    // Without a main camera this is a miss; going through Physics::ScreenPointToRay would cast a
    // default Ray instead.
    if (!cam) return false;
    return Raycast(cam->ScreenPointToRay(screenPoint), hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, unsigned layerMask, QueryTriggers triggers) {
    return World().OverlapSphere(center, radius, layerMask, triggers);
}

}  // namespace cl
