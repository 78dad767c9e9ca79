// Navigation on Recast and Detour: a navigation mesh built from a scene's
// walkable static geometry, and agents that walk it on Detour's crowd.
//
// The mesh is built when a scene has been built (NavWorld::OnSceneLoaded),
// from every live, solid collider without a rigid body: boxes and meshes as
// they are, spheres and capsules as their boxes. A NavMeshModifier on a node
// (or a parent) leaves its colliders out or marks them not walkable. The
// agent's size, climb and slope come from the scene's NavSettings.
//
// Agents move in the per-frame module phase, in game time (a time scale of 0
// freezes them), and move and turn their node. A destination off the mesh
// goes to the nearest point on it; one that cannot be reached leaves the
// agent standing with no path. Paths are found at once: nothing is ever
// pending past the call that asked for it.
#pragma once

#include "platform/Component.h"
#include "platform/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace cl {

class NavAgent;

struct NavSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // the highest step an agent walks up
    float agentSlope = 45.0f;  // the steepest walkable slope, degrees
    float cellSize = 0.0f;     // voxel size across; 0: agentRadius / 2
    float cellHeight = 0.0f;   // voxel size up; 0: cellSize / 2

    // The settings of a scene by name (build data, like the scene list); a
    // scene never set has the defaults. Read when the scene's mesh is built.
    static NavSettings& ForScene(const std::string& sceneName);
    static void ClearScenes();
};

// Excludes a node's colliders (and its children's) from the mesh, or marks
// their surfaces not walkable.
class NavMeshModifier : public Component {
public:
    bool ignoreFromBuild = false;
    bool walkable = true;
};

enum class NavPathStatus { Complete, Partial, Invalid };

class NavWorld : public EngineModule {
public:
    NavWorld();
    ~NavWorld() override;

    const char* Name() const override { return "navigation"; }
    void FrameUpdate(float dt) override;
    void OnSceneLoaded() override;
    void OnSceneUnloading() override;

    // Builds the mesh now from the current geometry: with the active scene's
    // settings, or with the given ones. False when there is nothing walkable.
    bool Build();
    bool Build(const NavSettings& settings);
    void Clear();
    bool HasMesh() const;
    const NavSettings& Settings() const { return settings; }

    // The nearest point of the mesh within maxDistance of p.
    bool SamplePosition(Vec3 p, float maxDistance, Vec3& out) const;
    // Corners of the shortest path; Complete, Partial (toward the nearest
    // reachable point) or Invalid (no mesh near either end).
    NavPathStatus CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    struct Stats {
        int polygons = 0;
        int vertices = 0;
        int agents = 0;       // agents walking the mesh
        float buildMs = 0;    // last build
        Vec3 boundsMin{0}, boundsMax{0};
    };
    Stats GetStats() const;

    // Agents join and leave here.
    void AddAgent(NavAgent* a);
    void RemoveAgent(NavAgent* a);

    struct Impl;

private:
    NavSettings settings;
    std::unique_ptr<Impl> impl;
    friend class NavAgent;
};

// A mature engine's navigation agent on a node.
class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    float speed = 3.5f;             // metres per second
    float acceleration = 8.0f;      // metres per second squared
    float angularSpeed = 120.0f;    // degrees per second the node turns toward its motion
    float stoppingDistance = 0.0f;  // stops this far from the destination
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;        // the node sits this high above the mesh
    bool updatePosition = true;
    bool updateRotation = true;

    // Walks to the point (or the nearest point of the mesh to it). False,
    // with the agent standing, when it cannot be reached or there is no mesh.
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return destination; }
    // Distance left along the path; 0 without a path (arrived, unreachable, none).
    float RemainingDistance() const;
    bool HasPath() const { return hasPath; }
    bool PathPending() const { return false; }
    NavPathStatus PathStatus() const { return pathStatus; }
    bool IsStopped() const { return stopped; }
    void SetStopped(bool s);
    void ResetPath();
    // Moves the agent (and its node) to a point of the mesh at once.
    bool Warp(Vec3 position);
    Vec3 Velocity() const;
    bool IsOnNavMesh() const { return crowdIndex >= 0; }

protected:
    void OnLiveChanged(bool nowLive) override;
    void OnRemoved() override;

private:
    int crowdIndex = -1;
    bool hasPath = false;
    bool stopped = false;
    bool wantsDestination = false;  // asked for before the agent was on a mesh
    NavPathStatus pathStatus = NavPathStatus::Invalid;
    Vec3 destination{0};
    Vec3 endPoint{0};        // the point on the mesh it walks to
    Vec3 lastPosition{0};    // node position last written (to notice moves by hand)
    mutable float remaining = 0;
    mutable bool remainingExact = true;  // false: only the next corners were counted
    bool arrived = false;    // within the stopping distance: braking or stopped
    bool joined = false;     // in the world's agent list
    uint64_t serial = 0;
    friend class NavWorld;
};

}  // namespace cl
