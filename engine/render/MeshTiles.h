#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"

namespace eng {

class Mesh;

// A large mesh's triangles regrouped into square tiles across x and z, each tile a run of the
// indices with the box of its triangles, so that a back end draws only the tiles a camera sees: a
// view of the island holds about a third of its ground. A mesh of fewer triangles than a few tiles
// stays whole (no tiles).
class MeshTiles {
public:
    struct Tile {
        Bounds bounds;  // in the mesh's own space
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    static constexpr std::size_t kTrianglesPerTile = 512;

    // The same triangles, each with its corners in their order, tile after tile.
    std::vector<std::uint32_t> indices;
    std::vector<Tile> tiles;

    // Indices past the positions are the caller's to refuse first.
    static MeshTiles of(const Mesh& mesh);
};

}  // namespace eng
