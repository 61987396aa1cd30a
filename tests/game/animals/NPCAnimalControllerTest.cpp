/*
 * Drives the brain of a creature through its decisions: bite, chase, flee, wander, stay put, take
 * off, or be switched by distance. A test builds a creature from a species template, mostly
 * through wild(), places the player, sets the target by hand or lets a finder sphere sense it, and
 * runs frames. Events raised on the shared Events instance play the part of hits, a teleport and
 * the player's death. The outcome is read from the state, the path and the danger and battle
 * flags. Loops destroy one creature before building the next, so that no earlier one interferes.
 */
#include "game/animals/NPCAnimalController.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/fx/Tweens.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCFlyAnimalController.h"
#include "game/core/WorldEvents.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/WorldEventRecords.h"
#include "tests/game/animals/CreatureFixture.h"

namespace {

using AnimalState = AnimalController::AnimalState;
using eng::Vector3;

// Shared by the creatures that wild() makes, so two of them should not live at once. A test that
// needs a stranger uses kUid + 1.
constexpr int kUid = 10010001;

// Counts attack events. It is registered by address, so it has to be removed from Events before it
// goes out of scope.
struct BiteCounter {
    int bites = 0;
    void OnBite(EventPlayerAttacked&) { ++bites; }
};

class NPCAnimalControllerTest : public creaturetest::CreatureTest {
protected:
    // A wild creature with its world identity, given `s` once the identity has started.
    template <class Brain = NPCAnimalController>
    Brain* wild(std::shared_ptr<NPCTemplate> s, Vector3 at = {0, 0, 0}) {
        // The type and unique id are set before the first frame, so the identity starts with them.
        // SetTemplate comes after that frame, so that whatever start-up did, the brain ends up
        // with the species of the test. The word template before AddComponent is needed because
        // the type of brain depends on a template parameter.
        Brain* brain = creature<Brain>(s, at);
        auto* animal = brain->gameObject()->template AddComponent<AnimalObject>();
        animal->typeId = s->npc_id;
        animal->uniqueId = kUid;
        frames(1);
        brain->SetTemplate(s);
        return brain;
    }
    void playerAt(Vector3 p) { player->transform()->setPosition(p); }
    // Heights are zeroed first, so a pivot above or below the ground does not add to the distance.
    static float distanceXZ(Vector3 a, Vector3 b) { return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
};

// Danger and biting are separate answers. With the player 1.5 units away, SHY and RUNAWAY
// creatures feel in danger yet do not bite, while an INDIFFERENT one does not even feel in danger.
TEST_F(NPCAnimalControllerTest, OnlyBitingKindsBiteATargetInReach) {
    const struct {
        NPCAIEnum kind;
        bool bites;
    } cases[] = {{NPCAIEnum::AGGRESSIVE, true},
                 {NPCAIEnum::GUARD, true},
                 {NPCAIEnum::INDIFFERENT, false},
                 {NPCAIEnum::SHY, false},
                 {NPCAIEnum::RUNAWAY, false}};
    for (const auto& k : cases) {
        NPCAnimalController* c = wild(creaturetest::species(k.kind));
        playerAt({0, 0, 1.5f});
        c->SetTarget(player->transform());
        // A wait below zero has run out, so the brain decides within the next frames instead of
        // finishing what it was doing.
        c->actionTime = -1;
        frames(3);
        EXPECT_EQ(c->state == AnimalState::ATTACK_TARGET, k.bites) << static_cast<int>(k.kind);
        EXPECT_EQ(c->inDanger, k.kind != NPCAIEnum::INDIFFERENT) << static_cast<int>(k.kind);
        eng::DestroyImmediate(c->gameObject());
    }
}

// The whole model: its finder's sphere senses the player's body walking on real ground.
TEST_F(NPCAnimalControllerTest, ThroughItsFinderAHunterRunsInToBiteAndAShyCreatureKeepsAway) {
    // The slab is 1 thick and centred at y -0.5, which puts its top at y 0. It reaches 30 units to
    // each side.
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>()->size = {60, 1, 60};
    player->transform()->setPosition({0, 1, 30});
    auto* body = player->AddComponent<eng::CharacterController>();
    for (NPCAIEnum kind : {NPCAIEnum::AGGRESSIVE, NPCAIEnum::SHY}) {
        NPCAnimalController* c = creature<NPCAnimalController>(creaturetest::species(kind), {0, 0, -10});
        eng::GameObject* sense = eng::GameObject::Create("Finder");
        sense->transform()->SetParent(c->transform(), false);
        sense->AddComponent<eng::SphereCollider>()->isTrigger = true;
        auto* parts = c->gameObject()->AddComponent<AnimalComponentManager>();
        parts->autoTarget = sense->AddComponent<AnimalsAutoTarget>();
        c->componentManager = parts;
        // Applied a second time because the finder was attached only after creature() had used the
        // template; without this the sphere would not get its radius of 10.
        c->SetTemplate(c->template_);  // danger_distance 10 sizes the sphere
        // The player is still 40 units off, from z 30 to z -10, so half a second must pass without
        // danger.
        step(0.5f);
        EXPECT_FALSE(c->inDanger);
        // The difference to the current position makes the move end at (0, 1, -2) wherever the
        // player stands. That is 8 units from the creature and inside its radius of 10.
        body->Move(Vector3{0, 0, -2} - player->transform()->position() + Vector3{0, 1, 0});
        const Vector3 start = c->transform()->position();
        bool bit = false;
        float nearest = 1000;
        // Up to 10 s in steps of 0.1 s, ending at the first bite. A shy creature has to last the
        // whole time without one.
        for (int i = 0; i < 100 && !bit; ++i) {
            step(0.1f);
            bit = c->state == AnimalState::ATTACK_TARGET;
            nearest =
                std::min(nearest, distanceXZ(c->transform()->position(), player->transform()->position()));
        }
        const std::string label = std::to_string(static_cast<int>(kind));
        EXPECT_TRUE(c->inDanger) << label;
        if (kind == NPCAIEnum::AGGRESSIVE) {
            EXPECT_TRUE(bit);
            EXPECT_LE(nearest, 2.1f);
        } else {
            EXPECT_FALSE(bit);
            EXPECT_GT(nearest, 3);  // it never came close: it ran about its home area
            EXPECT_GT(distanceXZ(c->transform()->position(), start), 0.5f);
        }
        eng::DestroyImmediate(c->gameObject());
        // Sends the player back out to z 30 before the next kind is built at z -10. Otherwise that
        // creature would start with the player inside its sphere and fail the check for no danger.
        body->Move(Vector3{0, 0, 30} - player->transform()->position() + Vector3{0, 1, 0});
        step(0.2f);
    }
}

// A target in reach is not enough for this kind. The hit event sets inBattle at once, without a
// frame in between, and the next decision then treats the player as a danger and bites.
TEST_F(NPCAnimalControllerTest, AnIndifferentCreatureFightsBackOnceHit) {
    NPCAnimalController* c = wild(creaturetest::species(NPCAIEnum::INDIFFERENT));
    playerAt({0, 0, 1.5f});
    c->SetTarget(player->transform());
    frames(3);
    EXPECT_FALSE(c->inDanger);
    Events::instance().Raise(EventAttackUniqueObject(c->animalObject.get()));
    EXPECT_TRUE(c->inBattle);
    c->actionTime = -1;
    frames(3);
    EXPECT_TRUE(c->inDanger);
    EXPECT_EQ(c->state, AnimalState::ATTACK_TARGET);
}

TEST_F(NPCAnimalControllerTest, ACalmGuardStaysWhereItIsAndACalmWalkerWanders) {
    for (NPCAIEnum kind : {NPCAIEnum::GUARD, NPCAIEnum::AGGRESSIVE}) {
        NPCAnimalController* c = wild(creaturetest::species(kind), {-10, 0, -10});
        const Vector3 start = c->transform()->position();
        float farthest = 0;
        for (int second = 0; second < 30; ++second) {
            step(1);
            // The largest distance over the 30 s is kept, because a walker may be back near its
            // start when the loop ends.
            farthest = std::max(farthest, distanceXZ(c->transform()->position(), start));
            EXPECT_NE(c->state, AnimalState::ATTACK_TARGET);
        }
        if (kind == NPCAIEnum::GUARD) {
            EXPECT_LT(farthest, 0.01f);
        } else {
            // The guard must not move at all, while the walker must have left its place by at
            // least half a unit. The second check allows a home radius of 5 with 0.5 to spare.
            EXPECT_GT(farthest, 0.5f);
            // Wandering stays within the home area.
            EXPECT_LT(distanceXZ(c->transform()->position(), c->SpawnPoint), 5 + 0.5f);
        }
        eng::DestroyImmediate(c->gameObject());
    }
}

TEST_F(NPCAnimalControllerTest, AChaserFollowsThePlayerOnlyInTheMediumItCanReach) {
    auto* character = player->AddComponent<ThirdPersonCharacter>();
    enum class Medium { Land, Swim, Bottom, Under };
    // How each outcome shows: a chase has a path ending within 1 unit of the player, a flight has
    // one ending in the home area, and a leg is recognised by the nav agent being switched off.
    enum class Does { Chase, Flee, Leg };
    const struct {
        // A land creature reaches the player on land only, a swimmer only in the water, and a
        // bottom walker in both cases. The underwater kind leaves the nav agent for a swimming
        // player and gives up on one ashore.
        Medium medium;
        bool playerSwims;
        Does does;
    } cases[] = {{Medium::Land, false, Does::Chase},   {Medium::Land, true, Does::Flee},
                 {Medium::Swim, false, Does::Flee},    {Medium::Swim, true, Does::Chase},
                 {Medium::Bottom, false, Does::Chase}, {Medium::Bottom, true, Does::Chase},
                 {Medium::Under, false, Does::Flee},   {Medium::Under, true, Does::Leg}};
    for (const auto& k : cases) {
        auto s = creaturetest::species(NPCAIEnum::AGGRESSIVE);
        // At most one flag is set per case; Land is the case with none.
        s->tame.canSwim = k.medium == Medium::Swim;
        s->tame.canBottom = k.medium == Medium::Bottom;
        s->tame.canUnderwater = k.medium == Medium::Under;
        // Each at home on ground of its own medium, the player 8 units off on the same ground.
        const Vector3 home = k.medium == Medium::Swim     ? Vector3{-15, 0, 20}
                             : k.medium == Medium::Bottom ? Vector3{15, 0, 20}
                                                          : Vector3{0, 0, -10};
        NPCAnimalController* c = wild(s, home);
        // Walkable for every mask here, so that each medium can find a path on this floor.
        c->navAget()->areaMask = eng::NavMesh::AllAreas;
        // Must be set before the frame below, because the choice between chasing and fleeing
        // depends on where the player is.
        character->onWater = k.playerSwims;
        const Vector3 target = home + Vector3{0, 0, 8};
        playerAt(target);
        c->SetTarget(player->transform());
        c->actionTime = -1;
        // A single frame is enough for the decision, and the path is then still the one chosen for
        // this case.
        frames(1);
        const std::string label =
            std::to_string(static_cast<int>(k.medium)) + " " + std::to_string(k.playerSwims);
        const bool leg = !c->navAget()->enabled();
        EXPECT_EQ(leg, k.does == Does::Leg) << label;
        if (k.does == Does::Chase) {
            ASSERT_FALSE(c->path.corners.empty()) << label;
            EXPECT_LT(distanceXZ(c->path.corners.back(), target), 1) << label;
        } else if (k.does == Does::Flee && k.medium != Medium::Under) {  // no Water ground here
            ASSERT_FALSE(c->path.corners.empty()) << label;
            EXPECT_LT(distanceXZ(c->path.corners.back(), c->SpawnPoint), 5.5f) << label;
        }
        eng::DestroyImmediate(c->gameObject());
    }
}

// OnAttack is called directly, so the state and timing of the brain play no part. The first call
// must cost health and raise one event; the next two must leave the count at 1.
TEST_F(NPCAnimalControllerTest, ABiteLandsOnlyOnALivingActivePlayer) {
    BiteCounter counter;
    Events::instance().AddListener(&counter, &BiteCounter::OnBite);
    NPCAnimalController* c = wild(creaturetest::species());
    c->SetTarget(player->transform());
    c->OnAttack();
    EXPECT_EQ(counter.bites, 1);
    EXPECT_LT(MyPlayer::instance().stats.GetStatValue(StatEnum::HP), 100);

    player->SetActive(false);
    c->OnAttack();
    // Switched on again before the health goes to 0, so that the last call is refused for death
    // alone.
    player->SetActive(true);
    MyPlayer::instance().stats.SetStatValue(StatEnum::HP, 0);
    c->OnAttack();
    EXPECT_EQ(counter.bites, 1);
    // Nor is a dead player sensed as danger.
    frames(1);
    EXPECT_FALSE(c->inDanger);
    EXPECT_EQ(c->TargetObject, nullptr);
    Events::instance().RemoveListener(&counter, &BiteCounter::OnBite);
}

TEST_F(NPCAnimalControllerTest, TeleportDropsTheTargetAndDeathOfThePlayerCalmsEveryone) {
    NPCAnimalController* c = wild(creaturetest::species());
    c->SetTarget(player->transform());
    // Set by hand so that the death event has something to clear. Both events are checked without
    // a frame in between, so their handlers must act while the event is raised.
    c->inDanger = c->lastInDanger = c->inBattle = true;
    Events::instance().Raise(EventPlayerDie());
    EXPECT_FALSE(c->inDanger || c->lastInDanger || c->inBattle);
    Events::instance().Raise(EventPlayerTeleport());
    EXPECT_EQ(c->TargetObject, nullptr);
}

TEST_F(NPCAnimalControllerTest, AHitStopsAWalkAndTheCreatureDecidesAtTheNextStep) {
    NPCAnimalController* c = wild(creaturetest::species(NPCAIEnum::SHY));
    c->MoveToPoint({10, 0, 0});
    // No frame runs after the walk starts, so FadeEnd is called by hand to bring it to WALKING.
    c->FadeEnd();
    ASSERT_EQ(c->state, AnimalState::WALKING);
    AnimalObject other;  // another creature's hit changes nothing
    other.uniqueId = kUid + 1;
    Events::instance().Raise(EventAttackUniqueObject(&other));
    EXPECT_EQ(c->state, AnimalState::WALKING);
    EXPECT_FALSE(c->inBattle);
    Events::instance().Raise(EventAttackUniqueObject(c->animalObject.get()));
    EXPECT_EQ(c->state, AnimalState::IDLE);
    // A wait of 0 means that a new decision is due at the next step.
    EXPECT_EQ(c->actionTime, 0);
    EXPECT_TRUE(c->inBattle);
}

// The coefficient changes the clip and not the movement: a walk speed of 3 over 1.5 plays at 2,
// while the agent still moves at 3.
TEST_F(NPCAnimalControllerTest, AWanderingWalkPlaysItsClipAtWalkSpeedOverTheCoefficient) {
    const struct {
        float coef, speed;
    } cases[] = {{1.5f, 2}, {0, 3}, {-1, 3}};  // a coefficient left at 0 or below reads 1
    for (const auto& k : cases) {
        auto s = creaturetest::species(NPCAIEnum::SHY);
        s->stats.walk_speed = 3;
        s->stats.walk_speed_anim_coef = k.coef;
        NPCAnimalController* c = creature<NPCAnimalController>(s);
        auto* animator = c->gameObject()->AddComponent<eng::Animator>();
        c->gameObject()->AddComponent<AnimalAnimator>();
        frames(1);
        // Thirty even chances leave about one in a billion that no walk comes up, as 2 to the 30th
        // is roughly 1.07 billion.
        for (int i = 0; i < 30 && c->state != AnimalState::WALK; ++i) {
            c->SelectRandomAction();  // an idle or a walk, half and half
        }
        ASSERT_EQ(c->state, AnimalState::WALK) << k.coef;
        EXPECT_FLOAT_EQ(animator->speed, k.speed) << k.coef;
        EXPECT_FLOAT_EQ(c->navAget()->speed, 3) << k.coef;
        eng::DestroyImmediate(c->gameObject());
    }
}

// Being unable to move must be noticed before the mesh is searched, hence no samples and no path.
// Which speed matters depends on the mood: walk speed when calm, run speed when fleeing.
TEST_F(NPCAnimalControllerTest, ACreatureThatCannotMoveAsksForNoPath) {
    const struct {
        const char* what;
        Vector3 at;
        float walk, run;
        bool danger;
    } cases[] = {{"off the mesh", {0, 0, 200}, 2, 6, false},
                 {"off the mesh, fleeing", {0, 0, 200}, 2, 6, true},
                 {"no walk speed", {0, 0, -10}, 0, 6, false},
                 {"no run speed, fleeing", {0, 0, -10}, 2, 0, true}};
    for (const auto& k : cases) {
        auto s = creaturetest::species(NPCAIEnum::SHY);
        s->stats.walk_speed = k.walk;
        s->stats.run_speed = k.run;
        NPCAnimalController* c = wild(s, k.at);
        // 4 units away, well within the danger distance; the calm cases get no target and so
        // ignore the player.
        playerAt(k.at + Vector3{0, 0, 4});
        c->SetTarget(k.danger ? player->transform() : nullptr);
        // Twenty seconds leave room for several decisions, so one lucky idle cannot pass the test.
        for (int second = 0; second < 20; ++second) {
            step(1);
            EXPECT_EQ(c->lastSampleCount, 0) << k.what;
            EXPECT_TRUE(c->path.corners.empty()) << k.what << " at " << second;
            EXPECT_EQ(c->state, AnimalState::IDLE) << k.what;
        }
        // Danger is still felt by a creature that cannot run from it.
        EXPECT_EQ(c->inDanger, k.danger) << k.what;
        eng::DestroyImmediate(c->gameObject());
    }
}

TEST_F(NPCAnimalControllerTest, DistanceSwitchesALivingCreatureOnAndLeavesADeadOneOff) {
    NPCAnimalController* c = wild(creaturetest::species());
    eng::GameObject* o = c->gameObject();
    // The creature stands at the origin, so the z of the given point is its distance: 50.5 is
    // beyond the limit of 50 and 49.5 within it.
    c->SetActiveByDistance({0, 0, 50.5f}, 50);
    EXPECT_FALSE(o->activeSelf());
    c->SetActiveByDistance({0, 0, 49.5f}, 50);
    EXPECT_TRUE(o->activeSelf());
    c->SetDie();
    // Switched off by hand after the death, so the call below shows only whether nearness wakes
    // it.
    o->SetActive(false);
    c->SetActiveByDistance({0, 0, 1}, 50);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(NPCAnimalControllerTest, AFlyerTakesOffThroughItsFlightDriverAndStaysDownWithoutARoute) {
    auto s = creaturetest::species();
    s->tame.can_fly = true;
    s->stats.fly_speed = 14;
    // Flying takes both a driver and a route; the other two cases each lack one of them.
    const struct {
        bool driver, route, flies;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& k : cases) {
        NPCFlyAnimalController* c = wild<NPCFlyAnimalController>(s);
        EXPECT_EQ(c->FlySpeed, 14);
        // Added before any route exists, the driver finds none and hands straight back.
        AnimalFlying* flight = k.driver ? c->gameObject()->AddComponent<AnimalFlying>() : nullptr;
        eng::GameObject* route = nullptr;
        if (k.route) {
            route = eng::GameObject::Create("Route");
            // The driver looks a route up by this tag, and the children are its waypoints, here at
            // x 10 and x 20 at a height of 30.
            route->setTag("Path");
            route->transform()->setPosition({0, 30, 0});
            for (int i = 0; i < 2; ++i) {
                eng::GameObject* point = eng::GameObject::Create("Waypoint");
                point->transform()->SetParent(route->transform());
                point->transform()->setPosition({10.0f * (i + 1), 30, 0});
            }
        }
        // Starts above 5 so that the check below proves that the refused take-off set a new,
        // shorter wait.
        c->actionTime = 10;
        c->SetFly();
        const std::string label = std::to_string(k.driver) + std::to_string(k.route);
        // Without a driver the pointer is null, which counts as not flying.
        EXPECT_EQ(flight && flight->enabled(), k.flies) << label;
        // In the air the brain is off; on the ground it idles and thinks again later.
        EXPECT_EQ(c->enabled(), !k.flies) << label;
        if (!k.flies) {
            EXPECT_EQ(c->state, AnimalState::IDLE) << label;
            EXPECT_LE(c->actionTime, 5) << label;
        }
        eng::DestroyImmediate(c->gameObject());
        if (route) {
            // A route left behind would be found by the next case, which is meant to have none.
            eng::DestroyImmediate(route);
        }
    }
}

}  // namespace
