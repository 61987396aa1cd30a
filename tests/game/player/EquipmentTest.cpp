#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/MySound.h"
#include "game/core/WorldEvents.h"
#include "game/player/EquipmentController.h"
#include "game/player/EquipmentManager.h"
#include "game/player/PlayerSound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/Torch.h"
#include "game/world/PullObjects.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

constexpr const char* kRight = "Model/Pose/ArmR/HandR";
constexpr const char* kLeft = "Model/Pose/ArmL/HandL";
constexpr const char* kBothRight = "Model/Pose/ArmR/BothHandR";
constexpr const char* kHelmet = "Model/Pose/Head/HelmetPoint";
constexpr const char* kHat = "Model/Pose/Head/HatPoint";

// The shipped avatar in an empty scene with an object pool, wearing what the shipped items equip.
class EquipmentTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine().scenes().CreateScene("Stage");
        pool = eng::GameObject::Create("Pool")->AddComponent<PullObjects>();
        avatar = eng::Instantiate("prefab/Player/PersonCharacter");
        ASSERT_NE(avatar, nullptr);
        frames(1);
        motor = avatar->GetComponent<ThirdPersonCharacter>();
        manager = avatar->GetComponent<EquipmentManager>();
        controller = motor->EquipmentController.get();
        animator = motor->m_Animator();
        sound = avatar->GetComponent<PlayerSound>();
        ASSERT_TRUE(motor && manager && controller && animator && sound);
    }

    eng::Transform* at(const char* path) const { return avatar->transform()->Find(path); }
    // The live models hanging from an attachment point.
    std::vector<std::string> held(const char* path) const {
        std::vector<std::string> names;
        eng::Transform* point = at(path);
        for (int i = 0; point && i < point->childCount(); ++i) {
            eng::GameObject* model = point->GetChild(i)->gameObject();
            if (!model->destroyRequested() && model->activeInHierarchy()) {
                names.push_back(model->name());
            }
        }
        return names;
    }
    bool shown(const char* path) const { return at(path)->gameObject()->activeInHierarchy(); }
    // The material a body mesh draws; "" when it draws nothing.
    std::string skin(const char* path) const {
        const eng::MeshRenderer* r = at(path)->gameObject()->GetComponent<eng::MeshRenderer>();
        if (!r->enabled() || r->sharedMaterials.empty() || !r->sharedMaterials.front()) {
            return r->enabled() ? "own" : "";
        }
        return r->sharedMaterials.front()->color.toHex();
    }
    ItemStack give(const std::string& name) { return player().AddItem(name, 1, "World").front(); }
    ItemStack wear(const std::string& name) {
        ItemStack stack = give(name);
        player().EquipItem(stack, true);
        return stack;
    }
    // Long enough for a hide and the take that waits for it.
    void switchEnds() { step(1.6f); }

    using Names = std::vector<std::string>;

    PullObjects* pool = nullptr;
    eng::GameObject* avatar = nullptr;
    ThirdPersonCharacter* motor = nullptr;
    EquipmentManager* manager = nullptr;
    EquipmentController* controller = nullptr;
    eng::Animator* animator = nullptr;
    PlayerSound* sound = nullptr;
};

// The worked switch: the sword goes over the shoulder before the axe comes out, the hand reaching
// each at the clips' events; while it runs the motor refuses jumps.
TEST_F(EquipmentTest, AHandItemIsTakenAndHiddenThroughTheClipEvents) {
    ItemStack sword = wear("Stone_Sword");
    EXPECT_TRUE(motor->isSwitchingWeapon);
    EXPECT_TRUE(held(kRight).empty()) << "not before the hand reaches it";
    step(0.15f);
    EXPECT_FALSE(animator->GetBool("TakeHideAction")) << "used up as the clip starts";
    EXPECT_FLOAT_EQ(animator->GetFloat("TakeSlot"), 1);
    step(0.4f);
    EXPECT_EQ(held(kRight), Names{"Stone_Sword"});
    switchEnds();
    EXPECT_FALSE(motor->isSwitchingWeapon);
    ASSERT_TRUE(sound->sndEquipItemSword);
    EXPECT_EQ(sound->sndEquipItemSword->audio()->startCount(), 1) << "the sword's sound as the hand takes it";

    ItemStack axe = give("Stone_Axe");
    player().EquipItem(axe, true);
    EXPECT_EQ(manager->pendingHide(), sword);
    EXPECT_EQ(manager->pendingTake(), axe) << "waits for the hide";
    EXPECT_FALSE(animator->GetBool("TakeOrHide"));
    step(0.5f);
    EXPECT_TRUE(held(kRight).empty()) << "the sword is put away first";
    switchEnds();
    EXPECT_EQ(held(kRight), Names{"Stone_Axe"});
    EXPECT_FALSE(motor->isSwitchingWeapon);
    EXPECT_EQ(manager->pendingTake(), nullptr);
    EXPECT_EQ(manager->pendingHide(), nullptr);
    EXPECT_FLOAT_EQ(animator->GetFloat("TakeSlot"), 1);

    player().EquipItem(axe, false);
    switchEnds();
    EXPECT_TRUE(held(kRight).empty());
    EXPECT_FALSE(motor->isSwitchingWeapon);
    EXPECT_EQ(pool->instanceCount("Stone_Axe"), 0u) << "given back to the pool for good";
}

