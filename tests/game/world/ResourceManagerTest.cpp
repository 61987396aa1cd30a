#include "game/world/ResourceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using List = std::vector<ResourceDespawed>;

class ResourceManagerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island");
        auto* island = eng::GameObject::Create("Root")->AddComponent<SceneIsland>();
        SceneIsland::instance = island;
        island->Region = "Island_1";
    }

    // The region's saved despawn record as the registry caches it.
    Veldrin::Save::SaveDespawnedResources& saved() { return *ParseObjects::instance().DespawnedResources(); }

    ResourceManager resources;
};

TEST_F(ResourceManagerTest, GetDespawedMergesTheSavedRecordByIdAndKeepsTheResult) {
    saved().despawnResource = {{5, 100}, {7, 0}, {5, 300}};
    resources.SetDespawed({{7, 50}, {3, 10}});

    // Live records first and winning on equal ids, then the saved ones not yet present.
    EXPECT_EQ(resources.GetDespawed(), (List{{7, 50}, {3, 10}, {5, 100}}));

    // The merged list is the live list now.
    saved().despawnResource.clear();
    EXPECT_EQ(resources.GetDespawed(), (List{{7, 50}, {3, 10}, {5, 100}}));
}

TEST_F(ResourceManagerTest, SetDespawedDropsResourceEightAlsoWhenTheMergeReadsTheSavedRecord) {
    saved().despawnResource = {{7999, 1}, {8000, 2}, {8500, 0}, {8999, 3}, {9000, 4}, {8, 5}};
    resources.SetDespawed(saved().despawnResource);
    EXPECT_EQ(resources.GetDespawed(), (List{{7999, 1}, {9000, 4}, {8, 5}}));
}

}  // namespace
