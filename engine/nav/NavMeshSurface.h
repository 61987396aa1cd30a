#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavWorld.h"

namespace eng {

class NavMeshObstacle;

// How a surface's mesh came to be.
enum class NavMeshOrigin { None, Built, Cached };

// The navigation mesh of a region, built on Start from the static geometry under its object: enabled,
// solid colliders on the collected layers whose object has no moving rigid body, their areas set by
// NavMeshModifier and by NavMeshModifierVolume boxes. A trigger is no ground unless a modifier gives it
// an area (a water surface that swimmers keep to, which nothing stands on). The mesh is cached in the cache
// folder (navmesh/<name>.nav), keyed by its source and settings, so a second load of the same region reads it
// back instead of building.
class NavMeshSurface : public Component {
    ENGINE_COMPONENT(NavMeshSurface)

public:
    static void reflect(Reflector& r);
    ~NavMeshSurface() override;

    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxSlope = 45;
    float stepHeight = 0.4f;
    bool overrideVoxelSize = false;
    float voxelSize = 0.5f / 3;  // used with overrideVoxelSize
    // Layer names whose colliders go in; none: every layer. What comes and goes in play (resources,
    // the player's buildings, which carve instead) is left out, so the cached mesh stays valid.
    std::vector<std::string> collectLayers;

    // Collects the geometry under the object and builds (or reads the cached mesh).
    void BuildNavMesh();
    // Builds from the given geometry instead of the colliders under the object (tools, tests), cached
    // the same way.
    void buildFromSource(NavBuildSource source);
    void RemoveData();

    NavMeshOrigin origin() const { return origin_; }
    NavMeshInstance* instance() const { return instance_.get(); }
    // navmesh/<scene name>.nav for a surface on a scene's root object, else with its path after it.
    std::filesystem::path cacheFile() const;
    NavBuildSettings settings() const;

    // Builds again the tiles under `dirty` with the carving obstacles cut out.
    void recarve(const std::vector<Bounds>& dirty, const std::vector<NavMeshObstacle*>& obstacles);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void collect(NavBuildSource& source) const;
    // The bits of collectLayers; every layer when it is empty.
    int collectMask() const;
    bool readCache(std::uint64_t hash);

    std::weak_ptr<NavWorld> world_;
    NavBuildSource source_;
    std::unique_ptr<NavTileBuilder> builder_;
    std::unique_ptr<NavMeshInstance> instance_;
    NavMeshOrigin origin_ = NavMeshOrigin::None;
};

}  // namespace eng
