// Every region has a navigation mesh of its fixed ground, with the areas creatures keep to, and reads
// it back from the cache the second time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::NavMesh;
using eng::Vector3;

float navLength(const eng::NavMeshPath& path) {
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        length += Vector3::distance(path.corners[i - 1], path.corners[i]);
    }
    return length;
}

int maskOf(const char* area) {
    return 1 << NavMesh::GetAreaFromName(area);
}

class RegionNavMeshTest : public test::HeadlessTest {
protected:
    // Loads the region and runs its first frame, where the surface builds; the build's seconds.
    eng::NavMeshSurface* load(const char* scene, double& seconds) {
        if (!loadScene(scene)) {
            return nullptr;
        }
        const auto start = std::chrono::steady_clock::now();
        frames(1);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return SceneIsland::instance ? SceneIsland::instance->GetComponent<eng::NavMeshSurface>() : nullptr;
    }
};

// Where a creature of each medium finds ground: land, the bay floor, the layer under water in the
// bay, the water surface; and no water surface under the island.
TEST_F(RegionNavMeshTest, TheIslandHasLandSeaBottomUnderWaterAndSurfaceAreas) {
    double cold = 0;
    auto* surface = load("Island_1", cold);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->origin(), eng::NavMeshOrigin::Built);
    const struct {
        Vector3 at;
        int mask;
        float height;
    } cases[] = {
        {{0, 40.5f, 0}, maskOf("Walkable"), 40},   // the spawn point
        {{0, 27.5f, 60}, maskOf("Dno"), 27},       // the bay floor
        {{0, 31.3f, 60}, maskOf("Water"), 31},     // under water in the bay
        {{0, 35.3f, 60}, maskOf("OnWater"), 35},   // the bay's surface
        {{0, 35.3f, 250}, maskOf("OnWater"), 35},  // the open sea
        {{250, 27.5f, 0}, maskOf("Dno"), 27},      // the sea floor far out
    };
    for (const auto& c : cases) {
        auto hit = NavMesh::SamplePosition(c.at, 1, NavMesh::AllAreas);
        ASSERT_TRUE(hit) << c.at;
        EXPECT_EQ(hit->mask, c.mask) << c.at;
        EXPECT_NEAR(hit->position.y, c.height, 0.5f) << c.at;
    }
    for (Vector3 under : {Vector3{0, 35, -30}, Vector3{80, 35, -28}, Vector3{-40, 35, 20}}) {
        EXPECT_FALSE(NavMesh::SamplePosition(under, 2, maskOf("OnWater") | maskOf("Water"))) << under;
    }
    // Land creatures walk from the spawn point to the tree on the far side of the hill.
    eng::NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 40, 0}, {40, 40, -60}, maskOf("Walkable"), path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);

    restartEngine();
    double cached = 0;
    surface = load("Island_1", cached);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->origin(), eng::NavMeshOrigin::Cached);
    std::error_code ec;
    std::printf(
        "Island_1 navigation mesh: first load frame %.3f s (built), again %.3f s (cached), %ju bytes\n", cold,
        cached, static_cast<std::uintmax_t>(std::filesystem::file_size(surface->cacheFile(), ec)));
}

TEST_F(RegionNavMeshTest, TheCaveAndTheLowQualityTwinsHaveTheirMeshes) {
    for (const char* scene : {"Cave_Island_1_Tree", "Cave_Island_1_Tree-Low", "Island_1-Low"}) {
        SCOPED_TRACE(scene);
        double seconds = 0;
        auto* surface = load(scene, seconds);
        ASSERT_NE(surface, nullptr);
        EXPECT_NE(surface->origin(), eng::NavMeshOrigin::None);
        EXPECT_NE(surface->instance(), nullptr);
        restartEngine();
    }
}

// A wall the player builds stays out of the island's source, so the cached mesh holds, and carves it
// where it stands: a path across goes round it.
TEST_F(RegionNavMeshTest, APlacedWallCarvesTheIslandMesh) {
    double seconds = 0;
    ASSERT_NE(load("Island_1", seconds), nullptr);
    const Vector3 west{27, 40, 15}, east{33, 40, 15};
    eng::NavMeshPath before;
    ASSERT_TRUE(NavMesh::CalculatePath(west, east, maskOf("Walkable"), before));
    EXPECT_LT(navLength(before), 6.5f);

    eng::GameObject* buildings = eng::GameObject::Find("Island_1/Island_1_World/Buildings");
    ASSERT_NE(buildings, nullptr);
    eng::GameObject* wall = eng::Instantiate("prefab/Buildings/StoneWall", buildings->transform());
    ASSERT_NE(wall, nullptr);
    wall->transform()->setPosition({30, 40, 15});
    frames(2);
    eng::NavMeshPath around;
    ASSERT_TRUE(NavMesh::CalculatePath(west, east, maskOf("Walkable"), around));
    EXPECT_EQ(around.status, eng::NavMeshPathStatus::Complete);
    EXPECT_GT(navLength(around), 2 * std::hypot(3.0f, 2.3f)) << "round the 4 m wall, not through it";
}

}  // namespace
