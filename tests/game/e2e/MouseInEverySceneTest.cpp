// The mouse reaches the game in every scene a player can be in, on the shipped content: the consent
// screen of a first run, the menu, the island with its interface scenes, the cave with them, and the
// pixel world's island. Every click here is a window's mouse event (the input layer's mouse feed), so
// a scene whose content has no event system fails; nothing here makes one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/SceneLoading.h"
#include "game/services/Settings.h"
#include "tests/game/e2e/GateWalk.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/UiDriver.h"

namespace {

class MouseInEverySceneTest;

struct SceneSet {
    const char* name;
    // Gets there as a player does (its own clicks through the mouse too); the scenes it expects loaded.
    std::function<void(MouseInEverySceneTest&)> reach;
    const char* button;  // pressed at its centre once the scenes are in
};

class MouseInEverySceneTest : public test::HeadlessTest, public ::testing::WithParamInterface<SceneSet> {
public:
    using HeadlessTest::frames;
    using HeadlessTest::loadScene;

    bool isLoaded(const std::string& name) { return engine().scenes().IsLoaded(name); }
    // Steps frames until `name` is loaded; false when it never is within `seconds`.
    bool waitFor(const std::string& name, float seconds = 10) {
        for (float t = 0; t < seconds && !isLoaded(name); t += 1.0f / 30) {
            frames(1);
        }
        return isLoaded(name);
    }
    void waitSeconds(float seconds) { frames(static_cast<int>(seconds * 30)); }

    // Down and up at the centre of the object at `path`, as the window's mouse: the press lands at the
    // next frame, its release (the click) the frame after.
    void mouseClick(const std::string& path) {
        eng::GameObject* object = eng::findUiObject(path);
        ASSERT_NE(object, nullptr) << "no object at " << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is not active";
        eng::Canvas::ForceUpdateCanvases();
        const auto centre = eng::centreOf(*object);
        ASSERT_TRUE(centre.has_value()) << path << " has no rect";
        eng::Input::feedMousePosition(*centre);
        eng::Input::feedMouseButton(0, true);
        eng::Input::feedMouseButton(0, false);
        frames(2);
    }

    void startNewGame(const std::string& worldButton, const std::string& worldPanel,
                      const std::string& region) {
        TRV::GDPR::Settings::ConsentIsSelect(true);
        ASSERT_TRUE(loadScene("Logo"));
        ASSERT_TRUE(waitFor("UI_Menu"));
        frames(2);
        mouseClick("Canvas/PanelMenu/SelectType/" + worldButton);
        mouseClick("Canvas/PanelMenu/" + worldPanel + "/BtnNewGame");
        ASSERT_TRUE(waitFor(region));
    }

protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().device().setScreenSize(1280, 720);
    }
};

void firstRunConsent(MouseInEverySceneTest& t) {
    ASSERT_FALSE(TRV::GDPR::Settings::ConsentIsSelect()) << "a first run has no stored choice";
    ASSERT_TRUE(t.loadScene("Logo"));
    t.waitSeconds(3.3f);
}

void menu(MouseInEverySceneTest& t) {
    TRV::GDPR::Settings::ConsentIsSelect(true);
    ASSERT_TRUE(t.loadScene("Logo"));
    ASSERT_TRUE(t.waitFor("UI_Menu"));
    t.frames(2);
}

void island(MouseInEverySceneTest& t) {
    t.startNewGame("BtnNormal", "NormalType", "Island_1");
    ASSERT_TRUE(t.waitFor("UI_RewardedChest"));
    ASSERT_TRUE(t.isLoaded("UI_Controller"));
    t.frames(2);
    test::endTutorial();
}

void cave(MouseInEverySceneTest& t) {
    island(t);
    const test::GateWalk walk = test::gateWalk("Island_1/GateToCave");
    ASSERT_NE(walk.gate, nullptr);
    ASSERT_NE(walk.avatar, nullptr);
    walk.gate->OnTriggerEnter(walk.avatar);
    ASSERT_TRUE(t.waitFor("Cave_Island_1_Tree"));
    t.frames(3);
    ASSERT_FALSE(t.isLoaded("Island_1"));
    ASSERT_FALSE(SceneLoading::instance()->IsLoading);
}

void pixelIsland(MouseInEverySceneTest& t) {
    t.startNewGame("BtnPixel", "PixelType", "Island_1-Low");
    ASSERT_TRUE(t.waitFor("UI_RewardedChest-Low"));
    ASSERT_TRUE(t.isLoaded("UI_Controller-Low"));
    t.frames(2);
    test::endTutorial();
}

TEST_P(MouseInEverySceneTest, AClickAtAButtonsCentrePressesIt) {
    const SceneSet& set = GetParam();
    ASSERT_NO_FATAL_FAILURE(set.reach(*this));
    ASSERT_NE(eng::EventSystem::current(), nullptr) << set.name << ": " << eng::kNoEventSystem;
    eng::GameObject* object = eng::findUiObject(set.button);
    ASSERT_NE(object, nullptr) << set.button;
    eng::Button* button = object->GetComponent<eng::Button>();
    ASSERT_NE(button, nullptr) << set.button << " has no Button";
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    mouseClick(set.button);
    EXPECT_EQ(clicks, 1) << set.name << ": the click at " << set.button << "'s centre did not press it";
}

INSTANTIATE_TEST_SUITE_P(
    SceneSets, MouseInEverySceneTest,
    ::testing::Values(SceneSet{"consent", firstRunConsent, "GDPRCanvas(Clone)/PanelPrivacy/BtnNext"},
                      SceneSet{"menu", menu, "Canvas/PanelMenu/SelectType/BtnNormal"},
                      SceneSet{"island", island, "HUD/HudStatus/BtnInventory"},
                      SceneSet{"cave", cave, "HUD/HudStatus/BtnInventory"},
                      SceneSet{"pixel_island", pixelIsland, "HUD/HudStatus/BtnInventory"}),
    [](const ::testing::TestParamInfo<SceneSet>& info) { return std::string(info.param.name); });

}  // namespace