TEST_F(EquipmentTest, TwoFastEquipsWhileAHideRunsTakeOutOnlyTheLast) {
    wear("Stone_Sword");
    switchEnds();
    wear("Stone_Axe");
    step(0.1f);
    wear("Stone_Club");
    switchEnds();
    EXPECT_EQ(held(kRight), Names{"Stone_Club"});
    EXPECT_EQ(pool->instanceCount("Stone_Axe"), 0u) << "never taken out";
    EXPECT_FALSE(motor->isSwitchingWeapon);
}

// A lance takes both hands: the sword and the torch go at the moment it is taken; a torch then
// takes the lance's place in the hands.
TEST_F(EquipmentTest, TwoHandedAndSingleHandedItemsClearEachOtherAtTheTake) {
    wear("Stone_Sword");
    switchEnds();
    wear("Torch");
    switchEnds();
    ASSERT_EQ(held(kRight), Names{"Stone_Sword"});
    ASSERT_EQ(held(kLeft), Names{"Torch"});

    wear("Stone_Lance");
    switchEnds();
    switchEnds();
    EXPECT_EQ(held(kBothRight), Names{"Stone_Lance"});
    EXPECT_TRUE(held(kRight).empty());
    EXPECT_TRUE(held(kLeft).empty());

    wear("Torch");
    switchEnds();
    switchEnds();
    EXPECT_TRUE(held(kBothRight).empty()) << "the lance is no longer held";
    EXPECT_EQ(held(kLeft), Names{"Torch"});
    EXPECT_FALSE(motor->isSwitchingWeapon);
}

// Armour and the quiver change at once, without a clip.
TEST_F(EquipmentTest, ArmourShowsAtOnceAndTheHatHidesTheHelmet) {
    EXPECT_EQ(skin("Model/Pose/LegL/Pants"), "own") << "the default trousers of the template";
    ItemStack helmet = wear("Iron_Helmet");
    EXPECT_EQ(held(kHelmet), Names{"Iron_Helmet"});
    ItemStack hat = wear("Straw_Hat");
    EXPECT_TRUE(held(kHelmet).empty());
    EXPECT_EQ(held(kHat), Names{"Straw_Hat"});
    player().EquipItem(hat, false);
    EXPECT_EQ(held(kHelmet), Names{"Iron_Helmet"}) << "the helmet comes back";
    EXPECT_TRUE(held(kHat).empty());
    ItemStack mask = wear("Diving_Mask");
    EXPECT_TRUE(shown("Model/Pose/Head/DivingMask"));
    EXPECT_TRUE(held(kHelmet).empty());
    player().EquipItem(helmet, false);
    EXPECT_TRUE(held(kHelmet).empty()) << "the mask still hides the head";

    ItemStack coat = wear("Leather_Coat");
    ItemStack pants = wear("Iron_Pants");
    ItemStack shoes = wear("Bone_Shoes");
    ItemStack arrows = wear("Stone_Arrow");
    EXPECT_EQ(skin("Model/Pose/Body/Coat"), "#8B5A2BFF");
    EXPECT_EQ(skin("Model/Pose/ArmR/Sleeve"), "#8B5A2BFF");
    EXPECT_EQ(skin("Model/Pose/LegR/Pants"), "#A2AAB3FF");
    EXPECT_EQ(skin("Model/Pose/LegL/Shoe"), "#E6DEC4FF");
    EXPECT_TRUE(shown("Model/Pose/Body/Quiver/StoneTips"));
    EXPECT_FALSE(motor->isSwitchingWeapon);

    for (const ItemStack& off : {mask, coat, pants, shoes, arrows}) {
        player().EquipItem(off, false);
    }
    EXPECT_FALSE(shown("Model/Pose/Head/DivingMask"));
    EXPECT_EQ(skin("Model/Pose/Body/Coat"), "") << "an empty material list draws nothing";
    EXPECT_EQ(skin("Model/Pose/LegL/Pants"), "#5A4632FF") << "the default trousers again";
    EXPECT_EQ(skin("Model/Pose/LegL/Shoe"), "");
    EXPECT_FALSE(shown("Model/Pose/Body/Quiver"));
}

