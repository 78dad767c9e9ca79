// Trigger pairs: finding the overlaps after a step and calling enter, stay and exit on behaviours.
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace cl {

using namespace physics_detail;

// Called from RemoveCollider. The pairs go without an exit call, since ProcessTriggers can only
// report exits for pairs still listed here. Erasing keeps the remaining pairs in order, which the
// set operations there depend on.
void PhysicsWorld::Impl::DropOverlapsOf(uint64_t serial) {
    std::erase_if(overlaps, [serial](const Pair& p) { return p.a == serial || p.b == serial; });
}

// For a body with one part the contact's index is ignored; with several parts it picks the part. A
// body without parts, an index out of range or an object of another kind gives null, which
// FindOverlaps skips.
ColliderRec* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int index) const {
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderRec*>(o->getUserPointer());
    if (o->getUserIndex() == kUserBody) {
        auto* b = static_cast<BodyRec*>(o->getUserPointer());
        if (b->parts.size() == 1) return b->parts[0];
        if (index >= 0 && index < static_cast<int>(b->parts.size())) return b->parts[index];
    }
    return nullptr;
}

void PhysicsWorld::Impl::FindOverlaps(std::vector<Pair>& out) {
    out.clear();
    const int nm = dispatcher.getNumManifolds();
    for (int i = 0; i < nm; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool t0 = o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        const bool t1 = o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (!t0 && !t1) continue;
        // A body can have several parts, so contacts of one manifold may belong to different pairs
        // and all must be looked at. Between two plain colliders the first penetrating contact
        // settles it.
        const bool compound = o0->getUserIndex() == kUserBody || o1->getUserIndex() == kUserBody;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points whose surfaces are still apart. Only real penetration
            // counts, so a distance of exactly 0 is no overlap.
            if (pt.getDistance() >= 0) continue;
            ColliderRec* r0 = Resolve(o0, pt.m_index0);
            ColliderRec* r1 = Resolve(o1, pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            if (!r0->trigger && !r1->trigger) continue;
            if (r0->owner && r0->owner == r1->owner) continue;
            if (r0->c->GetNode() == r1->c->GetNode()) continue;
            Pair p;
            // Ordering by serial makes a pair the same whichever object the manifold lists first:
            // serials 9 and 4 give a = 4 and b = 9, with ca and cb to match.
            p.a = std::min(r0->serial, r1->serial);
            p.b = std::max(r0->serial, r1->serial);
            p.ca = r0->serial < r1->serial ? r0->c : r1->c;
            p.cb = r0->serial < r1->serial ? r1->c : r0->c;
            out.push_back(std::move(p));
            if (!compound) break;
        }
    }
    // Several contacts can yield the same pair. Sorting puts equals side by side for unique, and
    // gives ProcessTriggers the sorted input it needs.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool PhysicsWorld::Impl::InPlay(const Ref<Collider>& c) {
    Collider* p = c.Get();
    return p && p->rec && p->IsLive();
}

// The behaviours that hear about a collider's overlaps: its node's, and
// its rigid body's node's when that is another node.
void PhysicsWorld::Impl::Receivers(Collider& c, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    for (Behaviour* b : c.N().GetComponents<Behaviour>()) out.emplace_back(b);
    if (c.rec && c.rec->owner && c.rec->owner->rb) {
        Node* bn = c.rec->owner->rb->GetNode();
        if (bn && bn != c.GetNode())
            for (Behaviour* b : bn->GetComponents<Behaviour>()) out.emplace_back(b);
    }
}

void PhysicsWorld::Impl::Deliver(Phase phase, const Pair& p) {
    Engine& e = Engine::Current();
    const char* name = phase == Phase::Enter ? "OnTriggerEnter" : phase == Phase::Stay ? "OnTriggerStay" : "OnTriggerExit";
    for (int side = 0; side < 2; ++side) {
        if (!InPlay(p.ca) || !InPlay(p.cb)) return;
        Collider& self = side == 0 ? *p.ca : *p.cb;
        Collider& other = side == 0 ? *p.cb : *p.ca;
        std::vector<Ref<Behaviour>> list;
        Receivers(self, list);
        for (auto& ref : list) {
            // Checked again before each call, because the previous behaviour may have disabled or
            // removed either collider. The rest of the pair's calls are then dropped.
            if (!InPlay(p.ca) || !InPlay(p.cb)) return;
            Behaviour* b = ref.Get();
            if (!b || !b->IsLive()) continue;
            try {
                if (phase == Phase::Enter) b->OnTriggerEnter(other);
                else if (phase == Phase::Stay) b->OnTriggerStay(other);
                else b->OnTriggerExit(other);
            } catch (...) {
                // Caught per behaviour, so one that throws does not keep the others from hearing
                // of the overlap.
                e.ReportFailure(b, name, std::current_exception());
            }
        }
    }
}

void PhysicsWorld::Impl::ProcessTriggers() {
    std::vector<Pair> now;
    FindOverlaps(now);
    std::vector<Pair> exits, enters, stays;
    // With A and B overlapping before and B and C now, A exits, C enters and B stays.
    std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(enters));
    std::set_intersection(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(stays));
    // Stored before any call goes out: a callback that removes a collider then edits the new list
    // through DropOverlapsOf, while the loops below walk their own local lists.
    overlaps = std::move(now);
    for (auto& p : exits) Deliver(Phase::Exit, p);
    for (auto& p : enters) Deliver(Phase::Enter, p);
    for (auto& p : stays) Deliver(Phase::Stay, p);
}

}  // namespace cl
