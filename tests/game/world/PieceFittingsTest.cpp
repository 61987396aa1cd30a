#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Events.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/SkillsEnum.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildBlockMoving.h"
#include "game/world/ChristmasTree.h"
#include "game/world/ChristmasTreeTrigger.h"
#include "game/world/FireObject.h"
#include "game/world/OpenDoorHelp.h"
#include "game/world/OpenDoorScript.h"
#include "game/world/WallBeam.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Building::FireObject;
using Veldrin::Building::OpenDoorHelp;
using Veldrin::Building::OpenDoorScript;
using Veldrin::Building::WallBeam;

eng::GameObject* child(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    return o;
}

// A walking body: a rigid body tagged as given, its capsule on an untagged child as the avatar has it.
eng::Transform* walker(const std::string& tag, eng::Vector3 at) {
    eng::GameObject* body = eng::GameObject::Create("Walker");
    body->setTag(tag);
    body->transform()->setPosition(at);
    body->AddComponent<eng::Rigidbody>()->useGravity = false;
    auto* capsule = child(body, "Capsule")->AddComponent<eng::CapsuleCollider>();
    capsule->center = {0, 1, 0};
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
    return body->transform();
}

// ---- Doors ----

// A door at the origin whose two zones overlap in the doorway: "OpenDoorIn" covers z -1.5..0.5,
// "OpenDoorOut" z -0.5..1.5. Its animator plays the shipped door controller.
class DoorTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::GameObject* o = eng::GameObject::Create("Wood_Door");
        child(o, "Hinge");
        animator = o->AddComponent<eng::Animator>();
        animator->controller = eng::Resources::Load<eng::AnimatorController>("animators/Door");
        door = o->AddComponent<OpenDoorScript>();
        for (auto [name, z] : {std::pair{"OpenDoorIn", -0.5f}, std::pair{"OpenDoorOut", 0.5f}}) {
            eng::GameObject* zone = child(o, name);
            zone->transform()->setLocalPosition({0, 1, z});
            auto* box = zone->AddComponent<eng::BoxCollider>();
            box->isTrigger = true;
            box->size = {2, 2, 2};
            zone->AddComponent<OpenDoorHelp>()->ODS = eng::Ref<OpenDoorScript>(door);
        }
        frames(1);
    }

    // Puts the walker there and lets the physics report what it entered and left.
    void walkTo(eng::Transform* body, float z) {
        body->setPosition({0, 0, z});
        frames(2);
    }
    std::string state() { return animator->GetCurrentAnimatorStateInfo(0).name; }

    eng::Animator* animator = nullptr;
    OpenDoorScript* door = nullptr;
};

TEST_F(DoorTest, TheDoorSwingsAwayFromTheWalkerAndBackBehindThem) {
    ASSERT_TRUE(door->setField("CloseDoorIn", "animators/clips/CloseDoorIn"));
    ASSERT_TRUE(door->CloseDoorIn);
    const float closing = door->CloseDoorIn->length;
    ASSERT_GT(closing, 0.3f);
    EXPECT_EQ(door->DoorAnimator.get(), animator) << "found on the door when it starts";

    eng::Transform* body = walker("Player", {0, 0, 5});
    walkTo(body, 1.2f);  // into the outer zone only
    EXPECT_TRUE(door->DoorOpen);
    EXPECT_EQ(door->InWhatWay, "Out");
    EXPECT_EQ(state(), "OpenDoorOut");

    walkTo(body, 0);     // the doorway: both zones
    walkTo(body, 1.2f);  // back out of the inner zone
    EXPECT_TRUE(door->DoorOpen) << "leaving the zone on the side the walker came from closes nothing";
    EXPECT_EQ(state(), "OpenDoorOut");

    walkTo(body, 5);
    EXPECT_EQ(state(), "CloseDoorOut");
    EXPECT_TRUE(door->DoorOpen) << "still swinging back";
    step(closing / 2);
    EXPECT_TRUE(door->DoorOpen) << "open until the swing back is over";

    walkTo(body, 1.2f);  // too soon: the closing door ignores the walker
    EXPECT_EQ(state(), "CloseDoorOut");
    walkTo(body, 5);
    step(closing);
    EXPECT_FALSE(door->DoorOpen);
    EXPECT_EQ(door->InWhatWay, "");

    walkTo(body, -1.2f);  // from the inside this time
    EXPECT_EQ(door->InWhatWay, "In");
    EXPECT_EQ(state(), "OpenDoorIn");
    walkTo(body, -5);
    EXPECT_EQ(state(), "CloseDoorIn");
}

