#include "game/animals/AnimalsManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/persistence/SaveController.h"
#include "tests/game/world/IslandRootFixture.h"

namespace {

using List = std::vector<ResourceDespawed>;

constexpr int kDodo = 1007;

class AnimalsManagerTest : public test::IslandRootTest {
public:
    void OnDespawn(EventAnimalDespawn& e) {
        despawnedWhenHeard.push_back(!animals.isNotDespawned(e.objectUniqueId));
    }

    AnimalsManager animals;
    std::vector<bool> despawnedWhenHeard;
};

// Creature despawns are kept as given: no resource-style filter of id 8000 to 8999 and no merge with
// the saved resource list; a never-return time 0 stays too.
TEST_F(AnimalsManagerTest, TheDespawnListIsReplacedAsGiven) {
    EXPECT_TRUE(animals.GetDespawed().empty());
    const List killed{{8001, 1300}, {42, 0}, {42, 5}};
    animals.SetDespawed(killed);
    EXPECT_EQ(animals.GetDespawed(), killed);
    animals.SetDespawed({});
    EXPECT_TRUE(animals.GetDespawed().empty());
}

TEST_F(AnimalsManagerTest, AWoundIsForgottenInAnotherRegionOrSlot) {
    auto wounded = animals.GetAnimal(kDodo * 1000, kDodo);
    ASSERT_TRUE(wounded);
    const int full = wounded->hp;
    AnimalsManager::Attack(wounded.get(), 1, "");
    EXPECT_EQ(animals.GetAnimal(kDodo * 1000, kDodo)->hp, full - 1);

    island->Region = "Cave_Island_1_Tree";
    EXPECT_EQ(animals.GetAnimal(kDodo * 1000, kDodo)->hp, full);

    AnimalsManager::Attack(animals.GetAnimal(kDodo * 1000, kDodo).get(), 1, "");
    SaveController::SetCurrentSlot(SaveController::CurrentSlot() == 2 ? 1 : 2);
    EXPECT_EQ(animals.GetAnimal(kDodo * 1000, kDodo)->hp, full);
}

// A listener of the despawn may save the game: the creature must already be on the despawn list.
TEST_F(AnimalsManagerTest, AKillIsRecordedBeforeItsDespawnIsAnnounced) {
    Events::instance().AddListener(this, &AnimalsManagerTest::OnDespawn);
    ASSERT_TRUE(animals.GetAnimal(kDodo * 1000, kDodo));
    animals.Remove(kDodo * 1000, 100);
    EXPECT_EQ(despawnedWhenHeard, std::vector<bool>{true});
    EXPECT_EQ(animals.GetAnimal(kDodo * 1000, kDodo), nullptr);
    Events::instance().RemoveListener(this, &AnimalsManagerTest::OnDespawn);
}

}  // namespace
