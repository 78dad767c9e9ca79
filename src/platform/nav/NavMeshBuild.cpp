// Building the navigation mesh with Recast, tile by tile, from the scene's static colliders.
#include "platform/nav/NavImpl.h"

#include "platform/Log.h"
#include "platform/physics/Physics.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <cmath>

namespace cl {

using namespace nav_detail;

namespace nav_detail {

// Triangles in world space for Recast, with an area per triangle.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;  // 0: not walkable, 1: may be walkable (slope decides)
    // Vertices are stored flat, three floats each, so the index handed back is the new vertex
    // count less one: the first call gives 0.
    int AddVertex(Vec3 p) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    Vec3 V(int i) const { return {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]}; }
    // Adds a triangle whose normal faces away from `inside`.
    void AddFacing(int a, int b, int c, Vec3 inside, bool walkable) {
        // The cross product gives the normal for the order a, b, c. If it points toward `inside`,
        // swapping b and c reverses it. Winding matters because Recast judges the slope by the
        // normal's upward part, so a floor wound the wrong way would not count as walkable.
        const Vec3 n = glm::cross(V(b) - V(a), V(c) - V(a));
        const Vec3 mid = (V(a) + V(b) + V(c)) / 3.0f;
        if (glm::dot(n, mid - inside) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
        // One entry per triangle, in step with `tris`; Build reads both by the same triangle
        // number.
        areas.push_back(walkable ? 1 : 0);
    }
};

}  // namespace nav_detail

namespace {

constexpr int kMaxAgents = 256;

void AddBox(Geometry& g, const Node& n, Vec3 center, Vec3 size, bool walkable) {
    int idx[8];
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side on one axis: i = 5 (binary 101) is the corner at +x, -y, +z.
        // The corner is made in the node's space and then transformed, so a rotated box keeps its
        // true shape.
        const Vec3 local = center + Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
        idx[i] = g.AddVertex(n.TransformPoint(local));
    }
    const Vec3 inside = n.TransformPoint(center);
    // Faces as corner quads: -x, +x, -y, +y, -z, +z.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Each quad is cut along the diagonal from its first to its third corner. The quads are not
    // wound consistently; AddFacing turns each triangle outward, using the box centre as the
    // inside point.
    for (auto& f : faces) {
        g.AddFacing(idx[f[0]], idx[f[1]], idx[f[2]], inside, walkable);
        g.AddFacing(idx[f[0]], idx[f[2]], idx[f[3]], inside, walkable);
    }
}

// The bounds are already in world space, so no node transform is applied here, unlike in AddBox.
// Corner numbering and faces follow the same bit scheme.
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
    // A mirroring transform, such as a scale of (-1, 1, 1), has a negative determinant and turns
    // every triangle inside out. Swapping two corners below restores the facing. AddFacing cannot
    // serve here, as a mesh may be open and have no inside point.
    const bool flip = glm::determinant(glm::mat3(w)) < 0;
    // Taken before the vertices are added: the mesh's own indices start at 0 and must be shifted
    // past what earlier colliders put in.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (auto& v : m.vertices) g.AddVertex(Vec3(w * Vec4(v.position, 1.0f)));
    const size_t nv = m.vertices.size();
    // The i + 2 bound drops an incomplete triple at the end of the index list.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // A triangle that names a vertex the mesh does not have is left out, since its index would
        // reach into another collider's vertices or past the end.
        if (a >= nv || b >= nv || c >= nv) continue;
        if (flip) std::swap(b, c);
        g.tris.insert(g.tris.end(), {base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(c)});
        g.areas.push_back(walkable ? 1 : 0);
    }
}