TEST_F(DoorTest, SensingZonesNeverOpenADoor) {
    eng::GameObject* creature = eng::GameObject::Create("Raptor");
    creature->transform()->setPosition({0, 1, 5});
    creature->AddComponent<eng::Rigidbody>()->useGravity = false;
    auto* senses = creature->AddComponent<eng::SphereCollider>();
    senses->isTrigger = true;
    senses->radius = 0.5f;
    creature->transform()->setPosition({0, 1, 1.2f});
    frames(2);
    EXPECT_FALSE(door->DoorOpen);
    EXPECT_EQ(state(), "Closed");
}

// A model without an animator (or without its clips) still opens and closes on schedule.
TEST_F(DoorTest, WithoutAnAnimatorTheDoorStillKeepsItsState) {
    eng::DestroyImmediate(animator);
    door->DoorAnimator.reset();
    door->Enter("OpenDoorIn");
    EXPECT_TRUE(door->DoorOpen);
    door->Exit("OpenDoorOut");
    door->Exit("OpenDoorIn");
    EXPECT_TRUE(door->DoorOpen);
    frames(2);  // without a CloseDoorIn clip the delay is nothing
    EXPECT_FALSE(door->DoorOpen);
    EXPECT_EQ(door->InWhatWay, "");
}

// ---- Fires ----

class FireTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::GameObject* o = eng::GameObject::Create("Firecamp");
        for (const char* name : {"Flames", "Embers"}) {
            flames.push_back(child(o, name));
        }
        light = child(o, "Light")->AddComponent<eng::Light>();
        fire = o->AddComponent<FireObject>();
        for (eng::GameObject* f : flames) {
            fire->fires.emplace_back(f);
        }
        fire->point = eng::Ref<eng::Light>(light);
        ASSERT_TRUE(fire->setField("ac", "0, 0.5; 1, 1.5"));
        eng::Time::setFixedDeltaTime(0.1f);
    }
    bool burning() const { return flames[0]->activeSelf() && flames[1]->activeSelf(); }
    bool out() const { return !flames[0]->activeSelf() && !flames[1]->activeSelf(); }

    std::vector<eng::GameObject*> flames;
    eng::Light* light = nullptr;
    FireObject* fire = nullptr;
};

TEST_F(FireTest, AnUnlitFireHidesItsFlamesUntilSwitchedOn) {
    fire->Start();
    EXPECT_TRUE(out());
    fire->timer = 0.5f;
    fire->FixedUpdate();
    EXPECT_FLOAT_EQ(fire->timer, 0.5f) << "an unlit fire does not flicker";
    fire->SetFireActive(true);
    EXPECT_TRUE(fire->isEnable);
    EXPECT_TRUE(burning());
    fire->SetFireActive(false);
    EXPECT_TRUE(out());
}

TEST_F(FireTest, TheFlickerRestartsAtZeroOnceASecondIsReached) {
    fire->SetFireActive(true);
    fire->timer = 0.95f;
    fire->FixedUpdate();
    EXPECT_EQ(fire->timer, 0) << "not the 0.05 the sum overshoots by";
    EXPECT_FLOAT_EQ(light->intensity, 0.5f * 2);
    fire->FixedUpdate();
    EXPECT_FLOAT_EQ(fire->timer, 0.1f);
    EXPECT_FLOAT_EQ(light->intensity, 0.6f * 2);
}

// ---- Wall posts ----

