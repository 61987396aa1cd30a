/*
 * Runs the player's avatar in the loaded island scene and checks its movement, swimming, weapons
 * and the view effects tied to them. The fixture registers virtual axes under the names the
 * control reads, so a test sets a stick value, lets frames or seconds pass and then looks at the
 * motor's flags, the animator's parameters or the body. Helpers place the avatar afloat, submerged
 * or on land and wait until the motor has noticed. Much of the behaviour is timed, so the lengths
 * of the steps are chosen to fall just inside or just outside a delay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "game/animals/PetController.h"
#include "game/core/AverageFPS.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/core/MySound.h"
#include "game/core/SceneController.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/GameDifficult.h"
#include "game/player/CameraClipLayer.h"
#include "game/player/EquipmentController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelUnderwater.h"
#include "game/player/PlayerSound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// The shipped avatar on the shipped island, driven through the same named axes the HUD feeds.
class AvatarTest : public test::PlayerTest {
protected:
    // A failed fatal assertion here keeps the test body from running, so the tests can use
    // control, motor and animator without checking them again.
    void SetUp() override {
        PlayerTest::SetUp();
        ASSERT_TRUE(loadScene("Island_1"));
        frames(2);
        control = UserControlPerson::instance();
        ASSERT_NE(control, nullptr);
        motor = control->m_Character.get();
        ASSERT_NE(motor, nullptr);
        animator = motor->m_Animator();
        ASSERT_NE(animator, nullptr);
        // The order fixes the indices that stick() and swimAxis() use: 0 and 1 for the stick, 2
        // for swimming.
        for (const char* name : {"Horizontal", "Vertical", "SwimmingVirtualAxis"}) {
            axes.push_back(std::make_shared<eng::VirtualAxis>(name));
            eng::CrossPlatformInputManager::RegisterVirtualAxis(axes.back());
        }
        // Gives the avatar time to settle on the ground, which several tests assert at their
        // start.
        step(0.5f);
    }
    // The axes are registered with a global manager, so they are removed before the scene goes.
    // After a failed SetUp the list may be empty and the loop does nothing.
    void TearDown() override {
        for (auto& a : axes) {
            a->Remove();
        }
        PlayerTest::TearDown();
    }
    void stick(float x, float y) {
        axes[0]->Update(x);
        axes[1]->Update(y);
    }
    void swimAxis(float a) { axes[2]->Update(a); }
    eng::Rigidbody* body() const { return control->GetComponent<eng::Rigidbody>(); }
    // Floating at the surface of the bay behind the spawn point (the sea's surface is at 35).
    void floatInTheBay() {
        // The feet go to 33.9. The head point, 1.2 higher, is then at 35.1, just above the
        // surface, which makes this floating and not diving.
        control->SetPosition({0, 35 - 1.1f, 45}, eng::Quaternion::identity());
        step(0.2f);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on,
        // with the failure recorded.
        ASSERT_TRUE(motor->onWater);
    }
    // Deep in the bay, the head well under the surface.
    void diveInTheBay() {
        // With the feet at 30 the head point is at 31.2, almost four units below the surface.
        control->SetPosition({0, 30, 45}, eng::Quaternion::identity());
        step(0.2f);
        ASSERT_TRUE(motor->inWater);
    }
    // On the plateau beside the spawn point, out of the water.
    void standOnLand() {
        control->SetPosition({30, 40.05f, 30}, eng::Quaternion::identity());
        // A full second outlasts the half second for which the avatar still counts as grounded
        // after leaving the water.
        step(1);
        ASSERT_FALSE(motor->inWater || motor->onWater);
    }
    // A stack of a new definition in its slot, equipped.
    ItemStack hold(const std::string& name, EquipedSlot slot) {
        // Whatever its name, the definition gets the same weapon type, so any difference between
        // the codes read later comes from the name and the slot.
        define(name, slot, WeaponType::Sword);
        ItemStack stack = player().AddItem(name, 1, "World").front();
        player().EquipItem(stack, true);
        return stack;
    }
    // The shipped sword in the right hand, taken out.
    void holdSword() {
        player().EquipItem(player().AddItem("Stone_Sword", 1, "World").front(), true);
        // The model is brought out over time, hence the wait before checking the hand.
        step(1);
        ASSERT_FALSE(weaponsHidden());
    }
    // The right hand holds no model.
    bool weaponsHidden() const {
        // Looks for a child of the hand that is active and not waiting to be destroyed; a model
        // already given up may still hang there for a while. If the hand is not found, the answer
        // is true as well.
        const eng::Transform* hand = control->transform()->Find("Model/Pose/ArmR/HandR");
        for (int i = 0; hand && i < hand->childCount(); ++i) {
            const eng::GameObject* model = hand->GetChild(i)->gameObject();
            if (!model->destroyRequested() && model->activeInHierarchy()) {
                return false;
            }
        }
        return true;
    }
    // The HUD's overlay, hidden until the first dive.
    static PanelUnderwater* underwaterView() {
        // Call this before the avatar first dives, as it also expects the overlay to be inactive.
        // The result may be null, so callers assert on it.
        const SceneController* hud = SceneController::instance;
        PanelUnderwater* view = hud ? hud->UnderwaterPanel.get() : nullptr;
        EXPECT_NE(view, nullptr);
        if (view) {
            EXPECT_FALSE(view->gameObject()->activeSelf());
            EXPECT_FALSE(view->UnderwaterEffect->gameObject()->activeSelf());
        }
        return view;
    }

    UserControlPerson* control = nullptr;
    ThirdPersonCharacter* motor = nullptr;
    eng::Animator* animator = nullptr;
    std::vector<std::shared_ptr<eng::VirtualAxis>> axes;
};

TEST_F(AvatarTest, AnyStickDeflectionIsAWholeStepThatTheRunToggleAndBattleHalve) {
    struct Case {
        float stick;
        bool run;
        bool battle;
        float forward;
    } cases[] = {{1, true, false, 1}, {1, false, false, 0.5f}, {0.2f, true, false, 1}, {1, true, true, 0.5f}};
    // The deflection does not scale the speed: 0.2 with the run toggle gives 1, just as a full
    // stick does. Walking gives 0.5, and battle brings a running avatar down to the same 0.5.
    for (const Case& c : cases) {
        control->isRunning = c.run;
        motor->inButtle = c.battle;
        stick(0, c.stick);
        // Forward approaches its target gradually, so it is read after a second and with a small
        // tolerance.
        step(1);
        EXPECT_NEAR(animator->GetFloat("Forward"), c.forward, 0.02f) << c.stick << " run " << c.run;
        // IsRun stands for any movement here; it is expected in the walking case too, where the
        // run toggle is off.
        EXPECT_TRUE(animator->GetBool("IsRun"));
        EXPECT_TRUE(motor->isMovig);
        stick(0, 0);
        motor->inButtle = false;
        step(1);
        EXPECT_FALSE(motor->isMovig);
        EXPECT_FALSE(animator->GetBool("IsRun"));
    }
}

TEST_F(AvatarTest, AJumpStandingStillGoesStraightUpAtTwelveAndBattleRefusesIt) {
    ASSERT_TRUE(motor->isGrounded);
    motor->inButtle = true;
    // Battle refuses the click itself, so the flag can be checked without running a frame.
    control->JumpClick();
    EXPECT_FALSE(motor->jumping);
    motor->inButtle = false;

    control->JumpClick();
    ASSERT_TRUE(motor->jumping);
    const float y = control->position().y;
    // The click only raises the jumping flag. The next frame turns it into upward velocity and
    // clears it.
    frames(1);
    EXPECT_FALSE(motor->jumping);
    EXPECT_GT(body()->velocity().y, 9.0f) << "12 up, less the gravity of a step or two";
    EXPECT_NEAR(body()->velocity().x, 0, 0.01f);
    EXPECT_NEAR(body()->velocity().z, 0, 0.01f);
    step(0.15f);
    // About 12 units a second for 0.15 seconds is some 1.8 units before gravity, comfortably above
    // the half unit required.
    EXPECT_GT(control->position().y, y + 0.5f);
    step(1.5f);
    EXPECT_TRUE(motor->isGrounded) << "back down";
    EXPECT_NEAR(control->position().y, y, 0.05f);
}

TEST_F(AvatarTest, SinkingAtTheSurfaceDivesAtOnceRefillsTheOxygenAndTheChecksRest) {
    floatInTheBay();
    MyPlayer& player = MyPlayer::instance();
    // Without draining some first, the oxygen would equal its maximum whether or not the dive
    // refilled it.
    player.AddOxygen(-50);
    PlayerSound* sound = PlayerSound::instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->sndSwimDown);
    // Taken before the dive so the sound can be counted as exactly one more start, whatever played
    // earlier.
    const int dives = sound->sndSwimDown->audio()->startCount();
    swimAxis(-1);
    // One frame has to do: the dive follows from the axis, not from the head being found under
    // water.
    frames(1);
    EXPECT_TRUE(motor->inWater);
    EXPECT_FALSE(motor->onWater);
    EXPECT_EQ(player.stats.GetStatValue(StatEnum::OXYGEN), player.stats.GetStatValue(StatEnum::MAX_OXYGEN));
    EXPECT_EQ(sound->sndSwimDown->audio()->startCount(), dives + 1);
    swimAxis(0);
    // The head is still above the surface, yet no check comes up for half a second.
    step(0.4f);
    EXPECT_TRUE(motor->inWater);
}

TEST_F(AvatarTest, RisingTipsTheHeadUpToFortyDegreesAndSurfacingGlidesToTheSwimmingDepth) {
    control->SetPosition({0, 30, 45}, eng::Quaternion::identity());
    step(0.2f);
    ASSERT_TRUE(motor->inWater);
    swimAxis(1);
    step(0.5f);
    float pitch = control->transform()->eulerAngles().x;
    // Euler angles come back as 0 to 360, so an upward tilt of 30 degrees reads 330 and is mapped
    // to -30. Looking up is negative.
    pitch = pitch > 180 ? pitch - 360 : pitch;
    EXPECT_LT(pitch, -20.0f);
    // The extra hundredth allows for rounding at the limit of 40.
    EXPECT_GE(pitch, -40.01f);
    step(2);
    swimAxis(0);
    EXPECT_TRUE(motor->onWater);
    step(1.5f);
    // Without any input the avatar ends with its feet 1.1 below the surface, at 33.9, the depth
    // floatInTheBay() starts from.
    EXPECT_NEAR(control->position().y, 35 - 1.1f, 0.01f);
    pitch = control->transform()->eulerAngles().x;
    EXPECT_NEAR(pitch > 180 ? pitch - 360 : pitch, 0, 0.5f) << "level again";
}

TEST_F(AvatarTest, FallingOutOfTheWorldOnHardDropsTheBagWhereTheAvatarLastStood) {
    MyPlayer& player = MyPlayer::instance();
    player.difficult->difficult = Difficult::HARD;
    // Kept as a copy from before the fall, to compare with the place of the drop.
    const eng::Vector3 stood = control->position();
    ASSERT_TRUE(motor->lastGroundedPosition());

    struct Drops {
        std::vector<eng::Vector3> at;
        // Records where the avatar is while the event is being sent. This catches the order of the
        // rescue: first back to the last ground position, then the drop, then on to the bed.
        void OnDrop(EventPlayerDropItem&) { at.push_back(UserControlPerson::instance()->position()); }
    } drops;
    Events::instance().AddListener(&drops, &Drops::OnDrop);
    // One unit below the limit is enough to count as fallen out of the world.
    control->transform()->setPosition({0, control->fallLimit - 1, 0});
    frames(2);
    // The listener is a local object, so it is removed before the assertion below can leave the
    // test early.
    Events::instance().RemoveListener(&drops, &Drops::OnDrop);
    ASSERT_EQ(drops.at.size(), 1u) << "once a fall";
    EXPECT_LT(eng::Vector3::distance(drops.at[0], stood), 0.05f);
    EXPECT_GT(control->position().y, control->fallLimit) << "back at the bed";
}

TEST_F(AvatarTest, TheHeldStacksGiveTheWeaponAndHandCodes) {
    struct Case {
        const char* right;
        const char* both;
        const char* left;
        int weapon;
        float hands;
    };
    // The weapon code follows the words in the name, with case respected: Axe gives 2, while
    // stone_axe gives 0 and Pickaxe has its own 3. Sword and Club share 4, and a name without a
    // known word gives 0. The hand code is 0 for empty hands, 1 for the right or both, 2 for the
    // left alone and 1.5 for right and left together.
    const Case cases[] = {
        {"Test_Stone_Sword", nullptr, "Test_Torch", 4, 1.5f},
        {nullptr, "Test_Long_Bow", nullptr, 1, 1},
        {"Test_Stone_Axe", nullptr, nullptr, 2, 1},
        {"Test_Pickaxe", nullptr, nullptr, 3, 1},
        {"Test_Big_Club", nullptr, "Test_Torch", 4, 1.5f},
        {"Test_Hammer", nullptr, nullptr, 0, 1},
        {"Test_stone_axe", nullptr, nullptr, 0, 1},
        {nullptr, "Test_Lance", nullptr, 5, 1},
        {nullptr, "Test_Sling", nullptr, 0, 1},
        {nullptr, nullptr, "Test_Torch", 0, 2},
        {nullptr, nullptr, nullptr, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.right ? c.right : "-") + " / " + (c.both ? c.both : "-") + " / " +
                     (c.left ? c.left : "-"));
        // Empties the slots first, so nothing held in the previous case adds to the codes of this
        // one.
        for (EquipedSlot slot : {EquipedSlot::RightArm, EquipedSlot::BothArm, EquipedSlot::LeftArm}) {
            player().UnEquipItem(slot, false);
        }
        // Test_Torch occurs in several cases, so a running number keeps each definition's name
        // new. It also shows that the word may stand inside the name: the third case holds
        // Test_Stone_Axe_3 and still gives 2.
        const std::string tag = "_" + std::to_string(++n);
        if (c.right) {
            hold(c.right + tag, EquipedSlot::RightArm);
        }
        if (c.both) {
            hold(c.both + tag, EquipedSlot::BothArm);
        }
        if (c.left) {
            hold(c.left + tag, EquipedSlot::LeftArm);
        }
        // Seeded with a value that no case expects, so even an expected 0 has to be written by the
        // two calls below.
        animator->SetInteger("WeaponType", -1);
        animator->SetFloat("FloatWeaponType", -1);
        animator->SetFloat("MovementType", -1);
        motor->SwitchWeaponType();
        motor->SwitchMovementType();
        EXPECT_EQ(animator->GetInteger("WeaponType"), c.weapon);
        EXPECT_FLOAT_EQ(animator->GetFloat("FloatWeaponType"), static_cast<float>(c.weapon));
        EXPECT_FLOAT_EQ(animator->GetFloat("MovementType"), c.hands);
    }
}

TEST_F(AvatarTest, TheAttackAndActionButtonsDoNothingInTheAir) {
    const struct {
        const char* parameter;
        void (*press)(ThirdPersonCharacter&);
    } buttons[] = {
        {"Attack", [](ThirdPersonCharacter& m) { m.AttackButtonClick(); }},
        {"AttackDistance", [](ThirdPersonCharacter& m) { m.AttackDistanceButtonClick(); }},
        {"Action", [](ThirdPersonCharacter& m) { m.ActionButtonClick(false); }},
        {"HandAction", [](ThirdPersonCharacter& m) { m.ActionButtonClick(true); }},
    };
    // High enough that the avatar is still falling after the short step, when the buttons are
    // tried.
    control->SetPosition({30, 60, 30}, eng::Quaternion::identity());
    step(0.1f);
    ASSERT_FALSE(motor->isGrounded);
    for (const auto& b : buttons) {
        b.press(*motor);
        EXPECT_FALSE(animator->GetBool(b.parameter)) << b.parameter << " in the air";
    }
    step(2);
    ASSERT_TRUE(motor->isGrounded);
    for (const auto& b : buttons) {
        b.press(*motor);
        EXPECT_TRUE(animator->GetBool(b.parameter)) << b.parameter << " on the ground";
        // Cleared by hand, so a parameter set by one button is not still on when the next is
        // pressed.
        animator->SetBool(b.parameter, false);
    }
}

// Swimming with the stick held puts the hand items away; the attack button takes them out at once and
// keeps them out for a second, after which the strokes put them away again.
TEST_F(AvatarTest, UnderWaterTheAttackButtonShowsTheWeaponsAtOnceForASecond) {
    // The sword must be out before the dive; otherwise an empty hand would pass for a hidden
    // weapon.
    holdSword();
    diveInTheBay();
    stick(1, 0);
    step(0.2f);
    ASSERT_TRUE(weaponsHidden());
    motor->AttackButtonClick();
    EXPECT_FALSE(weaponsHidden()) << "at once, without the take animation";
    EXPECT_TRUE(animator->GetBool("Attack"));
    // The stick stays held throughout, so only the timer keeps the sword out: 0.8 seconds are
    // inside the second, 0.8 + 0.4 = 1.2 are past it.
    step(0.8f);
    EXPECT_FALSE(weaponsHidden()) << "within the second";
    step(0.4f);
    EXPECT_TRUE(weaponsHidden()) << "the second is over: swimming hides them again";
}

TEST_F(AvatarTest, TheUnderwaterLookTouchesTheFogFromQualityTwoAndPutsItBack) {
    // The region's sky and weather ease the fog too; here the underwater look is watched alone.
    eng::GameObject::Find("Sky")->SetActive(false);
    // Fetched once outside the loops, because the helper expects the overlay still hidden.
    PanelUnderwater* view = underwaterView();
    ASSERT_NE(view, nullptr);
    CameraClipLayer* clip = SceneIsland::instance->averageFPS->cameraClipLayer.get();
    ASSERT_NE(clip, nullptr);
    auto factor = [clip](const std::string& name) {
        for (const ClipLayer& l : clip->list) {
            if (l.name == name) {
                return l.distance;
            }
        }
        // No layer expects a negative distance, so a missing layer fails the comparison.
        return -1.0f;
    };
    eng::RenderSettings& render = eng::RenderSettings::current();
    const eng::Color sky(0.8f, 0.85f, 0.9f, 1);
    // Quality 1 lies just below the threshold and 2 on it. Each is tried with the fog on and off,
    // since a dive at quality 2 turns the fog on and must later restore either state.
    for (int level : {1, 2}) {
        for (bool fogOn : {false, true}) {
            SCOPED_TRACE("quality " + std::to_string(level) + (fogOn ? ", fog on" : ", fog off"));
            MyGameManager::qualityLevel(level);
            // Set afresh in every round, with values unlike the underwater ones, so that both a
            // change and its undoing show.
            render.fog = fogOn;
            render.fogColor = sky;
            render.fogDensity = 0.02f;
            render.fogStartDistance = 60;
            render.fogMode = eng::FogMode::Exponential;

            diveInTheBay();
            EXPECT_TRUE(view->UnderwaterEffect->gameObject()->activeSelf());
            // The clip distance is shortened at both quality levels; only the fog depends on the
            // level.
            EXPECT_FLOAT_EQ(factor("Resources"), 0.1f);
            if (level >= 2) {
                EXPECT_TRUE(render.fog);
                EXPECT_EQ(render.fogColor, eng::Color(0, 0.4f, 0.5f, 0.2f));
                EXPECT_FLOAT_EQ(render.fogDensity, 0.005f);
                EXPECT_FLOAT_EQ(render.fogStartDistance, 0);
            } else {
                EXPECT_EQ(render.fog, fogOn);
                EXPECT_EQ(render.fogColor, sky);
                EXPECT_FLOAT_EQ(render.fogDensity, 0.02f);
                EXPECT_FLOAT_EQ(render.fogStartDistance, 60);
            }
            EXPECT_EQ(render.fogMode, eng::FogMode::Exponential);

            standOnLand();
            EXPECT_FALSE(view->UnderwaterEffect->gameObject()->activeSelf());
            EXPECT_FLOAT_EQ(factor("Resources"), 0.75f);
            EXPECT_EQ(render.fog, fogOn) << "fog the player switched off stays off";
            EXPECT_EQ(render.fogColor, sky);
            EXPECT_FLOAT_EQ(render.fogDensity, 0.02f);
            EXPECT_FLOAT_EQ(render.fogStartDistance, 60);
            EXPECT_EQ(render.fogMode, eng::FogMode::Exponential);
        }
    }
}

// Climbing out onto the shore, the ground check may not see the ground yet; teleported high above the
// plateau the avatar shows the half second plainly.
TEST_F(AvatarTest, ForHalfASecondOutOfTheWaterTheAvatarCountsAsGroundedWithItsWeaponsOut) {
    holdSword();
    floatInTheBay();
    stick(1, 0);
    // Holding the stick has put the sword away, so its return ashore can be seen.
    step(0.2f);
    ASSERT_TRUE(weaponsHidden());

    control->SetPosition({30, 70, 30}, eng::Quaternion::identity());
    frames(1);
    ASSERT_FALSE(motor->onWater || motor->inWater);
    EXPECT_TRUE(motor->isSwitchingWeapon) << "taken out again from the first step ashore";
    // The avatar is in free fall, so only the grace period can keep it grounded during these
    // frames; the further 0.2 seconds take it past the end.
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(motor->isGrounded) << "frame " << i;
        frames(1);
    }
    step(0.2f);
    // Makes sure the flag below is false because the grace period ended, not because of anything
    // near the ground.
    ASSERT_GT(control->position().y, 45) << "still high in the air";
    EXPECT_FALSE(motor->isGrounded);
    step(1.5f);
    EXPECT_FALSE(weaponsHidden()) << "the sword is out again";
}

TEST_F(AvatarTest, GoingUnderUpToTheHeadLogsInWaterAndShowsTheUnderwaterView) {
    BuildSettings::SetDebugForTests(true);
    eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
    PanelUnderwater* view = underwaterView();
    ASSERT_NE(view, nullptr);
    // The head point is 1.2 above the feet and the sea's surface at 35: floating, and well under.
    const struct {
        float feet;
        // The feet at 33.9 put the head point at 35.1, above the surface; at 33 it is at 34.2 and
        // under.
        bool under;
    } cases[] = {{35 - 1.1f, false}, {33, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feet);
        standOnLand();
        // Drops the lines logged so far, so the text can only come from this case's move into the
        // water.
        log.clear();
        control->SetPosition({0, c.feet, 45}, eng::Quaternion::identity());
        frames(1);
        EXPECT_EQ(motor->inWater, c.under);
        EXPECT_EQ(motor->onWater, !c.under);
        EXPECT_EQ(view->isShown(), c.under);
        // The flags and the view change within one frame, but the log line is given a little
        // longer to arrive.
        step(0.2f);
        EXPECT_EQ(log.contains("in water"), c.under);
    }
}

TEST_F(AvatarTest, TheBattleFlagLastsItsDelayAfterTheLastCallAndRefusesJumpAndDiveRoll) {
    ASSERT_TRUE(motor->isGrounded);
    motor->SetInAttackAnim(true, 1);
    step(0.6f);
    // The second call starts the delay again. After 1.2 seconds in all, only 0.6 have passed since
    // this call, so the flag still stands; another 0.5 make 1.1 and it falls.
    motor->SetInAttackAnim(true, 1);
    step(0.6f);
    ASSERT_TRUE(motor->inButtle) << "a second after the first call, not after the last";
    motor->Jump();
    motor->DiveRoll();
    EXPECT_FALSE(motor->jumping);
    EXPECT_FALSE(motor->isDiveRoll);
    step(0.5f);
    EXPECT_FALSE(motor->inButtle);
    // The same call works once the flag is gone, which shows that battle was the reason for the
    // refusal.
    motor->DiveRoll();
    EXPECT_TRUE(motor->isDiveRoll);
}

TEST_F(AvatarTest, TheDeathPoseTakesTheAvatarOutOfTheWaterAndHidesTheView) {
    PanelUnderwater* view = underwaterView();
    ASSERT_NE(view, nullptr);
    diveInTheBay();
    ASSERT_TRUE(view->isShown());
    // No frame runs between this call and the checks, so the water flags and the view must change
    // inside it, although the avatar is still placed below the surface.
    motor->SetDeathAnim(1);
    EXPECT_FALSE(motor->inWater);
    EXPECT_FALSE(motor->onWater);
    EXPECT_FALSE(view->isShown());
    EXPECT_FLOAT_EQ(animator->GetFloat("Death"), 1);
}

TEST_F(AvatarTest, LandingOnTheMapBringsAnAirbornePetToThePlayer) {
    PetController* pet = eng::GameObject::Create("Pet")->AddComponent<PetController>();
    // Rock_1 stands on the plateau with its top at 42; the plateau is the island's ground, tagged "Map".
    const struct {
        const char* what;
        eng::Vector3 from;
        bool petOnGround;
        bool warped;
    } cases[] = {{"onto the plateau, the pet flying", {30, 44, 30}, false, true},
                 {"onto the plateau, the pet on the ground", {30, 44, 30}, true, false},
                 {"onto a rock, the pet flying", {12, 46, -10}, false, false}};
    for (const auto& c : cases) {
        // The landing must be on ground tagged as the map. The rock lies higher and does not
        // count, so the flying pet is left alone there.
        SCOPED_TRACE(c.what);
        control->SetPosition(c.from, eng::Quaternion::identity());
        step(0.05f);
        ASSERT_FALSE(motor->isGrounded);
        // Set only once the avatar is off the ground, so that the coming landing is what finds the
        // pet in this state.
        pet->IsGround = c.petOnGround;
        step(1.5f);
        ASSERT_TRUE(motor->isGrounded);
        // A warp puts the pet back on the ground.
        EXPECT_EQ(pet->IsGround, c.petOnGround || c.warped);
    }
}

TEST(UserControlPersonStick, IsNormalisedOnlyWhenLongerThanOne) {
    // (1, 1) has a length of about 1.41 and is cut back to 1, so diagonals are no faster. (0.3,
    // 0.4) has a length of 0.5 and passes unchanged, as does zero.
    EXPECT_NEAR(UserControlPerson::stick(1, 1).magnitude(), 1, 1e-6f);
    EXPECT_EQ(UserControlPerson::stick(0.3f, 0.4f), eng::Vector2(0.3f, 0.4f));
    EXPECT_EQ(UserControlPerson::stick(0, 0), eng::Vector2(0, 0));
}

}  // namespace
