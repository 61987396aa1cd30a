#include "game/animals/SpawnAnimalController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/AnimalObject.h"
#include "game/core/Events.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr int kDodo = 1007;  // a species of the game's catalogue: despawn delay 10 s, respawn 300 s

// A region root with its creature spawner over two Dodos.
class SpawnAnimalControllerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        engine().scenes().CreateScene("Island_1");
        island = eng::GameObject::Create("Island_1")->AddComponent<SceneIsland>();
        island->Region = "Island_1";
        SceneIsland::instance = island;
        spawner = eng::GameObject::Create("Spawner")->AddComponent<SpawnAnimalController>();
        first = dodo(kDodo * 10000 + 1);
        second = dodo(kDodo * 10000 + 2);
        MyPlayer::instance().statistic->time = 1000;
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    AnimalObject* dodo(int uniqueId, int typeId = kDodo) {
        eng::GameObject* o = eng::GameObject::Create("Dodo_" + std::to_string(uniqueId));
        o->setTag("Animals");
        o->AddComponent<eng::CapsuleCollider>();
        auto* animal = o->AddComponent<AnimalObject>();
        animal->typeId = typeId;
        animal->uniqueId = uniqueId;
        spawner->objects.emplace_back(animal);
        return animal;
    }
    static bool collides(const AnimalObject* a) {
        return a->gameObject()->GetComponent<eng::CapsuleCollider>()->enabled();
    }

    SceneIsland* island = nullptr;
    SpawnAnimalController* spawner = nullptr;
    AnimalObject* first = nullptr;
    AnimalObject* second = nullptr;
};

TEST_F(SpawnAnimalControllerTest, AKilledCreatureCanNoLongerBeHitAndLeavesAfterItsDespawnDelay) {
    frames(1);
    EXPECT_EQ(island->spawnAnimalController.get(), spawner);
    MyPlayer& player = MyPlayer::instance();
    for (int blow = 0; blow < 10 && player.animals.isNotDespawned(first->uniqueId); ++blow) {
        player.AttackAnimals(first, 20, "", "");
    }
    ASSERT_FALSE(player.animals.isNotDespawned(first->uniqueId));
    EXPECT_FALSE(collides(first));
    step(9.5f);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    step(1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_TRUE(collides(second));
    EXPECT_TRUE(spawner->isDespawned(first->uniqueId));
    EXPECT_FALSE(spawner->isDespawned(second->uniqueId));
}

TEST_F(SpawnAnimalControllerTest, ALoadHidesTheKilledAndCreaturesComeBackOnTheirSpawnEvent) {
    frames(1);
    MyPlayer::instance().animals.SetDespawed({{second->uniqueId, 1300}, {kDodo * 10000 + 99, 1300}});
    spawner->Load();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(second->thisState, UniqueObject::ResourceState::RESPAWN);

    EventAnimalSpawn back(second->uniqueId);
    Events::instance().Raise(back);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(second->thisState, UniqueObject::ResourceState::ACTIVE);
    EXPECT_TRUE(collides(second));
}

TEST_F(SpawnAnimalControllerTest, ACreatureOfNoKnownSpeciesIsReportedAndLeaves) {
    AnimalObject* stray = dodo(4242, 4242);
    frames(1);
    EXPECT_TRUE(log.contains("4242 Dodo_4242"));
    EXPECT_FALSE(stray->gameObject()->activeSelf());
    EXPECT_TRUE(first->gameObject()->activeSelf());
}

}  // namespace