// Posts and walls made in code. A post at the origin looks right (+x), left and back (-z) one unit;
// its own collider is a 0.3 box tagged like the models' posts.
class WallPostTest : public test::HeadlessTest {
protected:
    WallBeam* post(float yaw, bool withCorner = true) {
        eng::GameObject* o = eng::GameObject::Create("Beam");
        o->setTag("HouseWallBeanCollider");
        o->transform()->setPosition({0, 1, 0});
        o->transform()->setRotation(eng::Quaternion::euler({0, yaw, 0}));
        o->AddComponent<eng::BoxCollider>()->size = {0.3f, 2, 0.3f};
        auto* beam = o->AddComponent<WallBeam>();
        if (withCorner) {
            beam->goAngle = eng::Ref<eng::GameObject>(child(o, "Angle"));
        }
        beam->goBeam = eng::Ref<eng::GameObject>(child(o, "Beam"));
        frames(1);
        return beam;
    }
    eng::GameObject* wall(eng::Vector3 centre, eng::Vector3 size, const std::string& name = "Wood_Wall") {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->setTag("House");
        o->transform()->setPosition(centre);
        o->AddComponent<eng::BoxCollider>()->size = size;
        return o;
    }
    eng::GameObject* rightWall() { return wall({1.2f, 1, 0}, {2, 2, 0.2f}); }
    eng::GameObject* leftWall() { return wall({-1.2f, 1, 0}, {2, 2, 0.2f}); }
    // Runs along x behind the post, through its back ray only.
    eng::GameObject* backWall() { return wall({0, 1, -0.6f}, {2, 2, 0.2f}); }

    // "hidden", "straight" or "corner <direction of the corner post's forward>"; the collider must be
    // on exactly when something shows.
    static std::string shown(const WallBeam& b) {
        const bool corner = b.goAngle && b.goAngle->activeSelf();
        const bool straight = b.goBeam->activeSelf();
        EXPECT_EQ(b.BC->enabled(), corner || straight) << "collider rule";
        if (corner && straight) {
            return "both";
        }
        if (straight) {
            return "straight";
        }
        if (!corner) {
            return "hidden";
        }
        const eng::Vector3 f = b.goAngle->transform()->localRotation() * eng::Vector3::forward();
        return std::string("corner ") + (f.z > 0.99f ? "+z" : f.x < -0.99f ? "-x" : "other");
    }
    static std::string results(const WallBeam& b) {
        return std::to_string(b.Res1) + std::to_string(b.Res2) + std::to_string(b.Res3);
    }
};

