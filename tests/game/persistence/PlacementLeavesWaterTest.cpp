// Every way the game puts the player somewhere ends a dive on the spot: no underwater view, a full
// breath and no water line left over, whatever the avatar was doing when it was placed.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "game/core/PanelSettings.h"
#include "game/core/SceneController.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PanelUnderwater.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

struct Placement {
    const char* name;
    std::function<void(SaveManager&)> place;
};
void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.name; }

class PlacementLeavesWaterTest : public test::PlayerTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementLeavesWaterTest, EndsTheDiveWithTheViewHiddenAFullBreathAndNoWaterLine) {
    ASSERT_TRUE(loadScene("Island_1"));
    // The region, then its interface scenes one after another.
    for (int i = 0; i < 60 && !engine().scenes().IsLoaded("UI_RewardedChest"); ++i) {
        frames(1);
    }
    frames(2);
    SaveManager* manager = SceneIsland::instance ? SceneIsland::instance->saveManager.get() : nullptr;
    UserControlPerson* control = UserControlPerson::instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(control, nullptr);
    ThirdPersonCharacter* motor = control->m_Character.get();
    PanelUnderwater* view = SceneController::instance ? SceneController::instance->UnderwaterPanel.get() : nullptr;
    ASSERT_NE(motor, nullptr);
    ASSERT_NE(view, nullptr);

    // Deep in the bay behind the spawn point (its surface is at 35), half the breath spent.
    control->SetPosition({0, 30, 45}, eng::Quaternion::identity());
    step(0.2f);
    ASSERT_TRUE(motor->inWater);
    ASSERT_TRUE(view->isShown());
    MyPlayer::instance().AddOxygen(-50);
    const PanelInteraction* panel = PanelInteraction::instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->SwimmingActive.empty());
    ASSERT_FALSE(panel->GroundAvtive.empty());
    const eng::GameObject* rise = panel->SwimmingActive.front().get();
    const eng::GameObject* jump = panel->GroundAvtive.front().get();
    ASSERT_TRUE(rise && rise->activeSelf());
    ASSERT_TRUE(jump && !jump->activeSelf());

    GetParam().place(*manager);

    // The new game replaces the player model: read it afresh.
    const PlayerStats& stats = MyPlayer::instance().stats;
    motor = UserControlPerson::instance()->m_Character.get();
    EXPECT_FALSE(view->isShown());
    EXPECT_EQ(stats.GetStatValue(StatEnum::OXYGEN), stats.GetStatValue(StatEnum::MAX_OXYGEN));
    EXPECT_FALSE(motor->inWater);
    EXPECT_FALSE(motor->onWater);
    EXPECT_EQ(motor->_waterLine, std::numeric_limits<float>::lowest());
    EXPECT_FALSE(rise->activeSelf());
    EXPECT_TRUE(jump->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementLeavesWaterTest,
    ::testing::Values(
        Placement{"Teleport", [](SaveManager& m) { m.SetPlayerOnPosition(SpawnTypes::Shelter); }},
        Placement{"Home",
                  [](SaveManager&) {
                      ASSERT_TRUE(SettingsFlowSeams::instance().moveToBed);
                      SettingsFlowSeams::instance().moveToBed();
                  }},
        Placement{"Bed", [](SaveManager& m) { m.BtnMoveToBedClick(); }},
        Placement{"NewGame", [](SaveManager& m) { m.NewGame(-1, Difficult::EASY); }},
        Placement{"Load",
                  [](SaveManager& m) {
                      m.SaveGame();
                      m.LoadGame(false);
                  }}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
