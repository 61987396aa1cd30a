/*
 * Drives the creature spawner through whole death and return cycles and checks the body, its
 * collider, its state and its brain at each stage. Deaths come from blows, from removing the
 * creature's record, or from raising the despawn event directly; returns come from a spawn event
 * or from a spawn check. Two clocks matter: stepping the engine runs out the despawn delay that
 * hides a body, while the play clock in the player's statistic, set by hand here, decides when a
 * creature is due back. Objects are built first and a frame is run before events, loads or kills,
 * so that spawner, creatures and brains are connected.
 */
#include "game/animals/SpawnAnimalController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/NPCFlyAnimalController.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Events.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Counts what the creature object asks of its brain.
class ProbeBrain : public AnimalController {
    ENGINE_COMPONENT(ProbeBrain)
public:
    static void reflect(eng::Reflector&) {}
    // The base call stores the species, so tests can read template_ as on an ordinary brain; the
    // counter shows how often it was handed over.
    void SetTemplate(std::shared_ptr<NPCTemplate> species) override {
        AnimalController::SetTemplate(std::move(species));
        ++templates;
    }
    void OnEnable() override {
        AnimalController::OnEnable();
        // Cleared after the base hook has run, so a brain marked dead at the despawn reads as
        // alive once it is enabled again.
        isDie = false;
        ++enables;
    }
    int templates = 0;
    int enables = 0;
};
ENGINE_REGISTER_COMPONENT(ProbeBrain, AnimalController)

constexpr int kDodo = 1007;  // a species of the game's catalogue: despawn delay 10 s, respawn 300 s

// A region root with its creature spawner over two Dodos.
class SpawnAnimalControllerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Reset here and again in TearDown, so the event state shared by all tests does not carry
        // over from one to the next.
        Events::ResetForTests();
        engine().scenes().CreateScene("Island_1");
        island = eng::GameObject::Create("Island_1")->AddComponent<SceneIsland>();
        island->Region = "Island_1";
        SceneIsland::instance = island;
        spawner = eng::GameObject::Create("Spawner")->AddComponent<SpawnAnimalController>();
        // A unique id is the species number times 10000 plus an ordinal, here 10070001 and
        // 10070002. Ordinals 77 and 99, used further down, therefore belong to no object.
        first = dodo(kDodo * 10000 + 1);
        second = dodo(kDodo * 10000 + 2);
        // The play clock starts at 1000, so a Dodo killed now is due back at 1000 + 300 = 1300.
        MyPlayer::instance().statistic->time = 1000;
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Builds a minimal creature, a tagged capsule without a brain, and lists it with the spawner,
    // which must exist already. Tests add a brain where they need one; with another typeId the
    // same helper makes other species, though the object is still named Dodo_.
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
    // The count only bounds the loop if the blows never kill; the assertion after it makes sure
    // that the death really happened.
    for (int blow = 0; blow < 10 && player.animals.isNotDespawned(first->uniqueId); ++blow) {
        player.AttackAnimals(first, 20, "", "");
    }
    ASSERT_FALSE(player.animals.isNotDespawned(first->uniqueId));
    EXPECT_FALSE(collides(first));
    // 9.5 s and then 10.5 s after the kill bracket the 10 s delay: the body is still there at the
    // first and gone at the second.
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
    // The second entry names a creature that has no object, so the load also has to cope with a
    // record it cannot match.
    MyPlayer::instance().animals.SetDespawed({{second->uniqueId, 1300}, {kDodo * 10000 + 99, 1300}});
    spawner->Load();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(second->thisState, UniqueObject::ResourceState::RESPAWN);

    // The play clock still stands at 1000, short of 1300, so it is the event alone that brings the
    // creature back.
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

TEST_F(SpawnAnimalControllerTest, TheBrainOnTheModelGetsTheSpecies) {
    auto* brain = first->gameObject()->AddComponent<ProbeBrain>();
    frames(1);
    EXPECT_EQ(first->animalController.get(), brain);
    ASSERT_NE(brain->template_, nullptr);
    // Compares the pointers: brain and creature share one species object, not two equal copies.
    EXPECT_EQ(brain->template_, first->template_);
    EXPECT_EQ(brain->template_->npc_id, kDodo);
    EXPECT_EQ(brain->templates, 1);
}

