// Navigation mesh building (Recast) and agents on Detour's crowd.
#include "platform/nav/Navigation.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <cmath>
#include <map>

namespace cl {

namespace {

constexpr int kMaxAgents = 256;
constexpr int kMaxPath = 512;
constexpr int kMaxCorners = 64;
constexpr unsigned short kWalkFlag = 1;

std::map<std::string, NavSettings>& SceneSettings() {
    static std::map<std::string, NavSettings> m;
    return m;
}

uint64_t nextAgentSerial = 1;

// Triangles in world space for Recast, with an area per triangle.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;  // 0: not walkable, 1: may be walkable (slope decides)
    int AddVertex(Vec3 p) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    Vec3 V(int i) const { return {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]}; }
    // Adds a triangle whose normal faces away from `inside`.
    void AddFacing(int a, int b, int c, Vec3 inside, bool walkable) {
        const Vec3 n = glm::cross(V(b) - V(a), V(c) - V(a));
        const Vec3 mid = (V(a) + V(b) + V(c)) / 3.0f;
        if (glm::dot(n, mid - inside) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
        areas.push_back(walkable ? 1 : 0);
    }
};

void AddBox(Geometry& g, const Node& n, Vec3 center, Vec3 size, bool walkable) {
    int idx[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
        idx[i] = g.AddVertex(n.TransformPoint(local));
    }
    const Vec3 inside = n.TransformPoint(center);
    // Faces as corner quads: -x, +x, -y, +y, -z, +z.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (auto& f : faces) {
        g.AddFacing(idx[f[0]], idx[f[1]], idx[f[2]], inside, walkable);
        g.AddFacing(idx[f[0]], idx[f[2]], idx[f[3]], inside, walkable);
    }
}

void AddAxisBox(Geometry& g, const Bounds& b, bool walkable) {
    int idx[8];
    for (int i = 0; i < 8; ++i)
        idx[i] = g.AddVertex({(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z});
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (auto& f : faces) {
        g.AddFacing(idx[f[0]], idx[f[1]], idx[f[2]], b.Center(), walkable);
        g.AddFacing(idx[f[0]], idx[f[2]], idx[f[3]], b.Center(), walkable);
    }
}

void AddMesh(Geometry& g, const Node& n, const Mesh& m, bool walkable) {
    const Mat4 w = n.LocalToWorld();
    const bool flip = glm::determinant(glm::mat3(w)) < 0;
    const int base = static_cast<int>(g.verts.size() / 3);
    for (auto& v : m.vertices) g.AddVertex(Vec3(w * Vec4(v.position, 1.0f)));
    const size_t nv = m.vertices.size();
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a >= nv || b >= nv || c >= nv) continue;
        if (flip) std::swap(b, c);
        g.tris.insert(g.tris.end(), {base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(c)});
        g.areas.push_back(walkable ? 1 : 0);
    }
}

// The modifier on the node or its nearest parent with one.
const NavMeshModifier* ModifierOf(const Node* n) {
    for (; n; n = n->Parent())
        if (auto* m = n->GetComponent<NavMeshModifier>()) return m;
    return nullptr;
}

float Distance(const float* a, const float* b) { return std::sqrt(dtVdistSqr(a, b)); }