// The modifier on the node or its nearest parent with one.
const NavMeshModifier* ModifierOf(const Node* n) {
    // The search starts at the node itself and stops at the first modifier, so a child's modifier
    // replaces its parents' and is not combined with them.
    for (; n; n = n->Parent())
        if (auto* m = n->GetComponent<NavMeshModifier>()) return m;
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------ building

void NavWorld::Impl::Gather(Geometry& g) {
    for (Collider* c : Engine::Current().FindComponents<Collider>()) {
        if (!c->IsLive() || c->isTrigger || c->AttachedRigidBody()) continue;
        const NavMeshModifier* mod = ModifierOf(c->GetNode());
        if (mod && mod->IsLive() && mod->ignoreFromBuild) continue;
        // Geometry marked not walkable is still added, unlike ignored geometry: it takes up space
        // in the voxel grid and so blocks the way, but gives no surface to walk on.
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
            // The other shapes are stood in for by their world bounds, which can be larger than
            // the shape itself.
            default: AddAxisBox(g, c->GetBounds(), walkable); break;
        }
    }
}

// One tile of the mesh, as Recast's tiled sample builds it: the tile's
// cells plus a border, so that neighbouring tiles meet edge to edge.
NavWorld::Impl::Tile NavWorld::Impl::BuildTile(const Geometry& g, const std::vector<unsigned char>& areas,
                                               const rcConfig& base, const NavSettings& s, int tx, int ty) {
    // Stays without data when a step fails or the tile has nothing to walk on; Build skips such
    // tiles. Only const inputs and local objects are used, which lets several threads run this at
    // once.
    Tile out;
    rcConfig cfg = base;
    // World length of a tile's side. With 100 cells of 0.25 it is 25, and with a border of 5 cells
    // tile 1 covers 23.75 to 51.25 from the origin: 110 cells, which is cfg.width. The tile's y
    // index runs along world z.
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
    // The chain stops at the first failure, so a null allocation is never dereferenced. The whole
    // scene's triangles go in for each tile; Recast clips them to the tile's bounds.
    bool ok = hf && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *hf,
                                   cfg.walkableClimb);
    if (ok) {
        // This filter can make spans walkable again, so it has to come before the ledge filter,
        // whose result it would otherwise undo.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        // Each step feeds the next. Eroding by the agent's radius comes before the regions, so the
        // mesh ends where the agent's centre may go, not where the floor ends. The border size
        // keeps border cells out of this tile's polygons.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
             rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    // Detour's vertex indices are 16 bits wide with 0xffff reserved, so a tile with that many
    // vertices cannot be stored.
    if (ok && pmesh->npolys > 0 && pmesh->nverts < 0xffff) {
        // The query filter asks for kWalkFlag, so a polygon left at 0 is invisible to path
        // searches.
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
        // These three are in world units, while the fields of the same names in cfg count cells.
        p.walkableHeight = s.agentHeight;
        p.walkableRadius = s.agentRadius;
        p.walkableClimb = s.agentClimb;
        p.tileX = tx;
        p.tileY = ty;
        p.tileLayer = 0;
        // The polygon mesh's own bounds are used because Recast has already taken the border off
        // them, and its vertices are relative to them; cfg's bounds still include it.
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        // On success the buffer belongs to the returned Tile, and Build must pass it to the mesh
        // or free it.
        if (dtCreateNavMeshData(&p, &out.data, &out.size)) {
            out.polys = pmesh->npolys;
            out.verts = pmesh->nverts;
            out.bmin = V3(pmesh->bmin);
            out.bmax = V3(pmesh->bmax);
        }
    }
    // Reached on success and on failure alike; the free functions accept null from a failed
    // allocation.
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return out;
}

