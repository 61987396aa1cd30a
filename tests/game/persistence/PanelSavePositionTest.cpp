/*
 * Drives the bed dialog through its real buttons and checks what each one leaves in the player,
 * the temporary save and the menu state. The fixture starts a game, places the player and raises
 * the bed event, after which the dialog is open. From there one test saves and the other closes.
 * Both must end with the dialog hidden and the full menu flag cleared.
 */
#include "game/persistence/PanelSavePosition.h"

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/core/MApplication.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveTemp.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// The bed dialog of the HUD over a region with a game in memory; the player stands beside a bed.
class PanelSavePositionTest : public test::RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        engine().device().setScreenSize(1280, 720);
        test::addSyntheticEventSystem();
        eng::GameObject* hud = eng::GameObject::Create("Canvas");
        hud->AddComponent<eng::Canvas>();
        eng::GameObject* made = eng::Instantiate("prefabs/ui/PanelSavePosition");
        ASSERT_NE(made, nullptr);
        made->transform()->SetParent(hud->transform());
        dialog = made->GetComponent<PanelSavePosition>();
        dialog->Init();
        // The game is started before the player is moved, and the bed event comes last, so the
        // dialog opens on a running game with the player already in place.
        manager->NewGame(0);
        avatar->SetPosition(standing, eng::Quaternion::identity());
        WorldEvents::SaveBedPosition(SerializableVector3(bed));
        frames(1);
    }

    // The two points differ in x and z, so a test can tell whether the player's spot or the bed's
    // was stored.
    const eng::Vector3 standing{12, 0, 3};
    const eng::Vector3 bed{13, 0, 4};
    PanelSavePosition* dialog = nullptr;
};

TEST_F(PanelSavePositionTest, SavingMakesThePlayersOwnSpotInThisRegionTheRespawnPointAndSaves) {
    ASSERT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_TRUE(MApplication::fullMenu());

    ASSERT_TRUE(test::clickButton("Canvas/PanelSavePosition(Clone)/Window/BtnSave"));

    MyPlayer& player = MyPlayer::instance();
    EXPECT_EQ(player.bedPosition, standing);
    EXPECT_EQ(player.bedRegion, "Island_1");
    // The bed's own place is kept apart from the respawn point: bedRegisterPosition gets 13, 0, 4
    // while bedPosition gets 12, 0, 3.
    EXPECT_EQ(player.bedRegisterPosition, bed);
    EXPECT_EQ(eng::Vector3(ParseObjects::instance().Temp()->bedPosition), standing);
    EXPECT_EQ(player.savePosition, standing);
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_FALSE(MApplication::fullMenu());
}

TEST_F(PanelSavePositionTest, ClosingChangesNothing) {
    // Copied before the click, because the temporary save is live and is compared with itself
    // afterwards.
    const eng::Vector3 savedBefore = ParseObjects::instance().Temp()->bedPosition;

    ASSERT_TRUE(test::clickButton("Canvas/PanelSavePosition(Clone)/Window/BtnClose"));

    MyPlayer& player = MyPlayer::instance();
    EXPECT_EQ(player.bedPosition, eng::Vector3());
    EXPECT_EQ(player.bedRegisterPosition, eng::Vector3());
    EXPECT_EQ(eng::Vector3(ParseObjects::instance().Temp()->bedPosition), savedBefore);
    EXPECT_NE(player.savePosition, standing);
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_FALSE(MApplication::fullMenu());
}

}  // namespace
