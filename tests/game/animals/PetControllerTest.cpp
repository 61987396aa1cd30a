// The pet's body and brain on the shipped island: the tame manager's body, the distance rule, the
// commands and battle state, and the bite.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PetController.h"
#include "game/animals/TameManager.h"
#include "game/core/Events.h"
#include "game/core/MyUtils.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/support/IslandFixture.h"

namespace {

// The result is squared, so limits must be squared too: 20 units compare as 400, and the 100 used
// in the tests below means 10 units.
float distanceXZ(const eng::Transform* a, const eng::Transform* b) {
    return MSystem::Utility::MyUtils::getDistanceXZ(*a, *b);
}

// The shipped island with its pool, navigation mesh, creatures and player.
class PetOnTheIsland : public test::IslandTest {
protected:
    // The pointers are borrowed from the scene that the base set-up loads, so that must run first.
    // Each is asserted, because the tests use them without further checks.
    void SetUp() override {
        IslandTest::SetUp();
        ASSERT_NE(SceneIsland::instance, nullptr);
        tame = SceneIsland::instance->tameManager.get();
        ASSERT_NE(tame, nullptr);
        ASSERT_NE(UserControlPerson::instance(), nullptr);
        player = SceneIsland::instance->player.get();
        ASSERT_NE(player, nullptr);
    }

    // The player where the land is, at rest.
    void putPlayer(eng::Vector3 at) {
        // The short run after the move lets the character settle before a pet is placed near it.
        UserControlPerson::instance()->SetPosition(at, eng::Quaternion::identity());
        step(0.3f);
    }

    // A point of the walkable ground near `near`.
    static eng::Vector3 ground(eng::Vector3 near) {
        // The area index becomes one bit of the mask, so other area types are not considered. A
        // miss within 10 units fails the test but still returns the point asked for, so the caller
        // can go on.
        const auto hit =
            eng::NavMesh::SamplePosition(near, 10, 1 << eng::NavMesh::GetAreaFromName("Walkable"));
        EXPECT_TRUE(hit) << "no ground near " << near.x << "," << near.z;
        return hit ? hit->position : near;
    }

    // The pet as a call makes it: the active pet's record, then the announcement.
    PetController* call(const std::string& name, eng::Vector3 at,
                        PlayerPetType command = PlayerPetType::GUARD) {
        PlayerPet& pet = MyPlayer::instance().pet;
        pet.template_ = speciesNamed(name);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The next line therefore copes with a missing species by using id 0, which means
        // no active pet.
        EXPECT_TRUE(pet.template_) << name;
        pet.id = pet.template_ ? pet.template_->npc_id : 0;
        pet.HP = pet.MAX_HP();
        pet.type = command;
        pet.position = at;
        pet.rotation = eng::Quaternion::identity();
        // Comes after the record is filled, because the tame manager builds the body from the
        // record when it hears this.
        WorldEvents::TameNewPet();
        frames(2);
        // Borrowed from the current body. The next call destroys that body, so callers must take
        // the newly returned pointer and drop the old one.
        return tame->petController.get();
    }

    TameManager* tame = nullptr;
    eng::GameObject* player = nullptr;
    // The common centre of the tests. Pets and quarries are placed as offsets from it and then
    // moved onto the ground by ground().
    eng::Vector3 home{0, 40, 0};
};

TEST_F(PetOnTheIsland, ACallShowsTheSpeciesOnItsPetBrainAndASecondCallReplacesTheBody) {
    putPlayer(home);
    PetController* first = call("Raptor", ground(home + eng::Vector3(4, 0, 0)));
    ASSERT_NE(first, nullptr);
    eng::GameObject* body = tame->Pet.get();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->activeInHierarchy());
    EXPECT_EQ(body->tag(), "PlayerPet");
    EXPECT_EQ(body->transform()->parent(), tame->transform());
    EXPECT_EQ(first->template_, speciesNamed("Raptor")) << "the species went to the pet brain";
    EXPECT_EQ(first->player.get(), player);
    EXPECT_TRUE(first->componentManager->sedloObj->activeSelf()) << "the saddle shows";

    // A Ref turns false once its object is destroyed, which the raw pointer could not show.
    const eng::Ref<eng::GameObject> old(body);
    PetController* second = call("Dodo", ground(home + eng::Vector3(-4, 0, 0)));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(old) << "the old body is gone before the new one shows";
    EXPECT_EQ(tame->Pet->name(), "Dodo");