// The tool swap of a gathering action happens at once, without the take clip, and so does the
// return of what the hand held.
TEST_F(EquipmentTest, TheQuickSwapOfGatheringShowsTheToolAtOnce) {
    wear("Stone_Sword");
    switchEnds();
    ItemStack axe = give("Stone_Axe");
    player().QuickEquipItem(axe, true, true);
    EXPECT_EQ(held(kRight), Names{"Stone_Axe"});
    EXPECT_FALSE(motor->isSwitchingWeapon);
    EXPECT_FALSE(animator->GetBool("TakeHideAction")) << "no clip asked for";
    step(0.2f);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Take"));
    player().QuickReturnItem();
    EXPECT_EQ(held(kRight), Names{"Stone_Sword"});
    EXPECT_FALSE(motor->isSwitchingWeapon);
}

// Swimming hides the hands; an attack in the water shows the held weapons at once, however often
// it is pressed.
TEST_F(EquipmentTest, TheInstantPathShowsHeldWeaponsOnceWithoutAClip) {
    wear("Stone_Sword");
    wear("Torch");
    switchEnds();
    switchEnds();
    controller->ClearWeapons();
    EXPECT_TRUE(held(kRight).empty());
    EXPECT_TRUE(held(kLeft).empty());
    EXPECT_TRUE(player().items.GetItemInSlotEqiped(EquipedSlot::RightArm)) << "still equipped";
    controller->ReEquipWeaponsNoAnimation();
    controller->ReEquipWeaponsNoAnimation();
    EXPECT_EQ(held(kRight), Names{"Stone_Sword"});
    EXPECT_EQ(held(kLeft), Names{"Torch"});
    EXPECT_FALSE(motor->isSwitchingWeapon);
}

// Death, mounting and the load cut a running clip short; what it was to do is done at once and the
// motor does not stay switching (which would refuse every later jump).
TEST_F(EquipmentTest, ASwitchCutShortIsFinishedAtOnce) {
    struct Case {
        const char* what;
        void (*cut)(ThirdPersonCharacter&);
    } cases[] = {{"death", [](ThirdPersonCharacter& m) { m.SetDeathAnim(1); }},
                 {"the load lifting death", [](ThirdPersonCharacter& m) { m.SetDeathAnim(0); }},
                 {"mounting", [](ThirdPersonCharacter& m) { m.SetRiding(true); }}};
    for (const Case& c : cases) {
        ItemStack sword = wear("Stone_Sword");
        step(0.1f);
        ASSERT_TRUE(motor->isSwitchingWeapon) << c.what;
        c.cut(*motor);
        EXPECT_FALSE(motor->isSwitchingWeapon) << c.what;
        EXPECT_EQ(held(kRight), Names{"Stone_Sword"}) << c.what;
        player().EquipItem(sword, false);
        c.cut(*motor);
        EXPECT_TRUE(held(kRight).empty()) << c.what;
        motor->SetDeathAnim(0);
        motor->SetRiding(false);
        switchEnds();
        EXPECT_FALSE(motor->isSwitchingWeapon) << c.what << ": the clip's own end changes nothing";
        EXPECT_TRUE(held(kRight).empty()) << c.what;
    }
}

TEST_F(EquipmentTest, AnItemWithoutAModelLogsOnceAndAttachesNothingAndAnUnwornOneIsOnlyNoted) {
    define("Test_Plain_Sword", EquipedSlot::RightArm, WeaponType::Sword);
    ItemStack plain = wear("Test_Plain_Sword");
    switchEnds();
    EXPECT_TRUE(held(kRight).empty());
    EXPECT_FALSE(motor->isSwitchingWeapon);
    player().EquipItem(plain, false);
    player().EquipItem(plain, true);
    switchEnds();
    int lines = 0;
    for (const auto& line : log.lines()) {
        lines += line.text.find("\"Test_Plain_Sword\" has no model") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);

    // A stack that is not worn anywhere only leaves the developer's line.
    BuildSettings::SetDebugForTests(true);
    eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
    manager->EqipItem(give("Wood"));
    manager->QuickEqipItem(give("Wood"));
    step(0.2f);
    BuildSettings::SetDebugForTests(false);
    EXPECT_TRUE(log.contains("Not eqip Wood to Inventory"));
    EXPECT_FALSE(motor->isSwitchingWeapon);
}

