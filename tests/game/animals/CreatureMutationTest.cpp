// Behaviours the other creature tests leave loose: each case here fails on a one-line slip that they
// let through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/DistanceToAnimals.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/NPCFlyAnimalController.h"
#include "game/animals/NPCSound.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/core/MySound.h"
#include "game/core/WorldEvents.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/WorldEventRecords.h"
#include "tests/game/animals/CreatureFixture.h"
#include "tests/game/world/IslandRootFixture.h"

namespace {

using AnimalState = AnimalController::AnimalState;
using eng::Vector3;

class CreatureMutationTest : public creaturetest::CreatureTest {
protected:
    static float distanceXZ(Vector3 a, Vector3 b) { return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
};

// Every try is counted here: a home area far above the floor never snaps onto the mesh and a reach of
// 0.01 skips none of them. A home over the creature is itself within reach and asks for nothing, so both
// homes end at twenty tries and one fallback; a twenty-first try would still pass the looser 20 + 2 bound.
TEST_F(CreatureMutationTest, ARandomDestinationTakesExactlyTwentyTriesBeforeItsFallback) {
    auto s = creaturetest::species();
    s->properties.spawn_radius = 50;
    s->properties.stopping_distance = 0.01f;
    AnimalController* c = creature<AnimalController>(s);
    frames(1);
    c->SetTarget(player->transform());
    const struct {
        Vector3 home;
        Vector3 target;
        bool found;
    } cases[] = {{{0, 200, 0}, {0, 1, 5}, true},      // over the creature: falls back on the target
                 {{0, 200, 0}, {0, 200, 20}, false},  // ... which is off the mesh too
                 {{30, 200, 30}, {0, 1, 5}, false}};  // away from it: falls back on the home alone
    for (const auto& k : cases) {
        player->transform()->setPosition(k.target);
        const auto found = c->GetRandomDestination(k.home);
        EXPECT_EQ(found != nullptr, k.found) << k.home << " " << k.target;
        EXPECT_EQ(c->lastSampleCount, AnimalController::kRandomTries + 1) << k.home << " " << k.target;
    }
}

// A creature closing on another creature stops short by both reaches, squared and added.
TEST_F(CreatureMutationTest, TheReachToAnotherCreatureAddsBothReaches) {
    AnimalController* c = creature<AnimalController>(creaturetest::species());  // a reach of 2
    auto* prey = eng::GameObject::Create("Prey")->AddComponent<AnimalObject>();
    prey->template_ = creaturetest::species();
    prey->template_->properties.stopping_distance = 3;
    c->SetTarget(prey->transform());
    EXPECT_FLOAT_EQ(c->stoppingDistanceSqr(), 2 * 2 + 3 * 3);
    c->SetTarget(player->transform());  // no species of its own: only the creature's reach
    EXPECT_FLOAT_EQ(c->stoppingDistanceSqr(), 2 * 2);
}

// A chase ends short of its prey by the prey's reach; the prey lost, that walk still counts as walked.
TEST_F(CreatureMutationTest, AWalkThatEndsShortOfItsLostPreyStillEnds) {
    auto* c = creature<NPCAnimalController>(creaturetest::species());
    frames(1);
    auto* prey = eng::GameObject::Create("Prey")->AddComponent<AnimalObject>();
    prey->typeId = 1001;
    prey->template_ = creaturetest::species();
    prey->template_->properties.stopping_distance = 3;
    prey->transform()->setPosition({10, 0, 0});
    c->SetTarget(prey->transform());
    c->navAget()->speed = 6;
    c->MoveToPoint({10, 0, 0});
    c->FadeEnd();
    ASSERT_EQ(c->state, AnimalState::WALKING);
    c->SetTarget(nullptr);  // it got away
    c->actionTime = 0;
    // Once there it decides anew: it stands, or it takes a new path (which a walker takes at once).
    const Vector3 goal = c->navAget()->destination();
    auto decided = [&] {
        return c->state != AnimalState::WALKING ||
               Vector3::distance(c->navAget()->destination(), goal) > 0.01f;
    };
    for (int frame = 0; frame < 600 && !decided(); ++frame) {
        frames(1);
    }
    EXPECT_TRUE(decided()) << c->navAget()->remainingDistance();
}

// Once in flight, a fleeing creature runs its path out instead of drawing a new point every step.
TEST_F(CreatureMutationTest, AFleeingCreatureKeepsItsRunWhileMoreThanAUnitIsLeft) {
    NPCAnimalController* c = creature<NPCAnimalController>(creaturetest::species(NPCAIEnum::SHY));
    frames(1);
    player->transform()->setPosition({0, 1, 3});
    c->SetTarget(player->transform());
    for (int i = 0; i < 30 && c->state != AnimalState::WALKING; ++i) {
        frames(1);
    }
    ASSERT_EQ(c->state, AnimalState::WALKING);
    eng::NavMeshAgent* agent = c->navAget();
    ASSERT_GT(agent->remainingDistance(), 1.5f);
    const Vector3 goal = agent->destination();
    frames(3);
    EXPECT_TRUE(c->inDanger);
    EXPECT_EQ(c->state, AnimalState::WALKING);
    EXPECT_LT(Vector3::distance(agent->destination(), goal), 0.01f) << goal << " " << agent->destination();
}

// Tamed in the air, on a route it would go on flying: the switch lands it, not only the brain.
TEST_F(CreatureMutationTest, TamingAFlyerInTheAirEndsTheFlightAndGroundsIt) {
    eng::GameObject* route = eng::GameObject::Create("Route");
    route->setTag("Path");
    for (Vector3 w : {Vector3{0, 10, 0}, Vector3{20, 10, 0}}) {
        eng::GameObject* point = eng::GameObject::Create("Waypoint");
        point->transform()->SetParent(route->transform());
        point->transform()->setPosition(w);
    }
    auto s = creaturetest::species(NPCAIEnum::SHY);
    s->tame.can_fly = true;
    s->stats.fly_speed = 5;
    auto* brain = creature<NPCFlyAnimalController>(s);
    eng::GameObject* model = brain->gameObject();
    auto* flight = model->AddComponent<AnimalFlying>();
    flight->setEnabled(false);
    auto* manager = model->AddComponent<AnimalComponentManager>();
    frames(1);
    flight->setEnabled(true);
    frames(2);
    ASSERT_TRUE(flight->enabled());
    ASSERT_FALSE(brain->navAget()->enabled());

    manager->SetPet();
    EXPECT_FALSE(flight->enabled());
    EXPECT_TRUE(brain->navAget()->enabled());
    EXPECT_FALSE(brain->enabled());

    // Set wild again mid-air, the same: the wild brain thinks on the ground.
    flight->setEnabled(true);
    ASSERT_TRUE(flight->enabled());
    manager->SetNPC();
    EXPECT_FALSE(flight->enabled());
    EXPECT_TRUE(brain->enabled());
}

// Its own leg switches the agent off; a diver goes on thinking without it and follows the player.
TEST_F(CreatureMutationTest, ADiverFollowsTheSwimmingPlayerLegAfterLeg) {
    player->AddComponent<ThirdPersonCharacter>()->onWater = true;
    auto s = creaturetest::species(NPCAIEnum::AGGRESSIVE);
    s->tame.canUnderwater = true;
    auto* c = creature<NPCAnimalController>(s, {0, 0, -10});
    frames(1);
    player->transform()->setPosition({0, 0, -2});
    c->SetTarget(player->transform());
    c->actionTime = -1;
    frames(1);
    ASSERT_FALSE(c->navAget()->enabled());  // on its first leg
    player->transform()->setPosition({8, 0, -10});
    step(3);
    EXPECT_GT(c->transform()->position().x, 3) << c->transform()->position();
}

// A guard that can fly is no sentry: calm, it wanders and takes off like any flyer.
TEST_F(CreatureMutationTest, ACalmGuardThatCanFlyStillWanders) {
    auto s = creaturetest::species(NPCAIEnum::GUARD);
    s->tame.can_fly = true;
    auto* c = creature<NPCFlyAnimalController>(s, {-10, 0, -10});
    frames(1);
    const Vector3 start = c->transform()->position();
    float farthest = 0;
    for (int second = 0; second < 30; ++second) {
        step(1);
        farthest = std::max(farthest, distanceXZ(c->transform()->position(), start));
    }
    EXPECT_GT(farthest, 0.5f);
}

// The first blow of a fight is always voiced; only later ones are thinned out.
TEST_F(CreatureMutationTest, TheFirstHitOfEveryFightIsVoiced) {
    auto* c = creature<NPCAnimalController>(creaturetest::species(NPCAIEnum::SHY));
    eng::GameObject* model = c->gameObject();
    auto* animal = model->AddComponent<AnimalObject>();
    animal->typeId = 1001;
    animal->uniqueId = 1001 * 10000 + 1;
    eng::GameObject* voice = eng::GameObject::Create("Hurt");
    voice->SetActive(false);
    auto* source = voice->AddComponent<eng::AudioSource>();
    source->setPlayOnAwake(false);
    std::vector<std::int16_t> samples(400);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(6000 * std::sin(0.3 * static_cast<double>(i)));
    }
    source->setClip(eng::AudioClip::Create(std::move(samples), 1, 8000));
    auto* hurt = voice->AddComponent<MySound>();
    voice->SetActive(true);
    auto* sounds = model->AddComponent<NPCSound>();
    sounds->getDamage = eng::Ref<MySound>(hurt);
    auto* manager = model->AddComponent<AnimalComponentManager>();
    manager->snd = sounds;
    c->componentManager = manager;
    frames(1);
    for (int fight = 1; fight <= 10; ++fight) {
        Events::instance().Raise(EventPlayerDie());  // the fight is over: the next blow starts one
        Events::instance().Raise(EventAttackUniqueObject(animal));
        EXPECT_EQ(source->startCount(), fight);
    }
}

// Killed in the air, it comes back on the ground below where it fell, not hanging where it was hit.
TEST_F(CreatureMutationTest, AFlyerKilledInTheAirComesBackOnTheGroundBelow) {
    eng::GameObject* route = eng::GameObject::Create("Route");
    route->setTag("Path");
    route->transform()->setPosition({0, 10, 0});
    eng::GameObject::Create("Waypoint")->transform()->SetParent(route->transform());
    auto s = creaturetest::species();
    s->tame.can_fly = true;
    auto* brain = creature<NPCFlyAnimalController>(s);
    eng::GameObject* model = brain->gameObject();
    auto* flight = model->AddComponent<AnimalFlying>();
    flight->setEnabled(false);
    auto* animal = model->AddComponent<AnimalObject>();
    animal->typeId = 1005;  // the catalogue's flyer
    animal->uniqueId = 1005 * 10000 + 1;
    animal->animalController = brain;
    frames(1);
    flight->setEnabled(true);
    step(1);
    const Vector3 hit = model->transform()->position();
    ASSERT_GT(hit.y, 1);

    animal->DespawnObject();
    animal->SpawnObject();  // back at once, within its despawn delay
    const Vector3 back = model->transform()->position();
    EXPECT_NEAR(back.y, 0, 0.5f) << back;
    EXPECT_LT(distanceXZ(back, hit), 0.5f) << hit << " " << back;
}

// Shown while a building stands over its place, it stays hidden.
TEST_F(CreatureMutationTest, ACreatureShownUnderABuildingStaysHidden) {
    auto* brain = creature<NPCAnimalController>(creaturetest::species(NPCAIEnum::SHY), {5, 0, 5});
    auto* animal = brain->gameObject()->AddComponent<AnimalObject>();
    animal->typeId = 1007;
    animal->uniqueId = 1007 * 10000 + 1;
    animal->animalController = brain;
    eng::GameObject* wall = eng::GameObject::Create("Wall");
    wall->setTag("House");
    wall->transform()->setPosition({5, 1, 5});
    wall->AddComponent<eng::BoxCollider>();
    frames(1);
    animal->Hide();
    animal->Show();
    EXPECT_FALSE(animal->gameObject()->activeSelf());
}

class CreatureMutationCulling : public test::IslandRootTest {};

// A scene may wire a creature's brain by hand: with no species it still must not be switched back on.
TEST_F(CreatureMutationCulling, ACreatureOfNoSpeciesStaysGoneEvenWithItsBrainWired) {
    auto* spawner = eng::GameObject::Create("Spawner")->AddComponent<SpawnAnimalController>();
    eng::GameObject* player = eng::GameObject::Create("Player");
    player->setTag("Player");
    player->AddComponent<DistanceToAnimals>();
    eng::GameObject* o = eng::GameObject::Create("Creature");
    o->setTag("Animals");
    o->transform()->setPosition({5, 0, 0});
    auto* brain = o->AddComponent<NPCAnimalController>();
    auto* animal = o->AddComponent<AnimalObject>();
    animal->typeId = 4242;
    animal->uniqueId = 4242 * 10000 + 1;
    animal->animalController = brain;
    spawner->objects.emplace_back(animal);
    frames(1);
    ASSERT_FALSE(o->activeSelf());  // it left by itself
    step(0.1f);
    EXPECT_FALSE(o->activeSelf());
}

}  // namespace