TEST_F(WallPostTest, RaysChooseTheCornerOrTheStraightPost) {
    struct Case {
        const char* what;
        bool right, left, back, floorRight, withCorner;
        const char* results;
        const char* shown;
    };
    const Case cases[] = {
        {"nothing near", false, false, false, false, true, "000", "hidden"},
        {"a wall to the right", true, false, false, false, true, "100", "corner +z"},
        {"a wall to the left", false, true, false, false, true, "010", "corner -x"},
        {"walls to both sides", true, true, false, false, true, "110", "straight"},
        {"a wall behind", false, false, true, false, true, "001", "straight"},
        {"a wall to the right and behind", true, false, true, false, true, "101", "straight"},
        {"a piece that is no wall", false, false, false, true, true, "000", "hidden"},
        {"no corner model", true, false, false, false, false, "100", "straight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<eng::GameObject*> made;
        if (c.right) {
            made.push_back(rightWall());
        }
        if (c.left) {
            made.push_back(leftWall());
        }
        if (c.back) {
            made.push_back(backWall());
        }
        if (c.floorRight) {
            made.push_back(wall({1.2f, 1, 0}, {2, 2, 0.2f}, "Wood_Floor"));
        }
        WallBeam* b = post(0, c.withCorner);
        b->UpdateBeam();
        EXPECT_EQ(results(*b), c.results);
        EXPECT_EQ(shown(*b), c.shown);
        b->DisableBeam();
        EXPECT_EQ(shown(*b), "hidden");
        made.push_back(b->gameObject());
        for (eng::GameObject* o : made) {
            eng::DestroyImmediate(o);
        }
    }
}

// Two walls meet at the origin: one runs along +x, the other along +z. Each brings its own post to
// the corner; the second gives way to the first.
class CornerTest : public WallPostTest {
protected:
    void SetUp() override {
        WallPostTest::SetUp();
        wall({2.2f, 1, 0}, {4, 2, 0.2f});
        first = post(0);
        first->UpdateBeam();
        wall({0, 1, 2.4f}, {0.2f, 2, 4});
        second = post(-90);  // its right runs along the second wall
        second->UpdateBeam();
    }
    WallBeam* first = nullptr;
    WallBeam* second = nullptr;
};

TEST_F(CornerTest, ACornerShowsOnePostAndTheOtherGivesWay) {
    EXPECT_EQ(shown(*first), "corner +z");
    EXPECT_EQ(results(*second), "102") << "its back ray meets the first post";
    EXPECT_EQ(shown(*second), "hidden");
    EXPECT_EQ(second->collBeam.get(), first);

    second->UpdateBeam();  // the neighbour still stands
    EXPECT_EQ(shown(*second), "hidden");
    EXPECT_EQ(shown(*first), "corner +z");
}

// The rays stop meeting the neighbour (its collider is off for a moment) while it still stands at the
// corner: the post it gave way to keeps it hidden, so the corner never shows two posts.
TEST_F(CornerTest, APostStaysHiddenWhileItsNeighbourStandsEvenUnseenByItsRays) {
    first->BC->setEnabled(false);
    second->UpdateBeam();
    EXPECT_EQ(results(*second), "101") << "the rays meet only the walls";
    EXPECT_FALSE(second->goBeam->activeSelf());
    EXPECT_FALSE(second->goAngle->activeSelf());
    EXPECT_FALSE(second->BC->enabled());
    EXPECT_TRUE(first->goAngle->activeSelf());
}

// The neighbour taken down (destroyed, or parked back in the pool) no longer holds the post back.
TEST_F(CornerTest, APostWhoseNeighbourIsDestroyedDecidesAgain) {
    eng::Destroy(first->gameObject());
    frames(1);
    second->UpdateBeam();
    EXPECT_EQ(results(*second), "101");
    EXPECT_EQ(shown(*second), "straight");
}

TEST_F(CornerTest, APostWhoseNeighbourIsParkedDecidesAgain) {
    first->gameObject()->SetActive(false);
    second->UpdateBeam();
    EXPECT_EQ(results(*second), "101");
    EXPECT_EQ(shown(*second), "straight");
}

// ---- The healing tree ----

class TreeTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        Events::instance().AddListener(this, &TreeTest::OnSkill);
        eng::GameObject* o = eng::GameObject::Create("Christmas_Tree");
        o->transform()->setPosition({0, 0, 10});
        tree = o->AddComponent<ChristmasTree>();
        eng::GameObject* zone = child(o, "HealZone");
        auto* box = zone->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 4};
        trigger = zone->AddComponent<ChristmasTreeTrigger>();
        trigger->tree = eng::Ref<ChristmasTree>(tree);
        body = walker("Player", {0, 0, -10});
        frames(1);
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }
    void OnSkill(EventUseSkill& e) { skills.push_back(e.skill); }
    void walkIn() {
        body->setPosition({0, 0, 10});
        frames(1);
    }
    void walkOut() {
        body->setPosition({0, 0, -10});
        frames(1);
    }
    int heals() const { return static_cast<int>(skills.size()); }

    ChristmasTree* tree = nullptr;
    ChristmasTreeTrigger* trigger = nullptr;
    eng::Transform* body = nullptr;
    std::vector<SkillsEnum> skills;
};