Vec3 V3(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

NavSettings& NavSettings::ForScene(const std::string& sceneName) { return SceneSettings()[sceneName]; }
void NavSettings::ClearScenes() { SceneSettings().clear(); }

// ======================================================================== Impl

struct NavWorld::Impl {
    NavWorld& owner;
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    std::vector<NavAgent*> agents;  // joined, by serial
    Stats stats;
    bool builtForScene = false;  // a mesh was made (or tried) since the last scene load
    std::string builtSceneName;

    explicit Impl(NavWorld& o) : owner(o) {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }
    ~Impl() { Free(); }

    void Free() {
        for (NavAgent* a : agents) a->crowdIndex = -1;
        if (crowd) dtFreeCrowd(crowd);
        if (query) dtFreeNavMeshQuery(query);
        if (nav) dtFreeNavMesh(nav);
        crowd = nullptr;
        query = nullptr;
        nav = nullptr;
        stats.polygons = stats.vertices = 0;
    }

    // ------------------------------------------------------------ building

    static void Gather(Geometry& g) {
        for (Collider* c : Engine::Current().FindComponents<Collider>()) {
            if (!c->IsLive() || c->isTrigger || c->AttachedRigidBody()) continue;
            const NavMeshModifier* mod = ModifierOf(c->GetNode());
            if (mod && mod->IsLive() && mod->ignoreFromBuild) continue;
            const bool walkable = !(mod && mod->IsLive() && !mod->walkable);
            const Node& n = c->N();
            switch (c->Shape()) {
                case ColliderShape::Box: {
                    auto* b = static_cast<BoxCollider*>(c);
                    AddBox(g, n, b->center, b->size, walkable);
                    break;
                }
                case ColliderShape::Mesh: {
                    auto mesh = static_cast<MeshCollider*>(c)->SharedMesh();
                    if (mesh) AddMesh(g, n, *mesh, walkable);
                    break;
                }
                default: AddAxisBox(g, c->GetBounds(), walkable); break;
            }
        }
    }

    struct Tile {
        unsigned char* data = nullptr;
        int size = 0;
        int polys = 0, verts = 0;
        Vec3 bmin{0}, bmax{0};
    };

    // One tile of the mesh, as Recast's tiled sample builds it: the tile's
    // cells plus a border, so that neighbouring tiles meet edge to edge.
    static Tile BuildTile(const Geometry& g, const std::vector<unsigned char>& areas, const rcConfig& base,
                          const NavSettings& s, int tx, int ty) {
        Tile out;
        rcConfig cfg = base;
        const float tcs = base.tileSize * base.cs;
        cfg.bmin[0] = base.bmin[0] + tx * tcs - cfg.borderSize * cfg.cs;
        cfg.bmin[2] = base.bmin[2] + ty * tcs - cfg.borderSize * cfg.cs;
        cfg.bmax[0] = base.bmin[0] + (tx + 1) * tcs + cfg.borderSize * cfg.cs;
        cfg.bmax[2] = base.bmin[2] + (ty + 1) * tcs + cfg.borderSize * cfg.cs;
        const int nverts = static_cast<int>(g.verts.size() / 3);
        const int ntris = static_cast<int>(g.tris.size() / 3);
        rcContext ctx(false);
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        bool ok = hf && chf && cset && pmesh && dmesh &&
                  rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
                  rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *hf,
                                       cfg.walkableClimb);
        if (ok) {
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
            ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
                 rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
                 rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) &&
                 rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
                 rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
                 rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
        }
        if (ok && pmesh->npolys > 0 && pmesh->nverts < 0xffff) {
            for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
            dtNavMeshCreateParams p{};
            p.verts = pmesh->verts;
            p.vertCount = pmesh->nverts;
            p.polys = pmesh->polys;
            p.polyAreas = pmesh->areas;
            p.polyFlags = pmesh->flags;
            p.polyCount = pmesh->npolys;
            p.nvp = pmesh->nvp;
            p.detailMeshes = dmesh->meshes;
            p.detailVerts = dmesh->verts;
            p.detailVertsCount = dmesh->nverts;
            p.detailTris = dmesh->tris;
            p.detailTriCount = dmesh->ntris;
            p.walkableHeight = s.agentHeight;
            p.walkableRadius = s.agentRadius;
            p.walkableClimb = s.agentClimb;
            p.tileX = tx;
            p.tileY = ty;
            p.tileLayer = 0;
            rcVcopy(p.bmin, pmesh->bmin);
            rcVcopy(p.bmax, pmesh->bmax);
            p.cs = cfg.cs;
            p.ch = cfg.ch;
            p.buildBvTree = true;
            if (dtCreateNavMeshData(&p, &out.data, &out.size)) {
                out.polys = pmesh->npolys;
                out.verts = pmesh->nverts;
                out.bmin = V3(pmesh->bmin);
                out.bmax = V3(pmesh->bmax);
            }
        }
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
        return out;
    }

    bool Build(const NavSettings& s) {
        const auto t0 = std::chrono::steady_clock::now();
        Free();
        builtForScene = true;
        Geometry g;
        Gather(g);
        const int nverts = static_cast<int>(g.verts.size() / 3);
        const int ntris = static_cast<int>(g.tris.size() / 3);
        if (ntris == 0) return false;

        rcConfig cfg{};
        cfg.cs = s.cellSize > 0 ? s.cellSize : std::max(0.05f, s.agentRadius * 0.5f);
        cfg.ch = s.cellHeight > 0 ? s.cellHeight : std::max(0.02f, cfg.cs * 0.5f);
        rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
        int gw = 0, gh = 0;
        // Keep the grid to a sane size for huge levels.
        for (;;) {
            rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
            if (static_cast<long>(gw) * gh <= 4'000'000L) break;
            cfg.cs *= 1.5f;
        }
        cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
        cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
        cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
        cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = 6;
        cfg.detailSampleDist = cfg.cs * 6.0f;
        cfg.detailSampleMaxError = cfg.ch;
        // Tiles of about a quarter of the level each way, built side by side.
        cfg.tileSize = std::clamp((std::max(gw, gh) + 3) / 4, 48, 256);
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
        const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
        const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;

        // Slope decides walkability of the triangles marked as maybe walkable.
        std::vector<unsigned char> areas(ntris, 0);
        {
            rcContext ctx(false);
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(), ntris,
                                    areas.data());
        }
        for (int i = 0; i < ntris; ++i)
            if (!g.areas[i]) areas[i] = RC_NULL_AREA;

        std::vector<Tile> tiles(static_cast<size_t>(tw) * th);
        std::atomic<int> nextTile{0};
        auto work = [&] {
            for (int i; (i = nextTile++) < static_cast<int>(tiles.size());)
                tiles[i] = BuildTile(g, areas, cfg, s, i % tw, i / tw);
        };
        const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                       std::min(4, static_cast<int>(tiles.size())));
        std::vector<std::thread> pool;
        for (int i = 1; i < threads; ++i) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();

        int tileBits = 0;
        while ((1 << tileBits) < static_cast<int>(tiles.size())) ++tileBits;
        dtNavMeshParams np{};
        rcVcopy(np.orig, cfg.bmin);
        np.tileWidth = np.tileHeight = cfg.tileSize * cfg.cs;
        np.maxTiles = 1 << tileBits;
        np.maxPolys = 1 << std::min(16, 22 - tileBits);
        nav = dtAllocNavMesh();
        bool ok = nav && dtStatusSucceed(nav->init(&np));
        stats.polygons = stats.vertices = 0;
        bool first = true;
        for (Tile& t : tiles) {
            if (!t.data) continue;
            if (ok && dtStatusSucceed(nav->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                stats.polygons += t.polys;
                stats.vertices += t.verts;
                stats.boundsMin = first ? t.bmin : glm::min(stats.boundsMin, t.bmin);
                stats.boundsMax = first ? t.bmax : glm::max(stats.boundsMax, t.bmax);
                first = false;
            } else {
                dtFree(t.data);
            }
        }
        ok = ok && stats.polygons > 0;
        stats.boundsMin = V3(cfg.bmin);
        stats.boundsMax = V3(cfg.bmax);
        if (ok) {
            query = dtAllocNavMeshQuery();
            ok = query && dtStatusSucceed(query->init(nav, 4096));
        }
        if (ok) {
            crowd = dtAllocCrowd();
            ok = crowd && crowd->init(kMaxAgents, std::max(2.0f, s.agentRadius * 2), nav);
        }
        if (ok) {
            // Obstacle avoidance qualities, as Recast's demo sets them; agents use 1.
            dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
            params.velBias = 0.5f;
            params.adaptiveDivs = 5;
            params.adaptiveRings = 2;
            params.adaptiveDepth = 1;
            crowd->setObstacleAvoidanceParams(0, &params);
            params.adaptiveDepth = 2;
            crowd->setObstacleAvoidanceParams(1, &params);
            params.adaptiveDivs = 7;
            params.adaptiveDepth = 3;
            crowd->setObstacleAvoidanceParams(2, &params);
            params.adaptiveRings = 3;
            crowd->setObstacleAvoidanceParams(3, &params);
            *crowd->getEditableFilter(0) = filter;
        }
        if (!ok) {
            // A scene with nothing walkable (a menu) simply has no mesh.
            if (stats.polygons > 0) Log::Write("NavWorld: the navigation mesh could not be made");
            Free();
            return false;
        }
        stats.buildMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
        for (NavAgent* a : agents) Place(*a);
        return true;
    }

    // Builds the mesh the first time an agent needs one after a scene load.
    void EnsureMesh() {
        if (nav || builtForScene) return;
        Engine& e = Engine::Current();
        if (e.InBatch()) return;  // the scene is still being built: OnSceneLoaded will
        Build(owner.settings = NavSettings::ForScene(e.ActiveSceneName()));
    }

    // ------------------------------------------------------------ agents

    static dtCrowdAgentParams ParamsOf(const NavAgent& a) {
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

    bool Nearest(Vec3 p, const float* ext, dtPolyRef& ref, float* out) const {
        ref = 0;
        const float pos[3] = {p.x, p.y, p.z};
        return dtStatusSucceed(query->findNearestPoly(pos, ext, &filter, &ref, out)) && ref != 0;
    }

    // Puts a joined agent on the mesh where its node is, when it is near the mesh.
    void Place(NavAgent& a) {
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

    void Unplace(NavAgent& a) {
        if (crowd && a.crowdIndex >= 0) crowd->removeAgent(a.crowdIndex);
        a.crowdIndex = -1;
    }

    void Stand(NavAgent& a, NavPathStatus status) {
        if (crowd && a.crowdIndex >= 0) crowd->resetMoveTarget(a.crowdIndex);
        a.hasPath = false;
        a.pathStatus = status;
        a.remaining = 0;
    }

    // Finds the path at once and hands it to the crowd. False: the agent stands.
    bool Plan(NavAgent& a, Vec3 target) {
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
        float len = 0;
        const float* prev = ag->npos;
        for (int i = 0; i < ncorners; ++i) {
            len += Distance(prev, &corners[i * 3]);
            prev = &corners[i * 3];
        }
        if (ncorners == 0 || !(flags[ncorners - 1] & DT_STRAIGHTPATH_END)) len += Distance(prev, endPt);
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
    float PathLength(const NavAgent& a, float fallback) const {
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
        float len = 0;
        const float* prev = ag->npos;
        for (int i = 0; i < nc; ++i) {
            len += Distance(prev, &corners[i * 3]);
            prev = &corners[i * 3];
        }
        if (nc == 0 || !(flags[nc - 1] & DT_STRAIGHTPATH_END)) len += Distance(prev, endPt);
        return len;
    }

    void Update(float dt) {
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
                    float len = 0;
                    const float* prev = ag->npos;
                    for (int i = 0; i < ag->ncorners; ++i) {
                        len += Distance(prev, &ag->cornerVerts[i * 3]);
                        prev = &ag->cornerVerts[i * 3];
                    }
                    const float endPt[3] = {a->endPoint.x, a->endPoint.y, a->endPoint.z};
                    // The crowd knows the next few corners only: when the end is
                    // not among them the length is worked out when asked for.
                    const bool endKnown = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
                    if (!endKnown) len += Distance(prev, endPt);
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
};

// ======================================================================== NavWorld

NavWorld::NavWorld() : impl(std::make_unique<Impl>(*this)) {}
NavWorld::~NavWorld() {
    for (NavAgent* a : impl->agents) a->joined = false;
}

void NavWorld::FrameUpdate(float dt) { impl->Update(dt); }

void NavWorld::OnSceneLoaded() {
    settings = NavSettings::ForScene(Engine::Current().ActiveSceneName());
    impl->Build(settings);
}

void NavWorld::OnSceneUnloading() {
    impl->Free();
    impl->builtForScene = false;
}

bool NavWorld::Build() { return Build(NavSettings::ForScene(Engine::Current().ActiveSceneName())); }

bool NavWorld::Build(const NavSettings& s) {
    settings = s;
    return impl->Build(s);
}

void NavWorld::Clear() { impl->Free(); }
bool NavWorld::HasMesh() const { return impl->nav != nullptr; }

NavWorld::Stats NavWorld::GetStats() const {
    Stats s = impl->stats;
    s.agents = 0;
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
    const bool partial = path[n - 1] != b;
    if (partial) impl->query->closestPointOnPoly(path[n - 1], pb, pb, nullptr);
    std::vector<float> pts(kMaxCorners * 3);
    int nc = 0;
    impl->query->findStraightPath(pa, pb, path.data(), n, pts.data(), nullptr, nullptr, &nc, kMaxCorners);
    for (int i = 0; i < nc; ++i) corners.push_back(V3(&pts[i * 3]));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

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