    // Announcing a record with id 0 is how the body is cleared. No frame passes before the check,
    // so the manager must drop it during the announcement.
    MyPlayer::instance().pet.id = 0;
    WorldEvents::TameNewPet();
    EXPECT_FALSE(tame->Pet) << "no active pet, no body";
}

TEST_F(PetOnTheIsland, ASpeciesWithoutAPetModelIsLoggedAndGetsNoBody) {
    putPlayer(home);
    // A copy, so that the new name does not reach the shared Dodo definition. All but the name
    // stays valid, which leaves the missing model as the sole reason for getting no body.
    auto ghost = std::make_shared<NPCTemplate>(*speciesNamed("Dodo"));
    ghost->name = "Unmodelled";
    PlayerPet& pet = MyPlayer::instance().pet;
    pet.template_ = ghost;
    pet.id = ghost->npc_id;
    // Must exist before the announcement, as the message is logged during it.
    eng::Log::Capture log;
    WorldEvents::TameNewPet();
    EXPECT_FALSE(tame->Pet);
    EXPECT_FALSE(tame->petController);
    EXPECT_TRUE(log.contains("Unmodelled")) << "the missing model is named";
}

TEST_F(PetOnTheIsland, APetWithoutAPlayerStandsStill) {
    putPlayer(home);
    PetController* pet = call("Raptor", ground(home + eng::Vector3(6, 0, 0)), PlayerPetType::INDIFFERENT);
    ASSERT_NE(pet, nullptr);
    pet->player = nullptr;
    // Forced to WALKING so that the IDLE expected below has to come from the brain and cannot be
    // left over from the start.
    pet->state = AnimalController::AnimalState::WALKING;
    const eng::Vector3 at = pet->transform()->position();
    step(1);
    EXPECT_EQ(pet->state, AnimalController::AnimalState::IDLE);
    EXPECT_LT((pet->transform()->position() - at).magnitude(), 0.5f) << "nobody steers it";
}

// Squared horizontal distance 400 is the edge: at it the pet warps back, just inside it stays.
TEST_F(PetOnTheIsland, AtExactlyTwentyUnitsALandPetWarpsBesideThePlayer) {
    putPlayer(home);
    // Squared, 19.9 gives 396.01, just under the edge of 400, while 20 gives exactly 400 and must
    // already warp.
    for (const float d : {19.9f, 20.0f}) {
        SCOPED_TRACE(d);
        PetController* pet = call("Raptor", ground(home + eng::Vector3(0, 0, -8)));
        ASSERT_NE(pet, nullptr);
        const eng::Vector3 at = pet->transform()->position();
        // The player stands exactly d away, across the ground, on land.
        UserControlPerson::instance()->SetPosition({at.x + d, player->transform()->position().y, at.z},
                                                   eng::Quaternion::identity());
        ThirdPersonCharacter* motor = player->GetComponent<ThirdPersonCharacter>();
        ASSERT_NE(motor, nullptr);
        // On land a walker can follow, so the distance alone decides and the pet is not dismissed.
        motor->onWater = motor->inWater = false;
        // Set by hand so that the end of the battle can be seen when the pet warps, and its
        // continuing when it does not.
        pet->inBattle = true;
        // One direct tick, so neither the pet nor the player moves between the placing and the
        // decision.
        pet->FixedUpdate();
        const bool warped = distanceXZ(pet->transform(), player->transform()) < 100;
        EXPECT_EQ(warped, d >= 20.0f);
        EXPECT_EQ(pet->inBattle, d < 20.0f) << "a warp ends the battle";
        EXPECT_NE(MyPlayer::instance().pet.id, 0);
    }
}

struct MediumCase {
    const char* what;
    bool swims, dives, bottom;
    bool playerInWater;
    bool warped;  // else dismissed
};

