// The navigation module: scene settings, the world's lifetime and scene hooks, and mesh queries.
#include "platform/nav/NavImpl.h"

#include <map>

namespace cl {

using namespace nav_detail;

namespace {

// Made on first use, so settings can be stored even while other globals are still being
// initialised.
std::map<std::string, NavSettings>& SceneSettings() {
    static std::map<std::string, NavSettings> m;
    return m;
}

}  // namespace

// Asking for an unknown scene adds it with the defaults. The reference stays valid as more scenes
// are added, until ClearScenes.
NavSettings& NavSettings::ForScene(const std::string& sceneName) { return SceneSettings()[sceneName]; }
void NavSettings::ClearScenes() { SceneSettings().clear(); }

// ======================================================================== Impl

NavWorld::Impl::Impl(NavWorld& o) : owner(o) {
    // Matches the flag BuildTile gives walkable polygons. Build copies this filter into the crowd,
    // so agents and queries see the same ground.
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
}

NavWorld::Impl::~Impl() { Free(); }

// Can be called repeatedly. The crowd and the query point into the mesh, so the mesh goes last.
// builtForScene is left alone on purpose of the callers: only unloading a scene resets it.
void NavWorld::Impl::Free() {
    for (NavAgent* a : agents) a->crowdIndex = -1;
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
    if (nav) dtFreeNavMesh(nav);
    crowd = nullptr;
    query = nullptr;
    nav = nullptr;
    stats.polygons = stats.vertices = 0;
}

// ======================================================================== NavWorld

NavWorld::NavWorld() : impl(std::make_unique<Impl>(*this)) {}
NavWorld::~NavWorld() {
    // The impl member is destroyed after this body and its Free still writes to the listed agents,
    // so they must be alive until then.
    for (NavAgent* a : impl->agents) a->joined = false;
}

void NavWorld::FrameUpdate(float dt) { impl->Update(dt); }

void NavWorld::OnSceneLoaded() {
    settings = NavSettings::ForScene(Engine::Current().ActiveSceneName());
    impl->Build(settings);
}

void NavWorld::OnSceneUnloading() {
    impl->Free();
    // Lets the next scene have a mesh built on demand.
    impl->builtForScene = false;
}

bool NavWorld::Build() { return Build(NavSettings::ForScene(Engine::Current().ActiveSceneName())); }

bool NavWorld::Build(const NavSettings& s) {
    settings = s;
    return impl->Build(s);
}

// EnsureMesh will not bring the mesh back in a scene already built for; that takes a call to Build
// or a scene load.
void NavWorld::Clear() { impl->Free(); }
bool NavWorld::HasMesh() const { return impl->nav != nullptr; }

NavWorld::Stats NavWorld::GetStats() const {
    Stats s = impl->stats;
    s.agents = 0;
    // Counted on request, from agents that hold a place in the crowd.
    for (NavAgent* a : impl->agents) s.agents += a->crowdIndex >= 0 ? 1 : 0;
    return s;
}

bool NavWorld::SamplePosition(Vec3 p, float maxDistance, Vec3& out) const {
    impl->EnsureMesh();
    if (!impl->query) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    float pt[3];
    if (!impl->Nearest(p, ext, ref, pt)) return false;
    // The search area is a box, whose corners lie beyond maxDistance: for 1, a point off by (0.9,
    // 0, 0.9) is about 1.27 away and is refused.
    if (glm::length(V3(pt) - p) > maxDistance) return false;
    out = V3(pt);
    return true;
}

NavPathStatus NavWorld::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    impl->EnsureMesh();
    if (!impl->query) return NavPathStatus::Invalid;
    const float ext[3] = {2, 4, 2};
    dtPolyRef a, b;
    float pa[3], pb[3];
    if (!impl->Nearest(from, ext, a, pa) || !impl->Nearest(to, ext, b, pb)) return NavPathStatus::Invalid;
    std::vector<dtPolyRef> path(kMaxPath);
    int n = 0;
    if (dtStatusFailed(impl->query->findPath(a, b, pa, pb, &impl->filter, path.data(), &n, kMaxPath)) || n == 0)
        return NavPathStatus::Invalid;
    // When the goal cannot be reached, Detour gives the path to the closest polygon it found, so
    // the last one is not b.
    const bool partial = path[n - 1] != b;
    // Moves the end point onto that last polygon, so the corners stop where the path does.
    if (partial) impl->query->closestPointOnPoly(path[n - 1], pb, pb, nullptr);
    std::vector<float> pts(kMaxCorners * 3);
    int nc = 0;
    impl->query->findStraightPath(pa, pb, path.data(), n, pts.data(), nullptr, nullptr, &nc, kMaxCorners);
    for (int i = 0; i < nc; ++i) corners.push_back(V3(&pts[i * 3]));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace cl