TEST_F(EquipmentTest, TheTakeSlotNamesTheArm) {
    define("Test_Odd_Pole", EquipedSlot::BothArm);
    struct Case {
        const char* item;
        float slot;
    } cases[] = {{"Stone_Sword", 1}, {"Torch", 2},       {"Iron_Lance", 3},
                 {"Long_Bow", 4},    {"Iron_Helmet", 0}, {"Test_Odd_Pole", 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ThirdPersonCharacter::GetTakeSlot(give(c.item)), c.slot) << c.item;
    }
    EXPECT_FLOAT_EQ(ThirdPersonCharacter::GetTakeSlot(nullptr), 0);
}

// The torch's flame burns and its light follows the curve, over again every 3 s.
TEST_F(EquipmentTest, TheHeldTorchIsLitAndFlickersOnAThreeSecondCycle) {
    wear("Torch");
    switchEnds();
    eng::Transform* model = at(kLeft)->GetChild(0);
    EXPECT_TRUE(model->Find("Flame")->gameObject()->activeSelf());
    Torch* torch = model->Find("Light")->gameObject()->GetComponent<Torch>();
    eng::Light* light = torch->GetComponent<eng::Light>();
    // Physics steps of 0.02 s: the timer wraps to 0 once it reaches 3 s, and the light reads the
    // curve at the timer.
    std::vector<int> wraps;
    float lowest = 10;
    float highest = 0;
    for (int i = 1; i <= 400; ++i) {
        const float before = torch->timer;
        engine().StepFrames(1, 0.02f);
        if (torch->timer < before) {
            wraps.push_back(i);
        }
        EXPECT_LT(torch->timer, Torch::kPeriod);
        EXPECT_FLOAT_EQ(light->intensity, Torch::Evaluate(torch->ac, torch->timer));
        lowest = std::min(lowest, light->intensity);
        highest = std::max(highest, light->intensity);
    }
    ASSERT_GE(wraps.size(), 2u);
    for (std::size_t i = 1; i < wraps.size(); ++i) {
        EXPECT_NEAR(wraps[i] - wraps[i - 1], 150, 1) << "every 3 s";
    }
    EXPECT_LT(lowest, highest) << "it flickers";

    const std::vector<eng::Vector2> curve{{0, 1}, {1, 3}, {3, 2}};
    EXPECT_FLOAT_EQ(Torch::Evaluate(curve, 0.5f), 2);
    EXPECT_FLOAT_EQ(Torch::Evaluate(curve, 2), 2.5f);
    EXPECT_FLOAT_EQ(Torch::Evaluate(curve, -1), 1);
    EXPECT_FLOAT_EQ(Torch::Evaluate(curve, 5), 2);
    EXPECT_FLOAT_EQ(Torch::Evaluate({}, 1), 0);
}

// Each blow on a resource puts chips at the axe's edge; the effect returns to the pool when its
// particles are gone, so the pool keeps one effect however many blows land.
TEST_F(EquipmentTest, ABlowPutsAPooledEffectAtTheStrikingPartThatReturnsWhenItEnds) {
    wear("Stone_Axe");
    switchEnds();
    for (int blow = 0; blow < 3; ++blow) {
        WorldEvents::AttackResource();
        eng::GameObject* chips = pool->transform()->Find("_Sawdust")->GetChild(0)->gameObject();
        EXPECT_TRUE(chips->activeSelf());
        const eng::Vector3 edge = at(kRight)->Find("Stone_Axe/EffectPoint")->position();
        EXPECT_LT((chips->transform()->position() - edge).magnitude(), 1e-4f);
        step(0.1f);
        EXPECT_GT(chips->GetComponent<eng::ParticleSystem>()->particleCount(), 0);
        step(1);
        EXPECT_FALSE(chips->activeSelf()) << "its particles are gone";
    }
    EXPECT_EQ(pool->instanceCount("Sawdust"), 1u);
    EXPECT_EQ(pool->instanceCount("HitSpark"), 0u) << "a pickaxe's";
}

}  // namespace
