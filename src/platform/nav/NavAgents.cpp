// Agents on Detour's crowd: placing them, planning their paths, moving them each frame; the NavAgent component.
#include "platform/nav/NavImpl.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace cl {

using namespace nav_detail;

namespace {

uint64_t nextAgentSerial = 1;

float Distance(const float* a, const float* b) { return std::sqrt(dtVdistSqr(a, b)); }

// Whether the last of n straight-path corners is the path's end.
bool EndsAtEnd(const unsigned char* flags, int n) { return n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END); }

// The length from start through n straight-path corners, and on to end when
// the corners stop short of it.
float CornerLength(const float* start, const float* corners, const unsigned char* flags, int n, const float* end) {
    float len = 0;
    const float* prev = start;
    for (int i = 0; i < n; ++i) {
        len += Distance(prev, &corners[i * 3]);
        prev = &corners[i * 3];
    }
    if (!EndsAtEnd(flags, n)) len += Distance(prev, end);
    return len;
}

}  // namespace

// ------------------------------------------------------------ agents

dtCrowdAgentParams NavWorld::Impl::ParamsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.05f, a.radius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.01f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    // No topology optimisation: paths are found whole when asked for, and
    // its periodic local re-search can swap a corridor for a worse one
    // for a frame (the remaining distance jumps).
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 1;
    p.queryFilterType = 0;
    return p;
}

bool NavWorld::Impl::Nearest(Vec3 p, const float* ext, dtPolyRef& ref, float* out) const {
    ref = 0;
    const float pos[3] = {p.x, p.y, p.z};
    return dtStatusSucceed(query->findNearestPoly(pos, ext, &filter, &ref, out)) && ref != 0;
}

// Puts a joined agent on the mesh where its node is, when it is near the mesh.
void NavWorld::Impl::Place(NavAgent& a) {
    if (!crowd || a.crowdIndex >= 0) return;
    const Vec3 at = a.N().Position() - Vec3(0, a.baseOffset, 0);
    const float ext[3] = {std::max(2.0f, a.radius * 2), std::max(4.0f, a.height * 2), std::max(2.0f, a.radius * 2)};
    dtPolyRef ref;
    float pt[3];
    if (!Nearest(at, ext, ref, pt)) return;
    const dtCrowdAgentParams params = ParamsOf(a);
    const int idx = crowd->addAgent(pt, &params);
    if (idx < 0) {
        Log::Write("NavWorld: the crowd is full; agent on \"" + a.N().Name() + "\" stands still");
        return;
    }
    a.crowdIndex = idx;
    if (a.updatePosition) a.N().SetPosition(V3(pt) + Vec3(0, a.baseOffset, 0));
    a.lastPosition = a.N().Position();
    if (a.wantsDestination || (a.hasPath && a.pathStatus == NavPathStatus::Complete)) {
        a.wantsDestination = false;
        Plan(a, a.destination);
    }
}

void NavWorld::Impl::Unplace(NavAgent& a) {
    if (crowd && a.crowdIndex >= 0) crowd->removeAgent(a.crowdIndex);
    a.crowdIndex = -1;
}

void NavWorld::Impl::Stand(NavAgent& a, NavPathStatus status) {
    if (crowd && a.crowdIndex >= 0) crowd->resetMoveTarget(a.crowdIndex);
    a.hasPath = false;
    a.pathStatus = status;
    a.remaining = 0;
}

