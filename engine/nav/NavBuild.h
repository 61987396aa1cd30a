#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

// How a navigation mesh is cut from its geometry, for one kind of agent.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxSlope = 45;  // degrees
    float stepHeight = 0.4f;
    float voxelSize = 0;  // 0: a third of the radius, or coarser where the source is too large for that

    // What the build will use: the voxel size chosen for a source of this ground size.
    float cellSizeFor(float groundWidth, float groundDepth) const;
};

// A prism that gives what lies inside it an area: its outline on the ground (x, z), clockwise or
// not, and its height range.
struct NavAreaVolume {
    std::vector<Vector2> outline;
    float minY = 0;
    float maxY = 0;
    int area = 0;

    // A box turned by `rotation`; its outline is the ground shadow of its corners, `grow` wider on
    // every side.
    static NavAreaVolume box(Vector3 center, Vector3 halfSize, Quaternion rotation, int area, float grow = 0);
};

// The geometry a mesh is built from, in world space. Triangles wind clockwise seen from their front,
// as the engine's meshes do; only faces turned up less than the slope limit are walked on.
struct NavBuildSource {
    std::vector<Vector3> vertices;    // three per triangle
    std::vector<std::uint8_t> areas;  // one per triangle
    std::vector<NavAreaVolume> volumes;

    void addTriangle(Vector3 a, Vector3 b, Vector3 c, int area);
    std::size_t triangleCount() const { return areas.size(); }
};

// Where the tiles of a mesh lie and how many polygons a tile may hold.
struct NavMeshLayout {
    float origin[3] = {0, 0, 0};
    float tileWorldSize = 0;
    int tilesX = 0;
    int tilesZ = 0;
    int maxTiles = 0;
    int maxPolysPerTile = 0;
};

// One tile as Detour reads it.
struct NavTileData {
    int x = 0;
    int z = 0;
    std::vector<std::uint8_t> bytes;
};

struct NavMeshData {
    NavMeshLayout layout;
    std::vector<NavTileData> tiles;
};

// A key for a source and its settings: a cached mesh with another key is stale.
std::uint64_t navSourceHash(const NavBuildSource& source, const NavBuildSettings& settings);

// Cuts a source into tiles and builds them. The source is kept (by reference), so that tiles under
// a carving obstacle can be built again with it cut out.
class NavTileBuilder {
public:
    NavTileBuilder(const NavBuildSource& source, const NavBuildSettings& settings);

    // False when nothing in the source can be walked on (or there is no source).
    bool hasGeometry() const { return hasGeometry_; }
    // Triangles left out as degenerate or not finite.
    std::size_t skippedTriangles() const { return skipped_; }
    const NavMeshLayout& layout() const { return layout_; }

    // Every tile with something walkable on it, built over several threads.
    NavMeshData buildAll() const;
    // One tile, with `cut` marked as not walkable; empty when nothing on it can be walked.
    std::vector<std::uint8_t> buildTile(int x, int z, std::span<const NavAreaVolume> cut) const;
    // The tiles a ground box (x, z) touches, clamped to the mesh.
    void tilesUnder(Vector2 min, Vector2 max, std::vector<std::pair<int, int>>& out) const;

private:
    const NavBuildSource& source_;
    NavBuildSettings settings_;
    NavMeshLayout layout_;
    float cellSize_ = 0;
    float cellHeight_ = 0;
    float minY_ = 0;
    float maxY_ = 0;
    int tileCells_ = 0;
    std::vector<std::vector<int>> binned_;  // triangle indices per tile (x + z * tilesX)
    std::size_t skipped_ = 0;
    bool hasGeometry_ = false;
};

}  // namespace eng
