/*
 * Runs the touch stick and the build-mode switch on a hand-built HUD, using synthetic pointer
 * events and stepped time. A touch goes through the event system to the stick, which feeds the
 * input axes the tests read, while the panel decides how long the stick outlives a lift. Entering
 * build mode unequips both hands, remembers the stacks and swaps the buttons; leaving it reverses
 * this for stacks the player still has. The avatar's hand component logs its calls, and the tests
 * compare that log to check the order of the steps.
 */
#include "game/player/JoystickController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneController.h"
#include "game/player/PanelJoystick.h"
#include "game/player/ShootControllerCharacter.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// Stretches the new object over its parent: anchors at opposite corners with a zero size delta
// give it the parent's own size. A caller can narrow it afterwards by moving an anchor, as the
// joystick area does.
eng::GameObject* child(eng::GameObject* parent, const char* name) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    auto* rect = o->AddComponent<eng::RectTransform>();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    return o;
}

// The HUD's controls on a 1280 x 720 screen: the stick's area over the left half, the build buttons,
// and the avatar with its relay.
class ControlsTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine().scenes().CreateScene("UI_Controller");
        engine().device().setScreenSize(1280, 720);
        test::addSyntheticEventSystem();
        eng::GameObject* hud = eng::GameObject::Create("HUD");
        hud->AddComponent<eng::RectTransform>();
        hud->AddComponent<eng::Canvas>();
        hud->AddComponent<SceneController>();

        eng::GameObject* area = child(hud, "JoystickArea");
        // Ends the area at half the width, 640 of 1280, so the touches at x = 300 land inside it.
        area->GetComponent<eng::RectTransform>()->setAnchorMax({0.5f, 1});
        // Zero alpha keeps the area invisible while still giving it a graphic for pointer events
        // to hit.
        area->AddComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0);
        eng::GameObject* base = child(area, "Base");
        eng::GameObject* stickObject = child(area, "Stick");
        stick = stickObject->AddComponent<eng::FloatingJoystick>();
        stick->stickBase = eng::Ref<eng::RectTransform>(base->GetComponent<eng::RectTransform>());
        // A drag of 100 is therefore full deflection, which is why the tests move by exactly that
        // much and expect an axis value of 1.
        stick->radius = 100;
        panel = area->AddComponent<PanelJoystick>();
        panel->joystick = eng::Ref<eng::FloatingJoystick>(stick);
        panel->basejoystick = eng::Ref<eng::Transform>(base->transform());

        eng::GameObject* buttons = eng::GameObject::Create("PanelController");
        // Kept inactive until the buttons and the avatar are in place, so the controls are
        // switched on with their references already set.
        buttons->SetActive(false);
        controls = buttons->AddComponent<JoystickController>();
        for (const char* name : {"Move", "Build", "Pet", "OffBuild", "Aim"}) {
            made[name] = eng::GameObject::Create(name);
        }
        controls->BtnMove = {eng::Ref<eng::GameObject>(made["Move"])};
        controls->BtnBuild = {eng::Ref<eng::GameObject>(made["Build"])};
        controls->BtnPet = {eng::Ref<eng::GameObject>(made["Pet"])};
        controls->btn_off_build = eng::Ref<eng::GameObject>(made["OffBuild"]);
        controls->goAim = eng::Ref<eng::GameObject>(made["Aim"]);

        eng::GameObject* body = eng::GameObject::Create("Avatar");
        motor = body->AddComponent<ThirdPersonCharacter>();
        control = body->AddComponent<UserControlPerson>();
        hands = body->AddComponent<ShootControllerCharacter>();
        // Links the avatar's motor to the component whose call log the build-mode tests read.
        motor->shootControllerCharacter = eng::Ref<ShootControllerCharacter>(hands);
        buttons->SetActive(true);
        // Lets one frame pass so that start-up work waiting for a frame is done before the test
        // body begins.
        frames(1);
    }

    // Defines even the torch as a Sword, so the two hands' items differ only in name and slot. The
    // returned stack is the equipped one, so its isEquipped flag can be watched as the mode
    // changes.
    ItemStack give(const std::string& name, EquipedSlot slot) {
        define(name, slot, WeaponType::Sword);
        ItemStack stack = player().AddItem(name, 1, "World").front();
        player().EquipItem(stack, true);
        return stack;
    }
    static bool active(eng::GameObject* o) { return o->activeSelf(); }
    static float horizontal() { return eng::CrossPlatformInputManager::GetAxis("Horizontal"); }

    eng::FloatingJoystick* stick = nullptr;
    PanelJoystick* panel = nullptr;
    JoystickController* controls = nullptr;
    ThirdPersonCharacter* motor = nullptr;
    UserControlPerson* control = nullptr;
    ShootControllerCharacter* hands = nullptr;
    std::map<std::string, eng::GameObject*> made;
};

