// The desktop controls on the shipped HUD after a new game: the keys on its buttons and the mouse's
// look drag, fed through the input layer as the window feeds them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/player/JoystickController.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PanelJoystick.h"
#include "game/player/PanelOnPointerEvent.h"
#include "game/player/UserControlPerson.h"
#include "game/services/Settings.h"
#include "game/world/SceneIsland.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using eng::KeyCode;

enum class Shown { Always, Ground, Swimming, Building };

struct Binding {
    KeyCode key;
    const char* path;
    Shown when = Shown::Always;
};

// Clicked on the frame the key goes down.
const std::vector<Binding> kClicks = {
    {KeyCode::Tab, "HUD/HudStatus/BtnInventory"},
    {KeyCode::I, "HUD/HudStatus/BtnInventory"},
    {KeyCode::M, "HUD/HudStatus/PanelSliderMenu/Buttons/BtnMap"},
    {KeyCode::Escape, "HUD/HudStatus/PanelSliderMenu/Buttons/BtnSettings"},
    {KeyCode::V, "HUD/PanelController/ButtonsArea/BtnView", Shown::Ground},
    {KeyCode::H, "HUD/PanelController/ButtonsArea/BtnTeleport"},
    {KeyCode::Return, "HUD/PanelController/ButtonsArea/BtnAccept", Shown::Building},
    {KeyCode::R, "HUD/PanelController/ButtonsArea/BtnRotate", Shown::Building},
    {KeyCode::X, "HUD/PanelController/ButtonsArea/BtnDelete", Shown::Building},
    {KeyCode::B, "HUD/PanelController/ButtonsArea/BtnOffBuild", Shown::Building},
    {KeyCode::Alpha1, "HUD/PanelInventoryFast/Slot0"},
    {KeyCode::Alpha2, "HUD/PanelInventoryFast/Slot1"},
    {KeyCode::Alpha3, "HUD/PanelInventoryFast/Slot2"},
    {KeyCode::Alpha4, "HUD/PanelInventoryFast/Slot3"},
};

class DesktopControlsTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        startNewGame();
        test::endTutorial();
        if (HasFatalFailure()) {
            return;
        }
        closeWindows();
        interaction = find("HUD/PanelInteraction")->GetComponent<PanelInteraction>();
        controls = find("HUD/PanelController")->GetComponent<JoystickController>();
        ASSERT_NE(interaction, nullptr);
        ASSERT_NE(controls, nullptr);
    }

    // An object under the HUD, shown or hidden.
    static eng::GameObject* find(const std::string& path) {
        eng::GameObject* hud = eng::GameObject::Find("HUD");
        const eng::Transform* t = hud ? hud->transform()->Find(path.substr(path.find('/') + 1)) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // Whatever a row opened (the in-game menu, the teleport window) is closed before the next.
    void closeWindows() {
        if (PanelOption* menu = SceneOption::instance ? SceneOption::instance->panelOption.get() : nullptr;
            menu && menu->gameObject()->activeSelf()) {
            menu->HideForce();
        }
        for (const char* path : {"HUD/PanelTeleport", "HUD/PanelPlayerChest", "HUD/PanelLoot"}) {
            if (eng::GameObject* o = eng::GameObject::Find(path)) {
                o->SetActive(false);
            }
        }
        frames(2);
    }
    void show(Shown when) {
        controls->SetActionBtn(when == Shown::Building);
        if (when == Shown::Swimming) {
            // Under water: at the surface the rise button is inert, there being nothing to rise to.
            interaction->OnWaterEnter();
            interaction->UnderWaterSwimming();
        } else {
            interaction->OnGroundEnter();
        }
        frames(2);
    }
    // Counts the button's clicks from now on, besides what the button does.
    static std::shared_ptr<int> countClicks(const std::string& path) {
        auto clicks = std::make_shared<int>(0);
        find(path)->GetComponent<eng::Button>()->onClick.AddListener([clicks] { ++*clicks; });
        return clicks;
    }
    void key(KeyCode k, bool down) {
        eng::Input::feedKey(k, down);
        frames(2);
    }
    float yaw() const {
        const eng::GameObject* rig = eng::GameObject::Find("Island_1/CameraRig");
        return rig ? rig->transform()->rotation().eulerAngles().y : NAN;
    }
    // Degrees from a to b, the short way.
    static float turned(float a, float b) { return std::fabs(std::remainder(b - a, 360.0f)); }

    PanelInteraction* interaction = nullptr;
    JoystickController* controls = nullptr;
};

TEST_F(DesktopControlsTest, EachKeyClicksItsHudButtonOnceWhileTheButtonIsShown) {
    for (const Binding& row : kClicks) {
        SCOPED_TRACE(row.path);
        show(row.when);
        eng::GameObject* object = find(row.path);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->activeInHierarchy());
        auto* button = object->GetComponent<eng::Button>();
        ASSERT_NE(button, nullptr);
        button->setInteractable(true);  // the quick bar's slots are, once filled
        int clicks = 0;
        const auto listener = button->onClick.AddListener([&] { ++clicks; });
        key(row.key, true);
        key(row.key, false);
        EXPECT_EQ(clicks, 1);
        button->onClick.RemoveListener(listener);
        closeWindows();
    }
    // Shown only in build mode: on foot the build keys reach nothing.
    show(Shown::Ground);
    const auto accepted = countClicks("HUD/PanelController/ButtonsArea/BtnAccept");
    key(KeyCode::Return, true);
    key(KeyCode::Return, false);
    EXPECT_EQ(*accepted, 0);
}

