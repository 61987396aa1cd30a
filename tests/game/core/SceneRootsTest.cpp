// The roots of the HUD and in-game menu scenes, loaded from the shipped scenes.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/MApplication.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneController.h"
#include "game/core/SceneOption.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class SceneRootsTest : public test::HeadlessTest {};

TEST_F(SceneRootsTest, PetButtonsFollowTheRequestExceptThatBuildModeKeepsThemHidden) {
    ASSERT_TRUE(loadScene("UI_Controller"));
    SceneController* hud = SceneController::instance;
    ASSERT_NE(hud, nullptr);
    eng::GameObject* buttons = hud->DinoButtonTransform->gameObject();

    // In build mode a request to show changes nothing: hidden buttons stay hidden (third case) and
    // shown ones stay shown (fourth). A request to hide is obeyed in either mode, as the second
    // and last cases tell.
    struct Case {
        bool shownBefore;
        bool buildMode;
        bool request;
        bool shownAfter;
    };
    for (const Case& c :
         {Case{false, false, true, true}, Case{true, false, false, false}, Case{false, true, true, false},
          Case{true, true, true, true}, Case{true, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shownBefore << ", build mode " << c.buildMode
                                        << ", request " << c.request);
        buttons->SetActive(c.shownBefore);
        // Copied so that the function below owns its value. It is kept in a static member and
        // outlives this turn of the loop, so it must not refer to the loop's data.
        const bool build = c.buildMode;
        SceneController::IsBuildMode = [build] { return build; };
        hud->EnableDinoButtons(c.request);
        EXPECT_EQ(buttons->activeSelf(), c.shownAfter);
    }
}

TEST_F(SceneRootsTest, TheInGameMenuSetsItselfUpAndStartsClosed) {
    ASSERT_TRUE(loadScene("UI_Option"));
    SceneOption* root = SceneOption::instance;
    ASSERT_NE(root, nullptr);
    eng::GameObject* menu = root->panelOption->gameObject();
    eng::GameObject* bag = root->panelInventory.get();
    ASSERT_NE(bag, nullptr);
    // Both panels have to be open right after loading, before any frame. This makes the closed
    // state found three frames later the result of the menu's own set-up and not of how the scene
    // was saved.
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(bag->activeSelf());

    frames(3);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(bag->activeSelf());
    EXPECT_FALSE(MApplication::pause()) << "the menu's brief opening must not leave the game paused";
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