TEST_F(ControlsTest, ALiftAndReTouchWithinATenthOfASecondKeepsTheStick) {
    eng::EventSystem& es = test::eventSystem();
    const eng::Vector2 at{300, 300};
    es.processPointer(1, at, eng::PointerPhase::Down);
    es.processPointer(1, at + eng::Vector2{100, 0}, eng::PointerPhase::Moved);
    EXPECT_TRUE(panel->isShow);
    EXPECT_TRUE(active(panel->basejoystick->gameObject()));
    EXPECT_FLOAT_EQ(horizontal(), 1);

    es.processPointer(1, at + eng::Vector2{100, 0}, eng::PointerPhase::Up);
    // Half of the tenth of a second allowed, so the release is still pending when the finger
    // returns.
    step(0.05f);
    es.processPointer(1, at, eng::PointerPhase::Down);
    // Waits past the tenth of a second: a release that the second touch had not cancelled would
    // have hidden the stick by now. The axis still reads 1 although the finger came back down at
    // the starting point without a move.
    step(0.2f);
    EXPECT_TRUE(panel->isShow);
    EXPECT_TRUE(active(panel->basejoystick->gameObject()));
    EXPECT_FLOAT_EQ(horizontal(), 1) << "the stick was never let go";

    es.processPointer(1, at, eng::PointerPhase::Up);
    // The same delay with no second touch: still shown at 0.05 s, gone at 0.05 + 0.1 = 0.15 s, and
    // the axis returns to 0 with it.
    step(0.05f);
    EXPECT_TRUE(panel->isShow);
    step(0.1f);
    EXPECT_FALSE(panel->isShow);
    EXPECT_FALSE(active(panel->basejoystick->gameObject()));
    EXPECT_FLOAT_EQ(horizontal(), 0);
}

TEST_F(ControlsTest, LosingFocusLetsTheStickGoAtOnce) {
    eng::EventSystem& es = test::eventSystem();
    es.processPointer(1, {300, 300}, eng::PointerPhase::Down);
    es.processPointer(1, {300, 400}, eng::PointerPhase::Moved);
    // No time is stepped after this call and the finger was never lifted, so the reset happens
    // inside the call and does not wait out the delay used for a lift.
    panel->OnApplicationFocus(false);
    EXPECT_FALSE(panel->isShow);
    EXPECT_FLOAT_EQ(eng::CrossPlatformInputManager::GetAxis("Vertical"), 0);
}

