#include "game/player/ShootController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/player/Bullet.h"
#include "game/player/MyPlayer.h"
#include "game/world/PullObjects.h"
#include "game/world/UniqueObject.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// The bow on the shipped items and arrow templates: a camera at the origin looking along +z, the
// launch point beside it, the pool, and the shooter with a hand arrow for two of the arrows.
class ShootTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine().scenes().CreateScene("Island");
        eng::GameObject::Create("Pool")->AddComponent<PullObjects>();
        eye = eng::GameObject::Create("Camera");
        eye->setTag("MainCamera");
        eye->AddComponent<eng::Camera>();
        shooter = eng::GameObject::Create("Shooter")->AddComponent<ShootController>();
        eng::GameObject* point = eng::GameObject::Create("ArrowPoint");
        point->transform()->setPosition({0.3f, 1.5f, 0.5f});
        shooter->arrowPointT = eng::Ref<eng::Transform>(point->transform());
        for (const char* name : {"Stone_Arrow", "Bone_Arrow"}) {
            eng::GameObject* arrow = eng::GameObject::Create(name);
            arrow->SetActive(false);
            shooter->arrowsT.emplace_back(arrow->transform());
        }
    }

    static ItemStack stack(const std::string& name, int count) {
        const int id = ParseObjects::instance().items()->GetIdByName(name);
        return player().items.AddItemSilently(player().GetNewObjectId(), id, count);
    }
    // A wooden bow and a quiver of `arrows` stone arrows.
    void arm(int arrows) {
        bow = stack("Wooden_Bow", 1);
        player().EquipItem(bow, true);
        quiver = stack("Stone_Arrow", arrows);
        player().EquipItem(quiver, true);
    }
    // A draw and its release; the arrow launched, if any.
    eng::GameObject* shoot() {
        shooter->ShootStart();
        eng::GameObject* arrow = shooter->bulletObj.get();
        shooter->ShootEvent();
        return arrow;
    }
    eng::GameObject* hand(const char* name) const {
        for (const eng::Ref<eng::Transform>& t : shooter->arrowsT) {
            if (t->gameObject()->name() == name) {
                return t->gameObject();
            }
        }
        return nullptr;
    }
    static eng::GameObject* box(const char* name, const char* tag, eng::Vector3 at, eng::Vector3 size) {
        eng::GameObject* object = eng::GameObject::Create(name);
        object->setTag(tag);
        object->transform()->setPosition(at);
        object->AddComponent<eng::BoxCollider>()->size = size;
        return object;
    }
    static int arrowsLeft(const char* name = "Stone_Arrow") {
        return player().items.GetItemsCountWithName(name);
    }

    eng::GameObject* eye = nullptr;
    ShootController* shooter = nullptr;
    ItemStack bow;
    ItemStack quiver;
};

TEST_F(ShootTest, ADrawShowsTheHandArrowAndTheReleaseLaunchesCountsWearsAndTakesOneArrow) {
    arm(10);
    shooter->ShootStart();
    EXPECT_TRUE(shooter->isShoot);
    EXPECT_EQ(shooter->arrowPlayer(), hand("Stone_Arrow")->transform());
    EXPECT_TRUE(hand("Stone_Arrow")->activeSelf());
    eng::GameObject* arrow = shooter->bulletObj.get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->name(), "Stone_Arrow");
    EXPECT_FALSE(arrow->activeSelf()) << "parked until the release";
    const int power = player().GetShootingWeaponStat(StatEnum::ATTACK);
    const int durability = bow->itemDurability;

    shooter->ShootEvent();
    EXPECT_FALSE(shooter->isShoot);
    EXPECT_FALSE(hand("Stone_Arrow")->activeSelf());
    EXPECT_TRUE(arrow->activeSelf());
    const Bullet* flight = arrow->GetComponent<Bullet>();
    EXPECT_TRUE(flight->isMove);
    EXPECT_EQ(flight->itemName, "Stone_Arrow");
    EXPECT_FLOAT_EQ(flight->power, static_cast<float>(power));
    EXPECT_EQ(arrow->transform()->position(), eng::Vector3(0.3f, 1.5f, 0.5f));
    EXPECT_EQ(player().statistic->ShootCount, 1);
    EXPECT_LT(bow->itemDurability, durability);
    EXPECT_EQ(arrowsLeft(), 9);
    EXPECT_TRUE(quiver->isEquipped);

    shooter->ShootEvent();  // a release without a draw
    EXPECT_EQ(arrowsLeft(), 9);
    EXPECT_EQ(player().statistic->ShootCount, 1);
}

