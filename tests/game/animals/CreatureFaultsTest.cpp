// Faults the playthroughs found in creatures that had each been tested alone.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/DistanceToAnimals.h"
#include "game/animals/NPCFlyAnimalController.h"
#include "game/animals/SpawnAnimalController.h"
#include "tests/game/animals/CreatureFixture.h"
#include "tests/game/world/IslandRootFixture.h"

namespace {

constexpr int kPterodactyl = 1005;

// The region's spawner with one flyer at its home point and a route above it; the player, who carries
// the culling, stands beside it.
class FlyerCullingTest : public test::IslandRootTest {
protected:
    void SetUp() override {
        IslandRootTest::SetUp();
        SpawnAnimalController* spawner =
            eng::GameObject::Create("Spawner")->AddComponent<SpawnAnimalController>();
        player = eng::GameObject::Create("Player");
        player->setTag("Player");
        player->AddComponent<DistanceToAnimals>();

        eng::GameObject* route = eng::GameObject::Create("Route");
        route->setTag("Path");
        route->transform()->setPosition({0, 25, 0});
        for (const eng::Vector3 w : {eng::Vector3{200, 25, 0}, eng::Vector3{200, 25, 200}}) {
            eng::GameObject* point = eng::GameObject::Create("Waypoint");
            point->transform()->SetParent(route->transform());
            point->transform()->setPosition(w);
        }

        model = eng::GameObject::Create("Pterodactyl");
        model->setTag("Animals");
        model->SetActive(false);
        model->AddComponent<eng::NavMeshAgent>();
        model->AddComponent<AnimalAnimator>();
        brain = model->AddComponent<NPCFlyAnimalController>();
        brain->FlySpeed = 10;
        flight = model->AddComponent<AnimalFlying>();
        flight->setEnabled(false);
        flight->RotationSpeed = 8;
        auto* animal = model->AddComponent<AnimalObject>();
        animal->typeId = kPterodactyl;
        animal->uniqueId = kPterodactyl * 10000 + 1;
        spawner->objects.emplace_back(animal);
        model->SetActive(true);
        frames(1);
        brain->SpawnPoint = {0, 0, 0};
    }

    eng::GameObject* player = nullptr;
    eng::GameObject* model = nullptr;
    NPCFlyAnimalController* brain = nullptr;
    AnimalFlying* flight = nullptr;
};

TEST_F(FlyerCullingTest, AFlyerThatLeavesThePlayersReachInTheAirFliesOn) {
    ASSERT_TRUE(model->activeSelf());
    flight->setEnabled(true);
    step(12);
    ASSERT_TRUE(flight->enabled());
    ASSERT_GT(flight->transform()->position().magnitude(), 60) << "it has flown out of the culling's reach";
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(flight->start) << "no second take-off";
    const eng::Vector3 before = flight->transform()->position();
    step(1);
    EXPECT_GT(eng::Vector3::distance(flight->transform()->position(), before), 5) << "it does not hang there";

    // Landed far away, it is a creature on the ground like any other and is switched off.
    flight->FinalyStop();
    step(0.1f);
    EXPECT_FALSE(model->activeSelf());
}

class BiteAgainTest : public creaturetest::CreatureTest {};

// A chaser that reaches the player while its agent still walks a path elsewhere: the agent's own turning
// must not undo the turn towards the player, or the creature stands in reach and never bites.
TEST_F(BiteAgainTest, ACreatureReachingThePlayerMidWalkTurnsToItAndBites) {
    auto* brain = creature<NPCAnimalController>(creaturetest::species(), {1.5f, 0, 19});
    frames(1);
    brain->SetTarget(player->transform());
    brain->MoveToPoint({1.5f, 0, -5});
    brain->FadeEnd();
    ASSERT_EQ(brain->state, AnimalController::AnimalState::WALKING);
    brain->actionTime = 0;
    bool bit = false;
    for (int frame = 0; frame < 90 && !bit; ++frame) {
        frames(1);
        bit = brain->state == AnimalController::AnimalState::ATTACK_TARGET;
    }
    EXPECT_TRUE(bit) << "state " << static_cast<int>(brain->state) << ", facing "
                     << brain->transform()->forward().x << " " << brain->transform()->forward().z;
}

// The bite is entered from any state when "State" turns to the attack's value, as the creature
// controllers do: a State left at that value after a bite would never start the next one.

TEST_F(BiteAgainTest, AfterEachBiteTheAnimatorLeavesItSoTheNextBiteEntersItAgain) {
    auto* brain = creature<NPCAnimalController>(creaturetest::species(), {0, 0, 18.5f});
    eng::GameObject* model = brain->gameObject();
    auto* anim = model->AddComponent<eng::Animator>();
    std::string error;
    anim->controller = eng::AnimatorController::parse(
        "Biter.controller.xml",
        "<controller><parameter name=\"State\" type=\"int\"/><parameter name=\"RandomMove\" type=\"float\"/>"
        "<parameter name=\"AttackType\" type=\"float\"/><layer name=\"Base\" default=\"Idle\">"
        "<state name=\"Idle\"/><state name=\"Attack\"/></layer></controller>",
        error);
    ASSERT_TRUE(anim->controller) << error;
    model->AddComponent<AnimalAnimator>();
    frames(1);
    const int attack = static_cast<int>(AnimalAnimator::AnimState::ATTACK);
    for (int bite = 0; bite < 2; ++bite) {
        SCOPED_TRACE(bite);
        brain->SetTarget(player->transform());
        ASSERT_TRUE(brain->SetAttack());
        EXPECT_EQ(anim->GetInteger("State"), attack);
        brain->OnAttackStart();
        brain->OnAttack();
        EXPECT_NE(anim->GetInteger("State"), attack) << "left in the bite";
        EXPECT_EQ(brain->state, AnimalController::AnimalState::ATTACK_TARGET)
            << "the brain stays on its target";
    }
}

}  // namespace