TEST_F(ControlsTest, BuildModeSwapsTheButtonsPutsBothHandsAwayAndTakesThemOutAgain) {
    ItemStack sword = give("Test_Sword", EquipedSlot::RightArm);
    ItemStack torch = give("Test_Torch", EquipedSlot::LeftArm);
    ASSERT_FALSE(SceneController::IsBuildMode());

    // The same call enters and leaves build mode, depending on the current state.
    controls->SwithActionBtn();
    EXPECT_TRUE(SceneController::IsBuildMode());
    EXPECT_FALSE(sword->isEquipped);
    EXPECT_FALSE(torch->isEquipped);
    // The right hand is put away before the left, with an event call and an end call for each. The
    // left hand ends with "HideTorchEnd", yet on the way back both hands end with "TakeWeaponEnd".
    EXPECT_EQ(hands->calls, (std::vector<std::string>{"HideWeaponEvent", "HideWeaponEnd", "HideWeaponEvent",
                                                      "HideTorchEnd"}));
    EXPECT_TRUE(control->isFirst);
    for (const char* shown : {"Build", "OffBuild", "Aim"}) {
        EXPECT_TRUE(active(made[shown])) << shown;
    }
    for (const char* hidden : {"Move", "Pet"}) {
        EXPECT_FALSE(active(made[hidden])) << hidden;
    }

    // Drops the calls made on entering, so the next comparison covers only the way out.
    hands->calls.clear();
    controls->SwithActionBtn();
    EXPECT_TRUE(sword->isEquipped);
    EXPECT_TRUE(torch->isEquipped);
    EXPECT_EQ(hands->calls, (std::vector<std::string>{"TakeWeaponEvent", "TakeWeaponEnd", "TakeWeaponEvent",
                                                      "TakeWeaponEnd"}));
    EXPECT_FALSE(control->isFirst);
    // The aim mark was on during building whatever was held. Outside build mode it depends on the
    // weapon, and a sword does not qualify.
    EXPECT_FALSE(active(made["Aim"])) << "no shooting weapon";
    EXPECT_TRUE(active(made["Move"]));
    EXPECT_FALSE(active(made["Build"]));
    // The remembered stack is released on leaving, so a later exit cannot equip it again.
    EXPECT_EQ(controls->rememberedRight(), nullptr);
}

TEST_F(ControlsTest, AStackDroppedWhileBuildingIsNotTakenOutAndASecondEntryKeepsWhatWasRemembered) {
    ItemStack sword = give("Test_Sword", EquipedSlot::RightArm);
    ItemStack torch = give("Test_Torch", EquipedSlot::LeftArm);
    controls->SetActionBtn(true);
    // Both hands are already empty at this point, so remembering them afresh would overwrite the
    // sword and torch with nothing.
    controls->SetActionBtn(true);  // the building panel shows again
    EXPECT_EQ(controls->rememberedRight(), sword);
    EXPECT_EQ(controls->rememberedLeft(), torch);

    // The controls still hold the sword's stack although the player no longer has it, so leaving
    // must check the player's items before equipping.
    player().items.DeleteItem(sword);
    controls->SetBuildOff();
    EXPECT_FALSE(controls->isBuild);
    EXPECT_TRUE(torch->isEquipped);
    EXPECT_EQ(player().items.GetItemInSlot(EquipedSlot::RightArm), nullptr);
    EXPECT_EQ(hands->calls.back(), "TakeWeaponEnd");
    // The log still includes the calls made on entering, so this counts one kind of call: a single
    // "TakeWeaponEvent" means only the torch came out.
    EXPECT_EQ(std::count(hands->calls.begin(), hands->calls.end(), "TakeWeaponEvent"), 1);

    hands->calls.clear();
    // Leaving twice must do nothing, otherwise the hand calls would run again with no mode change
    // behind them.
    controls->SetBuildOff();  // already off
    EXPECT_TRUE(hands->calls.empty());
}

TEST_F(ControlsTest, DisabledControlsAnswerNoBuildMode) {
    controls->SetActionBtn(true);
    controls->gameObject()->SetActive(false);
    // IsBuildMode is a callable that may be empty once the controls are disabled, so it is tested
    // before being called. Either an empty callable or an answer of false passes, even though
    // build mode was on a moment earlier.
    EXPECT_FALSE(SceneController::IsBuildMode && SceneController::IsBuildMode());
}

}  // namespace