// It flies where the camera looks, ten units a second, for five seconds; the arrow is reused, and
// once its time is up it neither moves nor hits anything more.
TEST_F(ShootTest, AnArrowThatMeetsNothingStopsAfterFiveSecondsFiftyUnitsOutAndIsReused) {
    arm(10);
    eng::GameObject* arrow = shoot();
    step(4.9f);
    EXPECT_TRUE(arrow->activeSelf());
    step(0.2f);
    EXPECT_FALSE(arrow->activeSelf());
    // It moves on the physics steps that end before its time is up, and on no other.
    int moves = 0;
    const float dt = eng::Time::fixedDeltaTime();
    for (float t = dt; t < Bullet::LIVE_TIME; t += dt) {
        ++moves;
    }
    const eng::Vector3 end = arrow->transform()->position();
    EXPECT_NEAR(end.z - 0.5f, 50, 0.3f);
    EXPECT_NEAR(end.z, 0.5f + 0.2f * static_cast<float>(moves), 1e-3f);
    EXPECT_NEAR(end.y, 1.5f, 1e-3f);

    // Just beyond what its last sweep reached: an arrow that still took a step after its time was up
    // would meet it.
    eng::GameObject* wall = box("Wall", "Animals", {0.3f, 1.5f, end.z + 0.55f + 0.5f}, {4, 4, 1});
    log.clear();
    EXPECT_EQ(shoot(), arrow) << "the parked arrow flies again";
    step(5.2f);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(log.contains("popali")) << "hit after its time was up";
    EXPECT_NEAR(arrow->transform()->position().z, end.z, 1e-3f);
    EXPECT_EQ(PullObjects::instance()->instanceCount("Stone_Arrow"), 1u);
    (void)wall;

    // The camera looks up while the bow points level: the arrow climbs.
    eye->transform()->setEulerAngles({-30, 0, 0});
    arrow = shoot();
    step(1);
    EXPECT_NEAR(arrow->transform()->position().y - 1.5f, 5, 0.3f);
}

TEST_F(ShootTest, TheFirstThingMetOtherThanThePlayerTakesTheShotAndOnlyACreatureIsHurt) {
    arm(10);
    // The player's own body right before the bow is passed through.
    box("Avatar", "Player", {0.3f, 1.5f, 1.5f}, {2, 2, 1});
    eng::GameObject* dodo = box("Dodo", "Animals", {0.3f, 1.5f, 8}, {2, 3, 0.6f});
    auto* unique = dodo->AddComponent<UniqueObject>();
    unique->typeId = 1007;
    unique->uniqueId = 77;
    const int power = player().GetShootingWeaponStat(StatEnum::ATTACK);
    eng::GameObject* arrow = shoot();
    step(1);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_NEAR(arrow->transform()->position().z, 7.6f, 0.5f);
    EXPECT_TRUE(log.contains("popali: Dodo"));
    const std::shared_ptr<AttackAnimal> record = player().animals.GetAnimal(77, 1007);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->hp, 60 - power);
    ASSERT_EQ(record->additem.size(), 1u);
    EXPECT_EQ(record->additem[0].name, "Stone_Arrow") << "the arrow is noted for the loot";

    // A rock takes the arrow and nothing is hurt.
    eng::Destroy(dodo);
    box("Rock", "Untagged", {0.3f, 1.5f, 6}, {2, 2, 1});
    log.clear();
    arrow = shoot();
    step(1);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(log.contains("popali: Rock"));
    EXPECT_EQ(record->hp, 60 - power);
}