// The periodic check releases the creature once the play clock passes its return time.
TEST_F(SpawnAnimalControllerTest, AKilledCreatureComesBackAtTheCheckAfterItsRespawnTime) {
    auto* brain = first->gameObject()->AddComponent<ProbeBrain>();
    frames(1);
    MyPlayer& player = MyPlayer::instance();
    ASSERT_TRUE(player.animals.GetAnimal(first->uniqueId, kDodo));
    // The time passed in is the time of death, from which the return time of 1300 is reckoned.
    player.animals.Remove(first->uniqueId, player.statistic->time);
    EXPECT_TRUE(brain->isDie);
    step(10.5f);
    ASSERT_FALSE(first->gameObject()->activeSelf());
    // 1299, one short of the return time: a check during the next five seconds must leave the
    // creature hidden.
    player.statistic->time = 1000 + first->template_->properties.respawn_time - 1;
    step(5);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    player.statistic->time += 1;
    step(5);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(collides(first));
    EXPECT_FALSE(brain->isDie);
    EXPECT_EQ(brain->state, AnimalController::AnimalState::IDLE);
    EXPECT_TRUE(player.animals.isNotDespawned(first->uniqueId));
}

TEST_F(SpawnAnimalControllerTest, AReturnWithinTheDespawnDelayStaysAndRevivesTheBrain) {
    auto* brain = first->gameObject()->AddComponent<ProbeBrain>();
    frames(1);
    // Taken after the first frame, because the brain has already been enabled by then; only the
    // increase counts.
    const int enables = brain->enables;
    Events::instance().Raise(EventAnimalDespawn(first->uniqueId));
    ASSERT_TRUE(brain->isDie);
    step(2);
    Events::instance().Raise(EventAnimalSpawn(first->uniqueId));
    // Runs well past the 10 s delay that began with the despawn. The early return must have
    // cancelled the pending hide, or the body would vanish now.
    step(20);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(collides(first));
    EXPECT_FALSE(brain->isDie);
    EXPECT_EQ(brain->enables, enables + 1);  // its enable hook ran again
}

// A swimmer sinks as it dies; it comes back at the place of its death.
TEST_F(SpawnAnimalControllerTest, ACreatureComesBackWhereItDiedNotWhereItSank) {
    first->transform()->setPosition({3, 1, 4});
    frames(1);
    Events::instance().Raise(EventAnimalDespawn(first->uniqueId));
    // Stands in for the sinking: 50 units down after the despawn event. The place of death must
    // thus be taken at the event, not when the body is hidden.
    first->transform()->setPosition({3, -49, 4});
    step(11);
    ASSERT_FALSE(first->gameObject()->activeSelf());
    Events::instance().Raise(EventAnimalSpawn(first->uniqueId));
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->position(), eng::Vector3(3, 1, 4));

    // Hidden at a load it never died here: it stays where the scene put it.
    second->transform()->setPosition({8, 2, 8});
    // Only the record says that it is dead; no despawn event was raised, so there is no place of
    // death to go back to.
    MyPlayer::instance().animals.SetDespawed({{second->uniqueId, 0}});
    spawner->Load();
    Events::instance().Raise(EventAnimalSpawn(second->uniqueId));
    EXPECT_EQ(second->transform()->position(), eng::Vector3(8, 2, 8));
}

TEST_F(SpawnAnimalControllerTest, AReturnUnderABuildingHidesAndWaitsAnotherRespawnTime) {
    eng::GameObject* wall = eng::GameObject::Create("Wall");
    wall->setTag("House");
    // One unit above the creature's position, so the box stands in the way of its return.
    wall->transform()->setPosition(first->transform()->position() + eng::Vector3(0, 1, 0));
    wall->AddComponent<eng::BoxCollider>();
    frames(1);
    MyPlayer& player = MyPlayer::instance();
    ASSERT_TRUE(player.animals.GetAnimal(first->uniqueId, kDodo));
    player.animals.Remove(first->uniqueId, player.statistic->time);
    step(11);
    // Past the due time of 1300, so the check does try to bring the creature back and is stopped
    // only by the wall.
    player.statistic->time = 2000;
    player.animals.CheckSpawn(player.statistic->time);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->thisState, UniqueObject::ResourceState::RESPAWN);
    // The new wait counts from the failed check, 2000 + 300 = 2300, and not from the old due time,
    // which would give 1600.
    EXPECT_EQ(
        player.animals.GetDespawed(),
        (std::vector<ResourceDespawed>{{first->uniqueId, 2000 + first->template_->properties.respawn_time}}));

    // Once the building is gone it returns at its new time.
    wall->SetActive(false);
    frames(1);
    // Exactly 2300: reaching the due time is enough, it need not be exceeded.
    player.statistic->time = 2000 + first->template_->properties.respawn_time;
    player.animals.CheckSpawn(player.statistic->time);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(player.animals.GetDespawed().empty());
}

