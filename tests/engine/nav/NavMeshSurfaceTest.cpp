#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/nav/NavGeometry.h"

namespace {

using eng::NavMesh;
using eng::Vector3;

class NavSurfaceColliders : public test::HeadlessTest {
protected:
    eng::GameObject* box(eng::GameObject* parent, const char* name, Vector3 at, Vector3 size) {
        auto* o = eng::GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        o->transform()->setPosition(at);
        o->AddComponent<eng::BoxCollider>()->size = size;
        return o;
    }
};

// A region whose floor is two boxes, the east one water, with one wall that counts and three across
// the whole floor that do not: a trigger, a box that falls, a box left out by its modifier.
TEST_F(NavSurfaceColliders, BuildsOnStartFromTheStaticSolidCollidersUnderIt) {
    auto* region = eng::GameObject::Create("Region");
    auto* surface = region->AddComponent<eng::NavMeshSurface>();
    box(region, "West", {-5, -0.5f, 0}, {10, 1, 20});
    auto* east = box(region, "East", {5, -0.5f, 0}, {10, 1, 20});
    auto* water = east->AddComponent<eng::NavMeshModifier>();
    water->overrideArea = true;
    water->area = "Water";
    box(region, "Wall", {0, 1.5f, -2}, {1, 3, 16});
    box(region, "Ghost", {3, 1.5f, 0}, {1, 3, 20})->GetComponent<eng::BoxCollider>()->isTrigger = true;
    box(region, "Falling", {-3, 1.5f, 0}, {1, 3, 20})->AddComponent<eng::Rigidbody>();
    box(region, "Left out", {-7, 1.5f, 0}, {1, 3, 20})
        ->AddComponent<eng::NavMeshModifier>()
        ->ignoreFromBuild = true;
    // A dry patch in the water, marked by a volume.
    auto* patch = eng::GameObject::Create("Patch");
    patch->transform()->SetParent(region->transform(), false);
    patch->transform()->setPosition({7, 0, -7});
    auto* volume = patch->AddComponent<eng::NavMeshModifierVolume>();
    volume->size = {2, 2, 2};
    volume->center = {0, 0, 0};
    volume->area = "Walkable";
    // Out of the region: not part of its mesh.
    auto* elsewhere = eng::GameObject::Create("Elsewhere");
    elsewhere->AddComponent<eng::BoxCollider>()->size = {10, 1, 10};
    elsewhere->transform()->setPosition({40, -0.5f, 0});

    EXPECT_EQ(surface->origin(), eng::NavMeshOrigin::None);
    frames(1);
    ASSERT_EQ(surface->origin(), eng::NavMeshOrigin::Built);

    eng::NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {5, 0, -5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
    // Complete: through the three full-length walls that are not in the mesh; long: round the one that is.
    EXPECT_GT(navtest::pathLength(path), 2 * std::hypot(5.0f, 11.0f) - 1);

    const int walkable = 1 << NavMesh::GetAreaFromName("Walkable");
    const int wet = 1 << NavMesh::GetAreaFromName("Water");
    const struct {
        Vector3 at;
        int mask;
    } cases[] = {{{-5, 0, 5}, walkable}, {{5, 0, 5}, wet}, {{7, 0, -7}, walkable}};
    for (const auto& c : cases) {
        auto hit = NavMesh::SamplePosition(c.at, 0.5f, NavMesh::AllAreas);
        ASSERT_TRUE(hit) << c.at;
        EXPECT_EQ(hit->mask, c.mask) << c.at;
    }
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, 1, NavMesh::AllAreas));

    // The same region loaded again reads its cache.
    restartEngine();
    auto* again = eng::GameObject::Create("Region");
    again->AddComponent<eng::NavMeshSurface>();
    box(again, "West", {-5, -0.5f, 0}, {10, 1, 20});
    frames(1);
    EXPECT_EQ(again->GetComponent<eng::NavMeshSurface>()->origin(),
              eng::NavMeshOrigin::Built);  // another source
    restartEngine();
    auto* third = eng::GameObject::Create("Region");
    third->AddComponent<eng::NavMeshSurface>();
    box(third, "West", {-5, -0.5f, 0}, {10, 1, 20});
    frames(1);
    EXPECT_EQ(third->GetComponent<eng::NavMeshSurface>()->origin(), eng::NavMeshOrigin::Cached);
}

// A sea: its bottom a solid floor, its surface a trigger that only a modifier brings into the mesh,
// four units above; and a wall on a layer the surface does not collect, which paths go through.
TEST_F(NavSurfaceColliders, ATriggerGivenAnAreaIsAFloorAndUncollectedLayersAreLeftOut) {
    auto* region = eng::GameObject::Create("Sea");
    auto* surface = region->AddComponent<eng::NavMeshSurface>();
    surface->collectLayers = {"Default", "Water"};
    box(region, "Bottom", {0, -0.5f, 0}, {20, 1, 20});
    auto* top = box(region, "Surface", {0, 3.95f, 0}, {20, 0.1f, 20});
    top->GetComponent<eng::BoxCollider>()->isTrigger = true;
    top->setLayer(eng::LayerMask::NameToLayer("Water"));
    auto* onWater = top->AddComponent<eng::NavMeshModifier>();
    onWater->overrideArea = true;
    onWater->area = "OnWater";
    auto* bare = box(region, "Bare trigger", {0, 2, 0}, {20, 0.1f, 20});
    bare->GetComponent<eng::BoxCollider>()->isTrigger = true;
    box(region, "Fence", {0, 1, 0}, {20, 1.5f, 1})->setLayer(eng::LayerMask::NameToLayer("UI"));
    frames(1);
    ASSERT_EQ(surface->origin(), eng::NavMeshOrigin::Built);

    const int surfaceMask = 1 << NavMesh::GetAreaFromName("OnWater");
    auto up = NavMesh::SamplePosition({5, 4.5f, 5}, 1, NavMesh::AllAreas);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->mask, surfaceMask);
    EXPECT_NEAR(up->position.y, 4, 0.2f);
    auto down = NavMesh::SamplePosition({5, 0.3f, 5}, 1, NavMesh::AllAreas);
    ASSERT_TRUE(down) << "the bottom keeps its headroom under the surface";
    EXPECT_NEAR(down->position.y, 0, 0.2f);
    EXPECT_EQ(down->mask, 1 << NavMesh::kWalkable);
    EXPECT_FALSE(NavMesh::SamplePosition({5, 2.3f, 5}, 0.5f, NavMesh::AllAreas))
        << "the bare trigger between them is no floor";

    eng::NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, 1 << NavMesh::kWalkable, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
    EXPECT_LT(navtest::pathLength(path), 10.5f) << "straight through the fence on an uncollected layer";
}

}  // namespace