bool NavWorld::Impl::Build(const NavSettings& s) {
    const auto t0 = std::chrono::steady_clock::now();
    // The old mesh goes first, so a build that fails leaves no mesh rather than a stale one.
    Free();
    // Set before any early return, so that EnsureMesh does not try an empty scene again on every
    // query.
    builtForScene = true;
    Geometry g;
    Gather(g);
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.tris.size() / 3);
    if (ntris == 0) return false;

    rcConfig cfg{};
    // The default agent (radius 0.5) gets cells 0.25 across and, below, 0.125 high.
    cfg.cs = s.cellSize > 0 ? s.cellSize : std::max(0.05f, s.agentRadius * 0.5f);
    cfg.ch = s.cellHeight > 0 ? s.cellHeight : std::max(0.02f, cfg.cs * 0.5f);
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    int gw = 0, gh = 0;
    // Keep the grid to a sane size for huge levels.
    for (;;) {
        // Each pass makes cells half as large again, cutting their number to about 4/9: 2500 by
        // 2500 (6.25 million) becomes about 1667 by 1667 (2.8 million) and passes. This must end
        // before the agent's sizes are turned into cells.
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
        if (static_cast<long>(gw) * gh <= 4'000'000L) break;
        cfg.cs *= 1.5f;
    }
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Rounding goes against the agent: height and radius up, climb down, so the mesh never
    // promises more room than there is. With the default sizes that is 16 cells high, a climb of 3
    // (0.4 / 0.125 = 3.2) and a radius of 2.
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
    // Rounded up, so a strip narrower than a tile still gets one: 401 cells in tiles of 101 make
    // 4.
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;

    // Slope decides walkability of the triangles marked as maybe walkable.
    std::vector<unsigned char> areas(ntris, 0);
    {
        rcContext ctx(false);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(), ntris,
                                areas.data());
    }
    // Has to follow the slope test, which knows nothing of modifiers and may have marked these
    // triangles walkable.
    for (int i = 0; i < ntris; ++i)
        if (!g.areas[i]) areas[i] = RC_NULL_AREA;

    std::vector<Tile> tiles(static_cast<size_t>(tw) * th);
    std::atomic<int> nextTile{0};
    auto work = [&] {
        // The shared counter deals out each tile once, so no two threads write the same element
        // and no lock is needed. Tiles run row by row: with tw = 4, tile 6 is x 2, y 1.
        for (int i; (i = nextTile++) < static_cast<int>(tiles.size());)
            tiles[i] = BuildTile(g, areas, cfg, s, i % tw, i / tw);
    };
    // The lower bound of 1 covers hardware_concurrency answering 0 when it does not know.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                   std::min(4, static_cast<int>(tiles.size())));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does its share through work() below.
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    // Bits needed to number the tiles: 5 tiles need 3, giving 8 slots.
    int tileBits = 0;
    while ((1 << tileBits) < static_cast<int>(tiles.size())) ++tileBits;
    dtNavMeshParams np{};
    // Origin and tile size must match those BuildTile placed its tiles by, or tiles would land in
    // the wrong place.
    rcVcopy(np.orig, cfg.bmin);
    np.tileWidth = np.tileHeight = cfg.tileSize * cfg.cs;
    np.maxTiles = 1 << tileBits;
    // Tile and polygon numbers share one polygon reference, so together they get at most 22 bits:
    // 4 tile bits leave the full 16 for polygons, 10 leave 12, or 4096 per tile.
    np.maxPolys = 1 << std::min(16, 22 - tileBits);
    nav = dtAllocNavMesh();
    bool ok = nav && dtStatusSucceed(nav->init(&np));
    stats.polygons = stats.vertices = 0;
    bool first = true;
    for (Tile& t : tiles) {
        if (!t.data) continue;
        // With DT_TILE_FREE_DATA the mesh owns the buffer once addTile succeeds. In any other case
        // it is still ours and is freed below.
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
        // One params object is changed step by step, so each quality inherits the last. As
        // divisions, rings and depth: 0 is 5, 2, 1; 1 is 5, 2, 2; 2 is 7, 2, 3; 3 is 7, 3, 3.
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
        // Drops whatever was made before the failing step, since a leftover nav would make HasMesh
        // answer true.
        Free();
        return false;
    }
    stats.buildMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Free took every agent off the old crowd, so they are placed again now that the new one
    // exists.
    for (NavAgent* a : agents) Place(*a);
    return true;
}

// Builds the mesh the first time an agent needs one after a scene load.
void NavWorld::Impl::EnsureMesh() {
    // Does nothing once a build was tried for this scene, even one that found no ground.
    if (nav || builtForScene) return;
    Engine& e = Engine::Current();
    if (e.InBatch()) return;  // the scene is still being built: OnSceneLoaded will
    Build(owner.settings = NavSettings::ForScene(e.ActiveSceneName()));
}

}  // namespace cl
