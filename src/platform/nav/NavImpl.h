// Navigation's private state (NavWorld::Impl) and the helpers its source files share.
//
// The work is spread over:
//   NavWorld.cpp      the module: scene settings, lifetime, scene hooks, mesh queries
//   NavMeshBuild.cpp  the mesh, built with Recast from the scene's static colliders
//   NavAgents.cpp     agents on Detour's crowd, and the NavAgent component
// Not for game code.
#pragma once

#include "platform/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

struct rcConfig;

namespace cl {

namespace nav_detail {

constexpr int kMaxPath = 512;
constexpr int kMaxCorners = 64;
constexpr unsigned short kWalkFlag = 1;

inline Vec3 V3(const float* p) { return {p[0], p[1], p[2]}; }

// Triangles in world space for Recast (NavMeshBuild.cpp).
struct Geometry;

}  // namespace nav_detail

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

    explicit Impl(NavWorld& o);
    ~Impl();

    void Free();

    // ------------------------------------------------------------ building (NavMeshBuild.cpp)

    static void Gather(nav_detail::Geometry& g);

    struct Tile {
        unsigned char* data = nullptr;
        int size = 0;
        int polys = 0, verts = 0;
        Vec3 bmin{0}, bmax{0};
    };

    static Tile BuildTile(const nav_detail::Geometry& g, const std::vector<unsigned char>& areas, const rcConfig& base,
                          const NavSettings& s, int tx, int ty);
    bool Build(const NavSettings& s);
    void EnsureMesh();

    // ------------------------------------------------------------ agents (NavAgents.cpp)

    static dtCrowdAgentParams ParamsOf(const NavAgent& a);
    bool Nearest(Vec3 p, const float* ext, dtPolyRef& ref, float* out) const;
    void Place(NavAgent& a);
    void Unplace(NavAgent& a);
    void Stand(NavAgent& a, NavPathStatus status);
    bool Plan(NavAgent& a, Vec3 target);
    float PathLength(const NavAgent& a, float fallback) const;
    void Update(float dt);
};

}  // namespace cl
