/*
 * Sorts a large mesh's triangles into a square grid over x and z, then writes their indices out
 * again cell by cell. The grid is laid over the mesh's stored bounds, so those must be current
 * before the call. Empty cells yield no tile.
 */
#include "engine/render/MeshTiles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace eng {

MeshTiles MeshTiles::of(const Mesh& mesh) {
    MeshTiles out;
    const std::size_t triangles = mesh.triangleCount();
    if (triangles < 4 * kTrianglesPerTile) {
        return out;
    }
    // For 10000 triangles, 10000 / 512 is about 19.5 and its root about 4.4, so the grid is 5 by
    // 5. Past the cap of 32 a side, tiles hold more triangles instead.
    const int side = std::clamp(
        static_cast<int>(std::ceil(std::sqrt(static_cast<double>(triangles) / kTrianglesPerTile))), 2, 32);
    const Bounds whole = mesh.bounds();
    const Vector3 low = whole.min();
    // The floor keeps `cell` from dividing by zero when the mesh has no extent along an axis.
    const float spanX = std::max(whole.size().x, 1e-6f);
    const float spanZ = std::max(whole.size().z, 1e-6f);
    const auto cell = [side](float at, float from, float span) {
        // A centre on the far edge works out as `side`, one past the last cell; the clamp brings
        // it back.
        return std::clamp(static_cast<int>((at - from) / span * static_cast<float>(side)), 0, side - 1);
    };
    // Each triangle goes to the tile its centre lies in.
    std::vector<std::vector<std::size_t>> members(static_cast<std::size_t>(side * side));
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3 centre =
            (mesh.positions[mesh.indices[3 * t]] + mesh.positions[mesh.indices[3 * t + 1]] +
             mesh.positions[mesh.indices[3 * t + 2]]) /
            3.0f;
        const int x = cell(centre.x, low.x, spanX);
        const int z = cell(centre.z, low.z, spanZ);
        members[static_cast<std::size_t>(z * side + x)].push_back(t);
    }
    out.indices.reserve(mesh.indices.size());
    for (const std::vector<std::size_t>& list : members) {
        if (list.empty()) {
            continue;
        }
        Tile tile;
        tile.firstIndex = out.indices.size();
        // The box takes in whole triangles, not just their centres, so neighbouring boxes can
        // overlap.
        tile.bounds = Bounds(mesh.positions[mesh.indices[3 * list.front()]], Vector3::zero());
        for (std::size_t t : list) {
            for (std::size_t corner = 0; corner < 3; ++corner) {
                const std::uint32_t index = mesh.indices[3 * t + corner];
                out.indices.push_back(index);
                tile.bounds.encapsulate(mesh.positions[index]);
            }
        }
        tile.indexCount = out.indices.size() - tile.firstIndex;
        out.tiles.push_back(tile);
    }
    return out;
}

}  // namespace eng
