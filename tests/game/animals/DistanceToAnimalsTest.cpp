/*
 * Checks that creatures more than 50 units from the player are switched off and come back on when
 * the player nears. The fixture builds an island root with a spawner and a tagged player that
 * carries the culling; a test then puts creatures in the spawner's list, moves the player and
 * steps time so that the culling runs. Results are read from each creature's active flag. Dead,
 * hidden and unknown creatures must not be woken by nearness, and the last test repeats the switch
 * on a loaded island with its own player character.
 */
#include "game/animals/DistanceToAnimals.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/core/Events.h"
#include "game/player/MyPlayer.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/game/world/IslandRootFixture.h"

namespace {

constexpr int kDodo = 1007;

// The player at the origin with the culling, and the region's spawner.
class DistanceToAnimalsTest : public test::IslandRootTest {
protected:
    void SetUp() override {
        IslandRootTest::SetUp();
        spawner = eng::GameObject::Create("Spawner")->AddComponent<SpawnAnimalController>();
        player = eng::GameObject::Create("Player");
        player->setTag("Player");
        cull = player->AddComponent<DistanceToAnimals>();
    }

    // Puts a creature on the x axis and enters it in the spawner's list by hand, as nothing is
    // spawned here. The id is built from type and running count, so the first dodo gets 1007 *
    // 10000 + 1 = 10070001 and no two creatures in a test share one.
    AnimalObject* creature(float x, int typeId = kDodo) {
        eng::GameObject* o = eng::GameObject::Create("Creature_" + std::to_string(++count));
        o->setTag("Animals");
        o->transform()->setPosition({x, 0, 0});
        o->AddComponent<NPCAnimalController>();
        auto* animal = o->AddComponent<AnimalObject>();
        animal->typeId = typeId;
        animal->uniqueId = typeId * 10000 + count;
        spawner->objects.emplace_back(animal);
        return animal;
    }
    static bool on(const AnimalObject* a) { return a->gameObject()->activeSelf(); }

    SpawnAnimalController* spawner = nullptr;
    eng::GameObject* player = nullptr;
    DistanceToAnimals* cull = nullptr;
    int count = 0;
};

// The limit itself still counts as near: 50 stays on, 50.01 goes off. With the player at x 10 the
// far one is 40.01 away and returns.
TEST_F(DistanceToAnimalsTest, CreaturesBeyondTheDistanceStopAndComeBackWhenThePlayerNears) {
    AnimalObject* atEdge = creature(50);
    AnimalObject* beyond = creature(50.01f);
    step(0.1f);
    EXPECT_TRUE(on(atEdge));
    EXPECT_FALSE(on(beyond));

    player->transform()->setPosition({10, 0, 0});
    step(0.1f);
    EXPECT_TRUE(on(beyond));
    EXPECT_TRUE(on(atEdge));
}

TEST_F(DistanceToAnimalsTest, TheDeadTheHiddenAndTheUnknownAreLeftAsTheyAre) {
    AnimalObject* dead = creature(60);
    AnimalObject* hidden = creature(10);
    AnimalObject* unknown = creature(10, 4242);
    // The first frame starts the components: the dodos enter the player's animal records, and type
    // 4242, which has no species, switches itself off.
    frames(1);
    ASSERT_FALSE(on(unknown));  // it left by itself
    ASSERT_TRUE(MyPlayer::instance().animals.GetAnimal(dead->uniqueId, kDodo));
    // At x 55 the doomed creature is 5 units away, so it is still on when its record is removed.
    player->transform()->setPosition({55, 0, 0});
    step(0.1f);
    MyPlayer::instance().animals.Remove(dead->uniqueId, 0);
    ASSERT_TRUE(on(dead));
    // The despawn record must be in place before Load, which hides the creature because of it.
    MyPlayer::instance().animals.SetDespawed({{hidden->uniqueId, 99999}});
    spawner->Load();
    ASSERT_FALSE(on(hidden));

    // The dead one is switched off out of range, and not on again by coming near.
    player->transform()->setPosition({0, 0, 0});
    step(0.1f);
    EXPECT_FALSE(on(dead));
    player->transform()->setPosition({55, 0, 0});
    step(0.1f);
    EXPECT_FALSE(on(dead));
    player->transform()->setPosition({10, 0, 0});
    step(0.1f);
    EXPECT_FALSE(on(hidden)) << "hidden at the load: it waits for its return";
    EXPECT_FALSE(on(unknown)) << "no species: it stays gone";
}

// The shipped island: the player character carries the culling.
class DistanceToAnimalsIsland : public test::HeadlessTest {};

TEST_F(DistanceToAnimalsIsland, ThePlayerCharacterSwitchesTheIslandsFarCreaturesOff) {
    ASSERT_TRUE(loadScene("Island_1"));
    frames(2);
    UserControlPerson* control = UserControlPerson::instance();
    ASSERT_NE(control, nullptr);
    EXPECT_NE(control->gameObject()->GetComponent<DistanceToAnimals>(), nullptr);
    const SpawnAnimalController* spawner =
        SceneIsland::instance ? SceneIsland::instance->spawnAnimalController.get() : nullptr;
    ASSERT_NE(spawner, nullptr);
    ASSERT_FALSE(spawner->objects.empty());
    UniqueObject* animal = spawner->objects.front().get();
    ASSERT_NE(animal, nullptr);
    // Home is taken once, so both player positions are measured from the same spot even if the
    // creature walks. 400 and 5 lie far enough from the limit of 50 for a few steps not to matter.
    const eng::Vector3 home = animal->transform()->position();

    control->SetPosition(home + eng::Vector3(0, 0, 400), eng::Quaternion::identity());
    step(0.2f);
    EXPECT_FALSE(animal->gameObject()->activeSelf());
    control->SetPosition(home + eng::Vector3(5, 0, 0), eng::Quaternion::identity());
    step(0.2f);
    EXPECT_TRUE(animal->gameObject()->activeSelf());
}

}  // namespace
