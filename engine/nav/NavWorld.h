#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/EnabledList.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace eng {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

// How far around a point a mesh is looked for: an agent's feet, a path's ends.
inline constexpr Vector3 kNavReach{1.5f, 3.0f, 1.5f};

// A place on a mesh: the polygon under it and the point.
struct NavSpot {
    std::uint32_t poly = 0;
    Vector3 position;
};

// One loaded mesh: Detour's mesh and query over tiles this object owns.
class NavMeshInstance {
public:
    NavMeshInstance();
    ~NavMeshInstance();
    NavMeshInstance(const NavMeshInstance&) = delete;
    NavMeshInstance& operator=(const NavMeshInstance&) = delete;

    // Takes the tiles (checked before, by the builder or the cache reader). False, with why, when
    // Detour refuses them.
    bool load(NavMeshData data, std::string& why);
    // Puts a tile built again in place of the old one (none: the place is left empty).
    void replaceTile(int x, int z, std::vector<std::uint8_t> bytes);
    const NavMeshData& data() const { return data_; }

    std::optional<NavMeshHit> sample(Vector3 point, float maxDistance, int areaMask) const;
    // The spot nearest `point` within a box of `halfExtents`.
    std::optional<NavSpot> nearest(Vector3 point, Vector3 halfExtents, int areaMask) const;
    // The corners from `from` to `to` (or to the reachable point nearest it).
    NavMeshPathStatus path(NavSpot from, Vector3 to, int areaMask, std::vector<Vector3>& corners) const;
    // Slides from a spot toward `target` over the surface, stopping at walls.
    NavSpot moveAlong(NavSpot from, Vector3 target, int areaMask) const;
    bool valid(std::uint32_t poly) const;

private:
    struct Free {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };
    void assignFlags(int tileIndex);
    std::uint16_t includeFlags(int areaMask) const;

    NavMeshData data_;
    std::unique_ptr<dtNavMesh, Free> mesh_;
    std::unique_ptr<dtNavMeshQuery, Free> query_;
    // Detour filters on 16 flag bits: each area in use gets one (the 17th and later share the last).
    std::int8_t areaBit_[NavMesh::kAreaCount];
    int bitsUsed_ = 0;
};

// The surfaces, agents and obstacles of one engine. It lives in the engine's Animation phase: each
// frame it carves the tiles under moved obstacles, then moves the agents, after every Update so that a
// destination set this frame is followed this frame, and once per frame so that agents move smoothly
// at any frame rate.
class NavWorld {
public:
    // The world of the running engine; null when no engine runs.
    static std::shared_ptr<NavWorld> current();

    void add(NavMeshSurface& surface);
    void remove(NavMeshSurface& surface);
    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    void add(NavMeshObstacle& obstacle);
    void remove(NavMeshObstacle& obstacle);

    // Loaded meshes, in load order.
    std::vector<NavMeshInstance*> meshes() const;
    // Changes whenever a mesh appears, goes or has tiles rebuilt: agents then look again.
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

    // The nearest spot over every mesh.
    struct Found {
        NavMeshInstance* mesh = nullptr;
        NavSpot spot;
    };
    std::optional<Found> nearest(Vector3 point, Vector3 halfExtents, int areaMask) const;

    void frame(float dt);

private:
    NavWorld() = default;
    void carve();

    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    // Removed in constant time: clearing a base of hundreds of pieces is not their square.
    EnabledList<NavMeshObstacle> obstacles_;
    std::vector<Bounds> dirty_;  // ground boxes to build again: obstacles gone, surfaces come
    std::uint64_t version_ = 0;
};

}  // namespace eng