// Finds the path at once and hands it to the crowd. False: the agent stands.
bool NavWorld::Impl::Plan(NavAgent& a, Vec3 target) {
    a.destination = target;
    if (!crowd || a.crowdIndex < 0) {
        Stand(a, NavPathStatus::Invalid);
        return false;
    }
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    dtPolyRef end = 0;
    float endPt[3];
    // Off the mesh: the nearest point of it, searching ever wider.
    for (float r : {2.0f, 10.0f, 60.0f}) {
        const float ext[3] = {r, r * 2, r};
        if (Nearest(target, ext, end, endPt)) break;
    }
    if (!start || !end) {
        Stand(a, NavPathStatus::Invalid);
        return false;
    }
    static thread_local dtPolyRef path[kMaxPath];
    int npath = 0;
    const dtStatus st = query->findPath(start, end, ag->npos, endPt, &filter, path, &npath, kMaxPath);
    if (dtStatusFailed(st) || npath == 0) {
        Stand(a, NavPathStatus::Invalid);
        return false;
    }
    const bool cutShort = dtStatusDetail(st, DT_OUT_OF_NODES) || dtStatusDetail(st, DT_BUFFER_TOO_SMALL);
    if (path[npath - 1] != end && !cutShort) {
        // Another island of the mesh: the agent stays where it is.
        Stand(a, NavPathStatus::Partial);
        return false;
    }
    if (path[npath - 1] != end) {
        // A very long path: walk toward its closest point; the crowd replans on the way.
        query->closestPointOnPoly(path[npath - 1], endPt, endPt, nullptr);
        end = path[npath - 1];
    }
    // Length along the corners, for the remaining distance before the first update.
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    query->findStraightPath(ag->npos, endPt, path, npath, corners, flags, refs, &ncorners, kMaxCorners);
    const float len = CornerLength(ag->npos, corners, flags, ncorners, endPt);
    // The crowd follows this path as if it had found it itself.
    ag->corridor.setCorridor(endPt, path, npath);
    ag->targetRef = end;
    dtVcopy(ag->targetPos, endPt);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->partial = false;
    ag->ncorners = 0;
    a.endPoint = V3(endPt);
    a.hasPath = true;
    a.pathStatus = NavPathStatus::Complete;
    a.remaining = len;
    a.remainingExact = true;
    a.arrived = false;
    if (a.stopped) crowd->resetMoveTarget(a.crowdIndex);
    return true;
}

// The length of an agent's whole path from where it is, corner to corner.
float NavWorld::Impl::PathLength(const NavAgent& a, float fallback) const {
    if (!crowd || !query || a.crowdIndex < 0) return fallback;
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
    const int n = ag->corridor.getPathCount();
    if (n <= 0) return fallback;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int nc = 0;
    const float endPt[3] = {a.endPoint.x, a.endPoint.y, a.endPoint.z};
    if (dtStatusFailed(query->findStraightPath(ag->npos, endPt, ag->corridor.getPath(), n, corners, flags, nullptr,
                                               &nc, kMaxCorners)))
        return fallback;
    return CornerLength(ag->npos, corners, flags, nc, endPt);
}

void NavWorld::Impl::Update(float dt) {
    if (!crowd) {
        // A world made after the scene load (the first agent arrives later).
        if (!agents.empty()) EnsureMesh();
        if (!crowd) return;
    }
    // Agents whose node was moved by hand, or that are not placed yet.
    for (NavAgent* a : agents) {
        if (a->crowdIndex < 0) {
            Place(*a);
            continue;
        }
        if (a->updatePosition && glm::length(a->N().Position() - a->lastPosition) > 1e-3f) {
            const bool replan = a->hasPath && !a->arrived;
            Unplace(*a);
            Place(*a);
            if (a->crowdIndex >= 0 && replan) Plan(*a, a->destination);
        }
        if (a->crowdIndex < 0) continue;
        const dtCrowdAgentParams want = ParamsOf(*a);
        const dtCrowdAgentParams& have = crowd->getAgent(a->crowdIndex)->params;
        if (want.radius != have.radius || want.height != have.height || want.maxSpeed != have.maxSpeed ||
            want.maxAcceleration != have.maxAcceleration)
            crowd->updateAgentParameters(a->crowdIndex, &want);
    }
    if (!(dt > 0)) return;
    // Long frames in pieces: the crowd's steering is made for short steps.
    float left = dt;
    while (left > 1e-6f) {
        const float step = std::min(left, 0.05f);
        crowd->update(step, nullptr);
        left -= step;
    }
    for (NavAgent* a : agents) {
        if (a->crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex);
        Node& n = a->N();
        const Vec3 pos = V3(ag->npos);
        const Vec3 vel = V3(ag->vel);
        if (a->hasPath) {
            if (a->arrived || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
                a->remaining = glm::length(a->endPoint - pos);
            } else {
                const float endPt[3] = {a->endPoint.x, a->endPoint.y, a->endPoint.z};
                const float len = CornerLength(ag->npos, ag->cornerVerts, ag->cornerFlags, ag->ncorners, endPt);
                // The crowd knows the next few corners only: when the end is
                // not among them the length is worked out when asked for.
                const bool endKnown = EndsAtEnd(ag->cornerFlags, ag->ncorners);
                a->remaining = len;
                a->remainingExact = endKnown;
                // Brake so as to stop at the stopping distance (or right at the end).
                const float speed = glm::length(vel);
                const float braking = a->stoppingDistance > 0 ? speed * speed / (2 * std::max(0.01f, a->acceleration)) : 0;
                if (endKnown && len <= std::max(a->stoppingDistance, 0.05f) + braking) {
                    a->arrived = true;
                    crowd->resetMoveTarget(a->crowdIndex);
                }
            }
        }
        if (a->updatePosition) {
            n.SetPosition(pos + Vec3(0, a->baseOffset, 0));
            a->lastPosition = n.Position();
        }
        if (a->updateRotation) {
            const Vec2 flat(vel.x, vel.z);
            if (glm::length(flat) > 0.05f) {
                const float want = std::atan2(flat.x, flat.y) * math::kRad2Deg;
                const float have = n.EulerAngles().y;
                const float turn = std::clamp(math::DeltaAngle(have, want), -a->angularSpeed * dt, a->angularSpeed * dt);
                n.SetRotation(math::FromEuler({0, have + turn, 0}));
            }
        }
    }
}