TEST_F(SpawnAnimalControllerTest, AFlyerKilledInTheAirStopsFlyingAndComesBackOnItsBrain) {
    constexpr int kPterodactyl = 1005;
    // A route with one waypoint, set up before the first frame so that the flyer is already in the
    // air after it.
    eng::GameObject* route = eng::GameObject::Create("Route");
    route->setTag("Path");
    route->transform()->setPosition({0, 20, 0});
    eng::GameObject::Create("Waypoint")->transform()->SetParent(route->transform());
    AnimalObject* flyer = dodo(kPterodactyl * 10000 + 1, kPterodactyl);
    auto* brain = flyer->gameObject()->AddComponent<NPCFlyAnimalController>();
    auto* flight = flyer->gameObject()->AddComponent<AnimalFlying>();
    frames(1);
    // Flight and brain take turns: while the creature flies its brain is disabled, and after its
    // return the two are the other way round.
    ASSERT_TRUE(flight->flying);
    ASSERT_FALSE(brain->enabled());

    Events::instance().Raise(EventAnimalDespawn(flyer->uniqueId));
    EXPECT_FALSE(flight->enabled());
    EXPECT_FALSE(flight->flying);
    EXPECT_TRUE(brain->isDie);
    step(flyer->template_->properties.despawn_delay + 1.0f);
    ASSERT_FALSE(flyer->gameObject()->activeSelf());

    Events::instance().Raise(EventAnimalSpawn(flyer->uniqueId));
    EXPECT_TRUE(flyer->gameObject()->activeSelf());
    EXPECT_TRUE(brain->enabled()) << "back on the ground, thinking";
    EXPECT_FALSE(flight->enabled()) << "no take-off on return";
}

TEST_F(SpawnAnimalControllerTest, EventsForAnUnknownCreatureChangeNothing) {
    frames(1);
    // Neither event may fall back on some other creature in the list.
    Events::instance().Raise(EventAnimalDespawn(kDodo * 10000 + 77));
    Events::instance().Raise(EventAnimalSpawn(kDodo * 10000 + 77));
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(collides(first));
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

// The shipped island, whose creatures carry their brains, agents and animators.
class SpawnAnimalsOnTheIsland : public test::HeadlessTest {};

TEST_F(SpawnAnimalsOnTheIsland, AKilledCreatureLeavesAndComesBackAliveWhereItDied) {
    ASSERT_TRUE(loadScene("Island_1"));
    frames(2);
    SpawnAnimalController* spawner =
        SceneIsland::instance ? SceneIsland::instance->spawnAnimalController.get() : nullptr;
    ASSERT_NE(spawner, nullptr);
    AnimalObject* dodo = nullptr;
    // The list holds objects by a base type, so the cast filters out whatever is not a creature
    // before the species is compared.
    for (const auto& listed : spawner->objects) {
        if (auto* animal = dynamic_cast<AnimalObject*>(listed.get()); animal && animal->typeId == kDodo) {
            dodo = animal;
            break;
        }
    }
    ASSERT_NE(dodo, nullptr);
    UserControlPerson* control = UserControlPerson::instance();
    ASSERT_NE(control, nullptr);
    control->SetPosition(dodo->transform()->position() + eng::Vector3(4, 0, 0), eng::Quaternion::identity());
    step(0.5f);
    ASSERT_TRUE(dodo->gameObject()->activeSelf());
    AnimalController* brain = dodo->animalController.get();
    ASSERT_NE(brain, nullptr);
    ASSERT_EQ(brain->template_, dodo->template_);

    MyPlayer& player = MyPlayer::instance();
    const std::int64_t killedAt = player.statistic->time;
    for (int blow = 0; blow < 100 && player.animals.isNotDespawned(dodo->uniqueId); ++blow) {
        player.AttackAnimals(dodo, 20, "", "");
    }
    ASSERT_FALSE(player.animals.isNotDespawned(dodo->uniqueId));
    EXPECT_TRUE(brain->isDie);
    const eng::Vector3 diedAt = dodo->transform()->position();
    step(dodo->template_->properties.despawn_delay + 1.0f);
    ASSERT_FALSE(dodo->gameObject()->activeSelf());

    // The clock is set rather than waited for, and the spawner's check is then called directly
    // instead of leaving it to the periodic one.
    player.statistic->time = killedAt + dodo->template_->properties.respawn_time;
    spawner->CheckSpawn();
    EXPECT_TRUE(dodo->gameObject()->activeSelf());
    EXPECT_EQ(dodo->thisState, UniqueObject::ResourceState::ACTIVE);
    EXPECT_FALSE(brain->isDie);
    // Allows half a unit, where the hand-built scene expects the exact place.
    EXPECT_LT((dodo->transform()->position() - diedAt).magnitude(), 0.5f);
    // The record is renewed along with the body: the blows took its health, and it returns with
    // the full amount.
    EXPECT_EQ(player.animals.GetAnimal(dodo->uniqueId, kDodo)->hp, dodo->template_->stats.max_hp);
}

}  // namespace
