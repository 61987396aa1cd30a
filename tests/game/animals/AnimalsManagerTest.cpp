/*
 * Checks the book-keeping of wounded and killed creatures: how damage becomes lost hit points,
 * what a kill gives back, and when a killed creature returns. Attack and AddItem are static and
 * work on the record they are given, while the other calls share the state of one manager. Remove
 * puts an id on the despawn list with its return time, and CheckSpawn takes the due ids off that
 * list and raises a spawn event for each. The fixture listens to the spawn and despawn events and
 * notes what it heard, and in what order.
 */
#include "game/animals/AnimalsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/economy/RouletteAwards.h"
#include "game/persistence/SaveController.h"
#include "tests/game/world/IslandRootFixture.h"

namespace {

using List = std::vector<ResourceDespawed>;

// Unique ids are built from the species id, as in 1007 x 10000 + 1 = 10070001. GetAnimal is given
// the species separately, so the tests can also use 1007 x 1000 = 1007000 as an id.
constexpr int kDodo = 1007;

class AnimalsManagerTest : public test::IslandRootTest {
public:
    void OnDespawn(EventAnimalDespawn& e) {
        // The list is queried during the event, because asking after Remove has returned could not
        // tell which of the two came first.
        despawnedWhenHeard.push_back(!animals.isNotDespawned(e.objectUniqueId));
    }
    void OnSpawn(EventAnimalSpawn& e) { spawned.push_back(e.objectUniqueId); }