// ======================================================================== NavWorld

void NavWorld::AddAgent(NavAgent* a) {
    if (a->joined) return;
    a->joined = true;
    a->serial = nextAgentSerial++;
    impl->agents.push_back(a);
    // No mesh is built here: a scene being built gets its mesh once it is
    // complete (OnSceneLoaded); otherwise the next frame or destination builds it.
    impl->Place(*a);
}

void NavWorld::RemoveAgent(NavAgent* a) {
    if (!a->joined) return;
    impl->Unplace(*a);
    a->joined = false;
    std::erase(impl->agents, a);
}

// ======================================================================== NavAgent

namespace {
NavWorld* ExistingNav() { return Engine::HasCurrent() ? Engine::Current().FindModule<NavWorld>() : nullptr; }
}  // namespace

NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

void NavAgent::OnLiveChanged(bool nowLive) {
    if (nowLive) {
        Engine::Current().Module<NavWorld>().AddAgent(this);
    } else {
        if (auto* w = ExistingNav()) w->RemoveAgent(this);
        hasPath = false;
        wantsDestination = false;
        remaining = 0;
        pathStatus = NavPathStatus::Invalid;
    }
}

void NavAgent::OnRemoved() {
    if (auto* w = ExistingNav()) w->RemoveAgent(this);
}

bool NavAgent::SetDestination(Vec3 target) {
    destination = target;
    if (!IsLive()) return false;
    auto& w = Engine::Current().Module<NavWorld>();
    if (!joined) w.AddAgent(this);
    w.impl->EnsureMesh();
    if (crowdIndex < 0) {
        // Not on a mesh yet: it walks there once it is.
        wantsDestination = true;
        hasPath = false;
        remaining = 0;
        pathStatus = NavPathStatus::Invalid;
        return false;
    }
    return w.impl->Plan(*this, target);
}

float NavAgent::RemainingDistance() const {
    if (!hasPath) return 0.0f;
    if (!remainingExact && !arrived) {
        remainingExact = true;
        if (auto* w = ExistingNav()) remaining = w->impl->PathLength(*this, remaining);
    }
    return remaining;
}

void NavAgent::SetStopped(bool s) {
    if (s == stopped) return;
    stopped = s;
    auto* w = ExistingNav();
    if (!w || crowdIndex < 0 || !w->impl->crowd) return;
    if (stopped) w->impl->crowd->resetMoveTarget(crowdIndex);
    else if (hasPath && !arrived) w->impl->Plan(*this, destination);
}

void NavAgent::ResetPath() {
    wantsDestination = false;
    if (auto* w = ExistingNav()) w->impl->Stand(*this, NavPathStatus::Invalid);
    hasPath = false;
    remaining = 0;
}

bool NavAgent::Warp(Vec3 position) {
    auto* w = ExistingNav();
    N().SetPosition(position + Vec3(0, baseOffset, 0));
    if (!w || !joined) return false;
    const bool replan = hasPath && !arrived;
    w->impl->Unplace(*this);
    w->impl->Place(*this);
    if (crowdIndex >= 0 && replan) w->impl->Plan(*this, destination);
    return crowdIndex >= 0;
}

Vec3 NavAgent::Velocity() const {
    auto* w = ExistingNav();
    if (!w || crowdIndex < 0 || !w->impl->crowd) return Vec3(0);
    return V3(w->impl->crowd->getAgent(crowdIndex)->vel);
}

}  // namespace cl
