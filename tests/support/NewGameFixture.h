#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/player/UserControlPerson.h"
#include "game/quests/TutorialController.h"
#include "game/services/Settings.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiDriver.h"

namespace test {

// The shipped game on a 1280 x 720 screen, played as a player plays it up to a new game.
class NewGameTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().device().setScreenSize(1280, 720);
    }

    bool isLoaded(const std::string& name) { return engine().scenes().IsLoaded(name); }
    // Steps frames until `name` is loaded; false when it never is within `seconds`.
    bool waitFor(const std::string& name, float seconds = 10) {
        for (float t = 0; t < seconds && !isLoaded(name); t += 1.0f / 30) {
            frames(1);
        }
        return isLoaded(name);
    }

    // From the first scene to a new normal game on the island, with the consent choice stored.
    void startNewGame() {
        TRV::GDPR::Settings::ConsentIsSelect(true);
        ASSERT_TRUE(loadScene("Logo"));
        ASSERT_TRUE(waitFor("UI_Menu"));
        frames(2);
        ASSERT_TRUE(clickButton("Canvas/PanelMenu/SelectType/BtnNormal"));
        ASSERT_TRUE(clickButton("Canvas/PanelMenu/NormalType/BtnNewGame"));
        ASSERT_TRUE(waitFor("UI_RewardedChest"));
        frames(2);
        ASSERT_NE(SceneIsland::instance, nullptr);
        ASSERT_NE(UserControlPerson::instance(), nullptr);
    }
};

// For a test that is not about it: a new game's tutorial, which locks the HUD's bag and hides the stick
// until the gift is taken, ends at once.
inline void endTutorial() {
    if (TutorialController::instance && TutorialController::instance->IsActive) {
        TutorialController::instance->SetStep(TutorialController::TutorialSteps::End);
    }
}

}  // namespace test