TEST_F(TreeTest, StandingByTheTreeHealsThePlayerAndThePetEveryPeriod) {
    MyPlayer& player = MyPlayer::instance();
    player.stats.SetStatValue(StatEnum::MAX_HP, 100);
    player.stats.SetStatValue(StatEnum::HP, 50);
    player.stats.SetStatValue(StatEnum::MAX_FOOD, 100);
    player.stats.SetStatValue(StatEnum::FOOD, 20);
    std::shared_ptr<NPCTemplate> lion = ParseObjects::instance().npcs()->GetTemplateByName("Lion");
    ASSERT_TRUE(lion);
    player.pet.id = lion->npc_id;
    player.pet.template_ = lion;
    player.pet.HP = 10;

    walkIn();
    step(1.9f);
    EXPECT_EQ(heals(), 0);
    step(0.2f);
    ASSERT_EQ(heals(), 1);
    EXPECT_EQ(skills[0], SkillsEnum::Heal);
    EXPECT_FLOAT_EQ(player.stats.GetStatValue(StatEnum::HP), 55);
    EXPECT_FLOAT_EQ(player.stats.GetStatValue(StatEnum::FOOD), 25);
    EXPECT_FLOAT_EQ(player.pet.HP, 15);
    step(2.9f);  // five seconds in all
    EXPECT_EQ(heals(), 2);
    EXPECT_FLOAT_EQ(player.stats.GetStatValue(StatEnum::HP), 60);

    walkOut();
    step(5);
    EXPECT_EQ(heals(), 2) << "leaving stops the healing";

    player.pet.id = 0;  // without a pet only the player is healed
    player.pet.HP = 10;
    walkIn();
    step(2.1f);
    EXPECT_EQ(heals(), 3);
    EXPECT_FLOAT_EQ(player.pet.HP, 10);
}

TEST_F(TreeTest, LeavingBeforeTheFirstPeriodHealsNothing) {
    walkIn();
    step(1.9f);
    walkOut();
    step(5);
    EXPECT_EQ(heals(), 0);
}

// The avatar has two colliders (one for swimming): still one heal per period, until both are out.
TEST_F(TreeTest, TheAvatarsTwoCollidersHealOncePerPeriod) {
    auto* swimming = child(body->gameObject(), "SwimCapsule")->AddComponent<eng::CapsuleCollider>();
    swimming->center = {0, 0.5f, 0};
    walkIn();
    step(4.1f);
    EXPECT_EQ(heals(), 2);
    trigger->OnTriggerExit(swimming);  // one of them leaves
    step(2);
    EXPECT_EQ(heals(), 3);
    walkOut();
    step(4);
    EXPECT_EQ(heals(), 3);
}

TEST_F(TreeTest, OnlyThePlayersBodyIsHealed) {
    for (const char* tag : {"PlayerPet", "Animals", "Untagged"}) {
        walker(tag, {0, 0, 10});
    }
    eng::GameObject* reach = eng::GameObject::Create("Reach");
    reach->setTag("Player");
    reach->transform()->setPosition({0, 0, 10});
    reach->AddComponent<eng::Rigidbody>()->useGravity = false;
    auto* sphere = reach->AddComponent<eng::SphereCollider>();
    sphere->isTrigger = true;
    step(3);
    EXPECT_EQ(heals(), 0);
}

// A tree taken down or switched off while the player stands by it stops healing.
TEST_F(TreeTest, HealingStopsWithTheTree) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "switched off");
        skills.clear();
        walkIn();
        step(2.1f);
        ASSERT_EQ(heals(), 1);
        if (destroyed) {
            eng::Destroy(tree);
        } else {
            tree->setEnabled(false);
        }
        step(5);
        EXPECT_EQ(heals(), 1);
        walkOut();
        if (!destroyed) {
            tree->setEnabled(true);
        }
    }
}

}  // namespace

// A tree still being placed is a ghost: it heals nobody until it is built, then the player standing by
// it is healed without walking out and in again.
TEST_F(TreeTest, AGhostTreeHealsNobodyUntilItIsBuilt) {
    auto* piece = tree->gameObject()->AddComponent<Veldrin::Building::BuildBlock>();
    piece->SetMoving(true);
    walkIn();
    step(4.1f);
    EXPECT_EQ(heals(), 0);
    piece->SetMoving(false);
    step(2);
    EXPECT_EQ(heals(), 1);
}
