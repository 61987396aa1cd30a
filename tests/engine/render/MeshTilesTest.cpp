/*
 * Checks that a large mesh is regrouped into compact tiles without losing, repeating or flipping a
 * triangle, and that a small one isn't split. Tiles are ranges in one reordered index list over
 * the mesh's original vertices, so the tests compare triangles as index triples and look positions
 * up in the source mesh.
 */
#include "engine/render/MeshTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {

using eng::MeshTiles;

std::vector<std::array<std::uint32_t, 3>> trianglesOf(const std::vector<std::uint32_t>& indices) {
    std::vector<std::array<std::uint32_t, 3>> out;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    }
    // Sorts whole triangles but leaves the corners inside each as they are, so a new order of
    // triangles compares equal while a flipped triangle doesn't.
    std::sort(out.begin(), out.end());
    return out;
}

// A ground of 100 x 100 cells: every triangle once, with its corners in their order (so it faces the
// same way), in tiles whose boxes hold their triangles and cover a small square each.
TEST(MeshTiles, ALargeGroundIsRegroupedIntoSmallSquaresWithEveryTriangleOnce) {
    std::vector<float> heights(101 * 101);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // Uneven heights give the tiles' boxes a real extent in y to check.
        heights[i] = static_cast<float>(i % 7);
    }
    const auto ground = eng::Primitives::terrain(heights, 101, 101, 2.0f);
    ASSERT_TRUE(ground);
    const MeshTiles tiled = MeshTiles::of(*ground);
    ASSERT_GT(tiled.tiles.size(), 16u);
    EXPECT_EQ(trianglesOf(tiled.indices), trianglesOf(ground->indices));

    std::size_t next = 0;
    for (const MeshTiles::Tile& tile : tiled.tiles) {
        EXPECT_EQ(tile.firstIndex, next) << "tiles follow each other";
        next = tile.firstIndex + tile.indexCount;
        EXPECT_LE(tile.indexCount / 3, 2 * MeshTiles::kTrianglesPerTile);
        // The ground is 100 x 2 = 200 wide, so no tile may span more than 50 in x.
        EXPECT_LE(tile.bounds.size().x, 200.0f / 4);
        for (std::size_t i = tile.firstIndex; i < next; ++i) {
            const eng::Vector3 p = ground->positions[tiled.indices[i]];
            EXPECT_TRUE(p.x >= tile.bounds.min().x - 1e-4f && p.x <= tile.bounds.max().x + 1e-4f &&
                        p.y >= tile.bounds.min().y - 1e-4f && p.y <= tile.bounds.max().y + 1e-4f &&
                        p.z >= tile.bounds.min().z - 1e-4f && p.z <= tile.bounds.max().z + 1e-4f);
        }
    }
    // Together with the check that ranges adjoin, this shows they cover the whole index list.
    EXPECT_EQ(next, ground->indices.size());
}

TEST(MeshTiles, ASmallMeshStaysWhole) {
    const MeshTiles tiled = MeshTiles::of(*eng::Primitives::sphere(1));
    // Empty lists mean the mesh wasn't split; they don't mean it has no triangles.
    EXPECT_TRUE(tiled.tiles.empty());
    EXPECT_TRUE(tiled.indices.empty());
}

}  // namespace