// The player is put 30 units away, 900 squared and well past 400, so the medium alone decides. On
// land a pet that swims or dives is dismissed. With the player at the surface a swimmer or bottom
// walker warps and a plain walker is dismissed.
TEST_F(PetOnTheIsland, BeyondTwentyUnitsThePetWarpsWhereItCanFollowAndIsDismissedWhereItCannot) {
    const MediumCase cases[] = {
        {"walker, player on land", false, false, false, false, true},
        {"walker, player swimming", false, false, false, true, false},
        {"bottom walker, player swimming", false, false, true, true, true},
        {"swimmer, player on land", true, false, false, false, false},
        {"swimmer, player swimming", true, false, false, true, true},
        {"diver, player on land", false, true, false, false, false},
    };
    for (const MediumCase& c : cases) {
        SCOPED_TRACE(c.what);
        putPlayer(home);
        PetController* pet = call("Dodo", ground(home + eng::Vector3(3, 0, 0)));
        ASSERT_NE(pet, nullptr);
        // The flags go into a copy given to this pet alone, so the shared Dodo needs no restoring
        // afterwards.
        auto s = std::make_shared<NPCTemplate>(*pet->template_);
        s->tame.canSwim = c.swims;
        s->tame.canUnderwater = c.dives;
        s->tame.canBottom = c.bottom;
        pet->SetTemplate(s);
        ThirdPersonCharacter* motor = player->GetComponent<ThirdPersonCharacter>();
        ASSERT_NE(motor, nullptr);
        UserControlPerson::instance()->SetPosition(pet->transform()->position() + eng::Vector3(0, 0, 30),
                                                   eng::Quaternion::identity());
        // Set after the move and right before the tick, so that the pet decides on exactly this
        // medium.
        motor->onWater = c.playerInWater;
        motor->inWater = false;
        pet->FixedUpdate();
        EXPECT_EQ(MyPlayer::instance().pet.id != 0, c.warped);
        // A dismissed pet has no position worth checking, so the distance is read for warped ones
        // alone.
        if (c.warped) {
            EXPECT_LT(distanceXZ(pet->transform(), player->transform()), 100);
        }
        motor->onWater = false;
    }
}

// A still Dodo of the island's own model, its wild brain off, as a quarry that stays put.
AnimalObject* quarry(eng::Vector3 at) {
    eng::GameObject* dodo = eng::Instantiate("prefab/Animals/Dodo");
    EXPECT_NE(dodo, nullptr);
    // The failure is already recorded, and callers assert the result before they use it.
    if (!dodo) {
        return nullptr;
    }
    dodo->transform()->setPosition(at);
    auto* animal = dodo->GetComponent<AnimalObject>();
    // A fixed id that the tests use to look up the creature's record and to announce its end.
    animal->uniqueId = 10079999;
    dodo->GetComponent<NPCAnimalController>()->setEnabled(false);
    return animal;
}

TEST_F(PetOnTheIsland, AGuardFollowsUntilTheFightStartsThenFightsUntilTheOpponentGoesOrAWarp) {
    putPlayer(home);
    PetController* pet = call("Raptor", ground(home + eng::Vector3(3, 0, 0)), PlayerPetType::GUARD);
    ASSERT_NE(pet, nullptr);
    AnimalObject* dodo = quarry(ground(home + eng::Vector3(3, 0, 6)));
    ASSERT_NE(dodo, nullptr);
    step(0.5f);
    EXPECT_FALSE(pet->inBattle);
    EXPECT_EQ(pet->TargetObject.get(), player->transform()) << "a calm guard follows the player";

    WorldEvents::AttackUniqueObject(dodo);
    EXPECT_TRUE(pet->inBattle);
    // The battle flag changes with the event itself, but the target is chosen when the brain next
    // runs, so some time must pass first.
    step(0.1f);
    EXPECT_EQ(pet->TargetObject.get(), dodo->transform()) << "in battle it takes the quarry";

    // 12345 is not the quarry's id, so this despawn must leave the battle running.
    Events::instance().Raise(EventAnimalDespawn(12345));
    EXPECT_TRUE(pet->inBattle) << "another creature's end is not this fight's";
    Events::instance().Raise(EventAnimalDespawn(dodo->uniqueId));
    EXPECT_FALSE(pet->inBattle);

    Events::instance().Raise(EventPlayerAttacked(dodo));
    EXPECT_TRUE(pet->inBattle) << "a hit on the player starts it too";
    pet->Warp();
    EXPECT_FALSE(pet->inBattle);
}

TEST_F(PetOnTheIsland, AnAggressivePetBitesAWildCreatureThroughThePlayersAttack) {
    putPlayer(home);
    PetController* pet = call("Raptor", ground(home + eng::Vector3(3, 0, 0)), PlayerPetType::AGGRESSIVE);
    ASSERT_NE(pet, nullptr);
    AnimalObject* dodo = quarry(ground(home + eng::Vector3(3, 0, 5)));
    ASSERT_NE(dodo, nullptr);
    // The bite is read from the player's record of the creature, found by unique id and type,
    // since that is where the damage lands.
    const auto record = MyPlayer::instance().animals.GetAnimal(dodo->uniqueId, dodo->typeId);
    ASSERT_NE(record, nullptr);
    const int full = record->hp;
    // Waits at most 100 steps of 0.1, about 10 seconds, and stops at the first loss of hit points.
    for (int i = 0; i < 100 && record->hp == full; ++i) {
        step(0.1f);
    }
    EXPECT_LT(record->hp, full) << "the bite landed";
    EXPECT_TRUE(pet->inBattle) << "its own bite is a fight";
}