// The quiver's stack running out: the first stack of the same arrows, in inventory order, is equipped.
TEST_F(ShootTest, AQuiverAboutToRunDryTakesTheFirstStackOfTheSameArrows) {
    struct Case {
        const char* what;
        int earlier;  // a stack before the quiver's, 0 for none
        int quiver;
        int later;     // after it
        int equipped;  // which one the quiver holds after the shot: 0 earlier, 1 quiver, 2 later
    };
    for (const Case& c : {Case{"the last arrow, another stack after", 0, 1, 7, 2},
                          Case{"two left, an earlier stack", 5, 2, 0, 0}, Case{"two left, alone", 0, 2, 0, 1},
                          Case{"three left, an earlier stack", 5, 3, 0, 1}}) {
        SCOPED_TRACE(c.what);
        MyPlayer::NewGame();
        bow = stack("Wooden_Bow", 1);
        player().EquipItem(bow, true);
        ItemStack stacks[3];
        if (c.earlier) {
            stacks[0] = stack("Stone_Arrow", c.earlier);
        }
        stacks[1] = stack("Stone_Arrow", c.quiver);
        player().EquipItem(stacks[1], true);
        if (c.later) {
            stacks[2] = stack("Stone_Arrow", c.later);
        }
        shoot();
        const ItemStack now = player().items.GetItemInSlot(EquipedSlot::Quiver);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now, stacks[c.equipped]);
        EXPECT_EQ(arrowsLeft(), c.earlier + c.quiver + c.later - 1);
    }
}

TEST_F(ShootTest, CanAttackNeedsArrowsOnlyWithABow) {
    EXPECT_TRUE(ShootController::CanAttack()) << "no bow, no quiver";
    bow = stack("Wooden_Bow", 1);
    player().EquipItem(bow, true);
    EXPECT_FALSE(ShootController::CanAttack()) << "a bow and an empty quiver";
    quiver = stack("Stone_Arrow", 1);
    player().EquipItem(quiver, true);
    EXPECT_TRUE(ShootController::CanAttack());
    player().UnEquipItem(EquipedSlot::BothArm, true);
    player().UnEquipItem(EquipedSlot::Quiver, true);
    EXPECT_TRUE(ShootController::CanAttack()) << "no bow, an empty quiver";
}

TEST_F(ShootTest, ADrawWhoseReleaseNeverCameGivesWayToTheNextAndAnEmptiedQuiverLaunchesNothing) {
    arm(10);
    ItemStack bone = stack("Bone_Arrow", 4);
    shooter->ShootStart();
    ASSERT_EQ(shooter->bulletObj->name(), "Stone_Arrow");
    // The clip was cut short; the next draw is of other arrows.
    player().EquipItem(bone, true);
    shooter->ShootStart();
    EXPECT_FALSE(hand("Stone_Arrow")->activeSelf());
    EXPECT_TRUE(hand("Bone_Arrow")->activeSelf());
    ASSERT_TRUE(shooter->bulletObj);
    EXPECT_EQ(shooter->bulletObj->name(), "Bone_Arrow");
    shooter->ShootEvent();
    EXPECT_EQ(arrowsLeft("Bone_Arrow"), 3);
    EXPECT_EQ(arrowsLeft("Stone_Arrow"), 10);

    // The quiver emptied between the draw and the release: nothing flies, counts or leaves the bag.
    shooter->ShootStart();
    eng::GameObject* pending = shooter->bulletObj.get();
    player().UnEquipItem(EquipedSlot::Quiver, true);
    shooter->ShootEvent();
    EXPECT_FALSE(shooter->isShoot);
    EXPECT_FALSE(hand("Bone_Arrow")->activeSelf());
    EXPECT_FALSE(pending->activeSelf());
    EXPECT_EQ(arrowsLeft("Bone_Arrow"), 3);
    EXPECT_EQ(player().statistic->ShootCount, 1);
}

// Arrows with neither a projectile nor a hand arrow: the shot still counts, wears and takes one.
TEST_F(ShootTest, ArrowsWithoutAProjectileAreStillShotAndTaken) {
    define("Test_Dart", EquipedSlot::Quiver, WeaponType::Ammunition, 20);
    bow = stack("Wooden_Bow", 1);
    player().EquipItem(bow, true);
    quiver = stack("Test_Dart", 5);
    player().EquipItem(quiver, true);
    EXPECT_EQ(shooter->arrowPlayer(), nullptr);
    EXPECT_EQ(shoot(), nullptr);
    EXPECT_TRUE(log.contains("PullObjects: Can't load Test_Dart"));
    EXPECT_EQ(arrowsLeft("Test_Dart"), 4);
    EXPECT_EQ(player().statistic->ShootCount, 1);
}

}  // namespace