    AnimalsManager animals;
    std::vector<bool> despawnedWhenHeard;
    std::vector<int> spawned;
};

TEST_F(AnimalsManagerTest, DamageIsTakenInWholeUnitsAndUnusableDamageDoesNothing) {
    struct Case {
        float damage;
        int hpLeft;  // of 100
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The fraction is cut off: 7.9 takes 7 and -0.5 takes 0. NaN, the infinities and values too
    // large for an int leave 100 untouched. Hit points are not clamped, so 150 leaves -50, which
    // counts as a kill.
    const Case cases[] = {{7.9f, 93},  {-0.5f, 100}, {std::nanf(""), 100}, {inf, 100},
                          {-inf, 100}, {1e20f, 100}, {-1e20f, 100},        {150, -50}};
    for (const Case& c : cases) {
        AttackAnimal animal;
        animal.hp = 100;
        EXPECT_EQ(AnimalsManager::Attack(&animal, c.damage, ""), c.hpLeft <= 0) << c.damage;
        EXPECT_EQ(animal.hp, c.hpLeft) << c.damage;
        EXPECT_TRUE(animal.additem.empty());
    }
    EXPECT_FALSE(AnimalsManager::Attack(nullptr, 1000, "Arrow"));
}

TEST_F(AnimalsManagerTest, ThreeArrowsKillTenHitPointsAndComeBackWithTheLoot) {
    AttackAnimal animal;
    animal.hp = 10;
    // 10 goes to 6, 2 and then -2, so only the third hit reports a kill. The hits that did not
    // kill still count towards the arrows, which come back as one entry of 3.
    EXPECT_FALSE(AnimalsManager::Attack(&animal, 4, "Arrow"));
    EXPECT_FALSE(AnimalsManager::Attack(&animal, 4, "Arrow"));
    EXPECT_TRUE(AnimalsManager::Attack(&animal, 4, "Arrow"));
    const RouletteAwards back = AnimalsManager::AddItem(animal);
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(back.items[0].name, "Arrow");
    EXPECT_EQ(back.items[0].amount, 3);
}

TEST_F(AnimalsManagerTest, AKilledCreatureReturnsAtTheFirstCheckAfterItsRespawnTime) {
    Events::instance().AddListener(this, &AnimalsManagerTest::OnSpawn);
    auto dodo = animals.GetAnimal(kDodo * 10000 + 1, kDodo);
    ASSERT_TRUE(dodo);
    const int respawn = dodo->template_->properties.respawn_time;
    animals.Remove(kDodo * 10000 + 1, 1000);
    // One unit before the return time nothing happens; the check below comes 4 units late and
    // still releases the creature, so no check has to hit the exact time.
    animals.CheckSpawn(1000 + respawn - 1);
    EXPECT_TRUE(spawned.empty());
    EXPECT_FALSE(animals.isNotDespawned(kDodo * 10000 + 1));
    animals.CheckSpawn(1000 + respawn + 4);
    EXPECT_EQ(spawned, std::vector<int>{kDodo * 10000 + 1});
    EXPECT_TRUE(animals.isNotDespawned(kDodo * 10000 + 1));
    EXPECT_EQ(animals.GetAnimal(kDodo * 10000 + 1, kDodo)->hp, dodo->template_->stats.max_hp);
    Events::instance().RemoveListener(this, &AnimalsManagerTest::OnSpawn);
}

// The list is walked from the back; a time of 0 is no "never" for creatures.
TEST_F(AnimalsManagerTest, ACheckReleasesEveryDueRecordTheLastQueuedFirst) {
    Events::instance().AddListener(this, &AnimalsManagerTest::OnSpawn);
    // From the back: 4 is due at exactly 500, 3 waits for 900, 2 with time 0 is long due, and 1 is
    // due, which gives 4, 2, 1.
    animals.SetDespawed({{1, 500}, {2, 0}, {3, 900}, {4, 500}});
    animals.CheckSpawn(500);
    EXPECT_EQ(spawned, (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(animals.GetDespawed(), (List{{3, 900}}));

    // A return queued again while the check runs waits for its own time.
    spawned.clear();
    animals.SetDespawed({{5, 100}, {6, 100}});
    struct Requeue {
        AnimalsManager* animals;
        // Works only if the id has left the list before the event is raised: QueueReturn ignores
        // an id that is still queued, and the new time 400 would be lost.
        void OnSpawn(EventAnimalSpawn& e) { animals->QueueReturn(e.objectUniqueId, 400); }
    } requeue{&animals};
    Events::instance().AddListener(&requeue, &Requeue::OnSpawn);
    animals.CheckSpawn(100);
    EXPECT_EQ(spawned, (std::vector<int>{6, 5}));
    EXPECT_EQ(animals.GetDespawed(), (List{{6, 400}, {5, 400}}));
    // The listener is a local object, so it has to be removed before it goes out of scope.
    Events::instance().RemoveListener(&requeue, &Requeue::OnSpawn);
    animals.QueueReturn(6, 999);  // already queued: kept as it was
    EXPECT_EQ(animals.GetDespawed(), (List{{6, 400}, {5, 400}}));
    Events::instance().RemoveListener(this, &AnimalsManagerTest::OnSpawn);
}

// Creature despawns are kept as given: no resource-style filter of id 8000 to 8999 and no merge with
// the saved resource list; a never-return time 0 stays too.
TEST_F(AnimalsManagerTest, TheDespawnListIsReplacedAsGiven) {
    EXPECT_TRUE(animals.GetDespawed().empty());
    // Id 42 appears twice with different times; both entries stay, in the given order.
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
    // The hit lands on the manager's own record, so the next GetAnimal sees one point less.
    AnimalsManager::Attack(wounded.get(), 1, "");
    EXPECT_EQ(animals.GetAnimal(kDodo * 1000, kDodo)->hp, full - 1);

    island->Region = "Cave_Island_1_Tree";
    EXPECT_EQ(animals.GetAnimal(kDodo * 1000, kDodo)->hp, full);

    // Wounded afresh, since the region change restored full health and the slot change needs a
    // wound to forget.
    AnimalsManager::Attack(animals.GetAnimal(kDodo * 1000, kDodo).get(), 1, "");
    // Picks whichever of slots 1 and 2 is not current, so the slot really changes.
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