TEST_F(PetOnTheIsland, APetThatCannotAttackNeverBitesAndRunsAroundInBattle) {
    putPlayer(home);
    PetController* pet = call("Dodo", ground(home + eng::Vector3(3, 0, 0)), PlayerPetType::AGGRESSIVE);
    ASSERT_NE(pet, nullptr);
    auto shy = std::make_shared<NPCTemplate>(*pet->template_);
    shy->tame.can_attack = false;
    pet->SetTemplate(shy);
    AnimalObject* dodo = quarry(ground(home + eng::Vector3(3, 0, 3)));
    ASSERT_NE(dodo, nullptr);
    const auto record = MyPlayer::instance().animals.GetAnimal(dodo->uniqueId, dodo->typeId);
    const int full = record->hp;
    // The battle has to be started from outside, because a pet that never bites cannot start one
    // itself.
    WorldEvents::AttackUniqueObject(dodo);
    bool ran = false;
    for (int i = 0; i < 50; ++i) {
        step(0.1f);
        EXPECT_NE(pet->state, AnimalController::AnimalState::ATTACK_TARGET);
        // Collects over all 50 steps, about 5 seconds, because the pet may be standing still at
        // any single one of them.
        ran = ran || pet->state == AnimalController::AnimalState::WALKING;
        // The target may be empty between two runs. When there is one, it must be something other
        // than the quarry.
        if (pet->TargetObject) {
            EXPECT_NE(pet->TargetObject.get(), dodo->transform());
        }
    }
    EXPECT_TRUE(ran) << "it runs to points around the player";
    EXPECT_EQ(record->hp, full);
}

struct ReachCase {
    bool dives;
    float reachFactor;  // squared distance over the squared reach
    bool attacks;
};

// Without diving, 0.9 of the squared reach attacks and 1.5 does not. With diving, 1.5 attacks and
// 2.2 does not, so the diver's limit lies between those two, which fits a factor of 2.
TEST_F(PetOnTheIsland, AnAggressiveDiverStartsItsAttackFromTwiceTheSquaredReach) {
    const ReachCase cases[] = {
        {false, 0.9f, true}, {false, 1.5f, false}, {true, 1.5f, true}, {true, 2.2f, false}};
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "diver " << c.dives << " at " << c.reachFactor);
        putPlayer(home);
        PetController* pet = call("Raptor", ground(home + eng::Vector3(3, 0, 0)), PlayerPetType::AGGRESSIVE);
        ASSERT_NE(pet, nullptr);
        auto s = std::make_shared<NPCTemplate>(*pet->template_);
        s->tame.canUnderwater = c.dives;
        pet->SetTemplate(s);
        const eng::Vector3 at = pet->transform()->position();
        AnimalObject* dodo = quarry(at);
        ASSERT_NE(dodo, nullptr);
        // The reach is asked for with the Dodo as target, so this has to come before the next
        // line.
        pet->SetTarget(dodo->transform());
        // Already squared, hence the root when the Dodo is placed: a squared reach of 4 with
        // factor 1.5 puts it at the root of 6, about 2.45 units ahead.
        const float reach = pet->stoppingDistanceSqr();
        // Straight ahead at the same height, so only the distance decides.
        dodo->transform()->setPosition(at + pet->transform()->forward() * std::sqrt(reach * c.reachFactor));
        frames(1);  // the finder sees it
        // Reset after the frame above, in which the brain may already have acted, so that the
        // single tick below starts from a known state.
        pet->actionTime = -1;
        pet->state = AnimalController::AnimalState::IDLE;
        pet->FixedUpdate();
        EXPECT_EQ(pet->state == AnimalController::AnimalState::ATTACK_TARGET, c.attacks);
        // Each row makes a Dodo with the same id. One left over could be found by the next row's
        // pet, so it is destroyed and a frame passes before the loop goes on.
        eng::Destroy(dodo->gameObject());
        frames(1);
    }
}

}  // namespace