// E holds the action button, Q the attack button, R and C the swim buttons under water, each for as
// long as the key is held.
TEST_F(DesktopControlsTest, HeldKeysHoldTheActionAttackAndSwimButtons) {
    show(Shown::Ground);
    find("HUD/PanelInteraction/BtnAction")->GetComponent<eng::Button>()->setInteractable(true);
    key(KeyCode::E, true);
    frames(10);
    EXPECT_TRUE(interaction->btnActionIsDown);
    key(KeyCode::E, false);
    EXPECT_FALSE(interaction->btnActionIsDown);

    key(KeyCode::Q, true);
    EXPECT_TRUE(interaction->btnAttackIsDown);
    key(KeyCode::Q, false);
    EXPECT_FALSE(interaction->btnAttackIsDown);

    key(KeyCode::R, true);
    EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis("SwimmingVirtualAxis"), 0) << "on the ground";
    key(KeyCode::R, false);

    // Swum out from the shore, at the surface: the rise button is see-through and takes no key.
    interaction->OnWaterEnter();
    frames(2);
    key(KeyCode::R, true);
    EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis("SwimmingVirtualAxis"), 0) << "at the surface";
    key(KeyCode::R, false);

    show(Shown::Swimming);
    for (const auto& [k, value] : {std::pair{KeyCode::R, 1.0f}, std::pair{KeyCode::C, -1.0f}}) {
        key(k, true);
        EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis("SwimmingVirtualAxis"), value);
        key(k, false);
        EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis("SwimmingVirtualAxis"), 0);
    }
}

// The in-game menu covers the HUD: its keys wait until it closes, and Escape closes it.
TEST_F(DesktopControlsTest, TheHudsKeysDoNotReachBehindTheInGameMenu) {
    show(Shown::Ground);
    find("HUD/PanelInteraction/BtnAction")->GetComponent<eng::Button>()->setInteractable(true);
    PanelOption* menu = SceneOption::instance->panelOption.get();
    ASSERT_NE(menu, nullptr);
    key(KeyCode::Escape, true);
    key(KeyCode::Escape, false);
    ASSERT_TRUE(menu->gameObject()->activeInHierarchy()) << "Escape opens the menu";

    key(KeyCode::E, true);
    EXPECT_FALSE(interaction->btnActionIsDown) << "behind the menu";
    key(KeyCode::E, false);
    const auto teleports = countClicks("HUD/PanelController/ButtonsArea/BtnTeleport");
    key(KeyCode::H, true);
    key(KeyCode::H, false);
    EXPECT_EQ(*teleports, 0);

    key(KeyCode::Escape, true);
    key(KeyCode::Escape, false);
    EXPECT_FALSE(menu->gameObject()->activeInHierarchy()) << "Escape closes it, and does not open it again";
    key(KeyCode::H, true);
    key(KeyCode::H, false);
    EXPECT_EQ(*teleports, 1);
}

// A right-button drag that starts on the stick's area turns the camera and leaves the stick alone;
// a left press there shows the stick and turns nothing.
TEST_F(DesktopControlsTest, ARightDragOnTheSticksAreaLooksALeftPressMovesTheStick) {
    test::eventSystem();  // the left press reaches the stick's area through it
    show(Shown::Ground);
    auto* stick = find("HUD/PanelController/JoystickArea")->GetComponent<PanelJoystick>();
    ASSERT_NE(stick, nullptr);
    const eng::Vector2 onTheArea{200, 200};
    ASSERT_TRUE(eng::rectOf(stick->gameObject())->containsScreenPoint(onTheArea));

    const float before = yaw();
    eng::Input::feedMousePosition(onTheArea);
    eng::Input::feedMouseButton(1, true);
    frames(2);
    for (int i = 1; i <= 10; ++i) {
        eng::Input::feedMousePosition({onTheArea.x + 30.0f * static_cast<float>(i), onTheArea.y});
        frames(1);
    }
    eng::Input::feedMouseButton(1, false);
    frames(2);
    EXPECT_GT(turned(before, yaw()), 5.0f) << "a 300 px right drag turns the rig";
    EXPECT_FALSE(stick->isShow);

    eng::Input::feedMousePosition(onTheArea);
    eng::Input::feedMouseButton(0, true);
    frames(2);
    EXPECT_TRUE(stick->isShow);
    EXPECT_TRUE(find("HUD/PanelController/JoystickArea/Base")->activeSelf());
    const PanelOnPointerEvent* look = find("HUD/PanelOnPointerEvent")->GetComponent<PanelOnPointerEvent>();
    bool looked = false;
    for (int i = 1; i <= 5; ++i) {  // straight ahead: the rig has no reason to swing behind the avatar
        eng::Input::feedMousePosition({onTheArea.x, onTheArea.y + 20.0f * static_cast<float>(i)});
        frames(1);
        looked = looked || look->onPointerDown;
    }
    eng::Input::feedMouseButton(0, false);
    frames(2);
    EXPECT_FALSE(looked) << "the stick's drag does not look (the rig may still swing behind the avatar)";
}

}  // namespace
