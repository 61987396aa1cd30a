/*
 * Drives the load and new game screens by clicking through the menu, then checks what the slot
 * cells show and which game would start. SetUp stores two older saves and opens the normal world
 * type, so tests begin with slots 0 and 1 filled and slot 2 empty. Cells read their slot when the
 * screen shows, and the outcome of a choice is read from SaveController, SceneLoadManager and
 * SceneLoader. The last test checks the time format by itself, without a menu.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/persistence/PanelLoad.h"
#include "game/persistence/PanelLoadSlot.h"
#include "game/persistence/PanelMenuSlot.h"
#include "game/persistence/PanelNewGame.h"
#include "game/persistence/PanelNewGameSlot.h"
#include "game/player/MyPlayer.h"
#include "tests/support/MenuFixture.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr const char* kLoad = "Canvas/PanelLoad";
constexpr const char* kNew = "Canvas/PanelNewGame";

// Slots count from 0 in code and from 1 in the scene: slot 0 of the load screen is
// Canvas/PanelLoad/Slots/Slot1.
std::string cell(const char* screen, int slot) {
    return std::string(screen) + "/Slots/Slot" + std::to_string(slot + 1);
}

// Slot 0 holds a record with statistics, slot 1 an early record without them, slot 2 nothing.
class SlotScreensTest : public test::MenuTest {
protected:
    void SetUp() override {
        test::MenuTest::SetUp();
        // The two times differ on purpose. The cell shows 3725 seconds, 01:02:05, so the
        // statistics win over the 5 of the record; slot 1 has no statistics and shows its own
        // 90000.
        writeOlderSave(0, test::olderSaveBytes({.time = 5, .statisticTime = 3725}));
        writeOlderSave(1, test::olderSaveBytes({.time = 90000, .statisticTime = std::nullopt}));
        startMenu();
        ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/SelectType/BtnNormal"));
    }
    static PanelMenuSlot* slotAt(const char* screen, int slot) {
        eng::GameObject* object = eng::GameObject::Find(cell(screen, slot));
        return object ? object->GetComponent<PanelMenuSlot>() : nullptr;
    }
    // A missing object yields a text that names the path, so a comparison fails with a readable
    // reason instead of following a null pointer.
    static std::string text(const std::string& path) {
        eng::GameObject* object = eng::GameObject::Find(path);
        return object ? object->GetComponent<eng::Text>()->text() : "(missing " + path + ")";
    }
    static bool pressable(const char* screen, int slot) {
        return slotAt(screen, slot)->GetComponent<eng::Button>()->interactable();
    }
    static PanelNewGame* newGameScreen() { return eng::GameObject::Find(kNew)->GetComponent<PanelNewGame>(); }
};

TEST_F(SlotScreensTest, CellsShowThePlayedTimeOfFilledSlotsAndTheirNumbers) {
    for (const char* screen : {kLoad, kNew}) {
        SCOPED_TRACE(screen);
        // screen holds one of the two constants themselves, so comparing the pointers is enough to
        // tell the screens apart.
        ASSERT_TRUE(test::clickButton(std::string("Canvas/PanelMenu/NormalType/") +
                                      (screen == kLoad ? "BtnLoad" : "BtnNewGameSlot")));
        frames(1);
        const struct {
            int slot;
            const char* time;  // empty: the slot shows as empty
        } cases[] = {{0, "01:02:05"}, {1, "1.01:00:00"}, {2, ""}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.slot);
            const std::string at = cell(screen, c.slot);
            const bool filled = *c.time != '\0';
            EXPECT_EQ(text(at + "/SlotNumber"),
                      Localization::GetText("#SlotNumber") + " " + std::to_string(c.slot + 1));
            EXPECT_EQ(active(at + "/SlotTextContainer/TextSaveTime"), filled);
            EXPECT_EQ(active(at + "/TextNotEnable"), !filled);
            EXPECT_EQ(active(at + "/Line"), filled);
            if (filled) {
                EXPECT_EQ(text(at + "/SlotTextContainer/TextSaveTime"), c.time);
            }
        }
        // An empty slot cannot be continued, but a new game can go into it.
        EXPECT_EQ(pressable(screen, 2), screen == kNew);
        EXPECT_TRUE(pressable(screen, 0));
        EXPECT_FALSE(active(cell(kLoad, 0) + "/BtnCloudLoad"));
        // The screen is closed so that the next round can open the other one from the menu.
        ASSERT_TRUE(test::clickButton(std::string(screen) + "/BtnClose"));
    }
    EXPECT_EQ(Localization::GetText("#SlotNumber") + " 1", "Slot 1");
}

TEST_F(SlotScreensTest, ADamagedSlotShowsAsEmptyAndTheFileIsLeftAsItWas) {
    const std::vector<std::uint8_t> damaged = {0x00, 0x01, 0x00, 0x00, 0xff, 0x13, 0x37};
    // Replaces the good record from SetUp before the screen opens, which is when the cells read
    // their slots.
    writeOlderSave(0, damaged);
    ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnLoad"));
    EXPECT_TRUE(active(cell(kLoad, 0) + "/TextNotEnable"));
    EXPECT_FALSE(pressable(kLoad, 0));
    EXPECT_EQ(SaveController::LoadByte(SaveController::GetPathData(0)), damaged);
}

// Cells read their slot each time they show; hiding the screen forgets what they read.
TEST_F(SlotScreensTest, ReopeningTheLoadScreenReadsTheSlotsAgain) {
    ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnLoad"));
    EXPECT_FALSE(pressable(kLoad, 2));
    // The same component is watched across closing and reopening, so its data turning null shows
    // that hiding cleared it.
    PanelMenuSlot* first = slotAt(kLoad, 0);
    ASSERT_NE(first->data, nullptr);
    ASSERT_TRUE(test::clickButton(std::string(kLoad) + "/BtnClose"));
    EXPECT_EQ(first->data, nullptr);
    // Written while the screen is closed, so the cell can become pressable only through a new
    // read. 61 seconds shows as 00:01:01.
    writeOlderSave(2, test::olderSaveBytes({.time = 61, .statisticTime = std::nullopt}));
    ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnLoad"));
    EXPECT_TRUE(pressable(kLoad, 2));
    EXPECT_EQ(text(cell(kLoad, 2) + "/SlotTextContainer/TextSaveTime"), "00:01:01");
}

TEST_F(SlotScreensTest, AFilledLoadCellContinuesItsSlotAndAnEmptyOneDoesNothing) {
    ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnLoad"));
    // The result of the click is not checked, as the cell cannot be pressed; what matters is that
    // no slot becomes current and no scene is handed over.
    test::clickButton(cell(kLoad, 2));
    EXPECT_FALSE(handedOver());
    EXPECT_EQ(SaveController::CurrentSlot(), -1);

    ASSERT_TRUE(test::clickButton(cell(kLoad, 1)));
    // Continuing makes the slot current with the click itself, whereas a new game waits until the
    // tutorial question is answered.
    EXPECT_EQ(SaveController::CurrentSlot(), 1);
    EXPECT_FALSE(SceneLoadManager::IsNewGame);
    EXPECT_EQ(SceneLoader::NextScene, "Island_1");
    EXPECT_TRUE(handedOver());
}

// The chosen slot and difficulty reach the new game; the slot becomes current only when it starts.
TEST_F(SlotScreensTest, ANewGameInAnEmptySlotAsksOnlyTheTutorialAndKeepsSlotAndDifficulty) {
    ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnNewGameSlot"));
    ASSERT_TRUE(test::clickToggle(std::string(kNew) + "/ToggleHard"));
    ASSERT_TRUE(test::clickButton(cell(kNew, 2)));
    // Slot 2 is empty and no slot is current, so there is no game to replace and the first
    // question is skipped.
    EXPECT_FALSE(active(std::string(kNew) + "/PanelAccept"));
    ASSERT_TRUE(active(std::string(kNew) + "/TutorialWindow"));
    EXPECT_EQ(SaveController::CurrentSlot(), -1);

    ASSERT_TRUE(test::clickButton(std::string(kNew) + "/TutorialWindow/Window/BtnNo"));
    EXPECT_TRUE(SceneLoadManager::IsNewGame);
    EXPECT_EQ(SceneLoadManager::NewGameSlot, 2);
    // The choice has to reach both the load manager and the player's own difficulty.
    EXPECT_EQ(SceneLoadManager::NewGameDifficult, Difficult::HARD);
    EXPECT_EQ(MyPlayer::instance().difficult->difficult, Difficult::HARD);
    EXPECT_EQ(SaveController::CurrentSlot(), 2);
    EXPECT_EQ(SceneLoader::NextScene, "Island_1");
    EXPECT_TRUE(handedOver());
}

// A filled slot, or any slot while the world type has a game, asks before the tutorial question.
TEST_F(SlotScreensTest, ANewGameThatWouldReplaceAGameAsksFirstAndBackingOutKeepsTheSlot) {
    // Each pair meets one condition alone: with -1 no game is current but slot 0 is filled, and
    // with 1 a game is current although the chosen slot 2 is empty.
    const struct { int currentSlot, cell; } cases[] = {{-1, 0}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        setSlot(false, c.currentSlot);
        ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnNewGameSlot"));
        ASSERT_TRUE(test::clickButton(cell(kNew, c.cell)));
        ASSERT_TRUE(active(std::string(kNew) + "/PanelAccept"));
        EXPECT_FALSE(active(std::string(kNew) + "/TutorialWindow"));
        ASSERT_TRUE(test::clickButton(std::string(kNew) + "/PanelAccept/Window/BtnNo"));
        ASSERT_TRUE(test::clickButton(std::string(kNew) + "/BtnClose"));
        EXPECT_EQ(SaveController::CurrentSlot(), c.currentSlot);
        EXPECT_FALSE(SceneLoadManager::IsNewGame);
    }
    // Slot 1 is still current from the last round and slot 0 is filled. Accepting must lead on to
    // the tutorial question, and the game starts only after that one is answered.
    ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnNewGameSlot"));
    ASSERT_TRUE(test::clickButton(cell(kNew, 0)));
    ASSERT_TRUE(test::clickButton(std::string(kNew) + "/PanelAccept/Window/BtnYes"));
    ASSERT_TRUE(test::clickButton(std::string(kNew) + "/TutorialWindow/Window/BtnYes"));
    EXPECT_EQ(SceneLoadManager::NewGameSlot, 0);
    // The toggle was not touched, so the game starts with the screen's initial difficulty.
    EXPECT_EQ(SceneLoadManager::NewGameDifficult, Difficult::EASY);
    EXPECT_TRUE(handedOver());
}

TEST_F(SlotScreensTest, TheDifficultyToggleAlternatesEasyAndHard) {
    ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnNewGameSlot"));
    EXPECT_EQ(newGameScreen()->difficult, Difficult::EASY);
    for (Difficult expected : {Difficult::HARD, Difficult::EASY, Difficult::HARD}) {
        ASSERT_TRUE(test::clickToggle(std::string(kNew) + "/ToggleHard"));
        EXPECT_EQ(newGameScreen()->difficult, expected);
    }
}

TEST_F(SlotScreensTest, DecliningTheCloudStoresAnEmptyCloudNameForTheCurrentSlot) {
    // A name is stored first, so that an empty one afterwards can only be the result of declining.
    SaveController::SetCloudFileName(2, "old-cloud-name");
    setSlot(false, 2);
    ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnNewGameSlot"));
    ASSERT_TRUE(test::clickButton(std::string(kNew) + "/BtnCloud"));
    ASSERT_TRUE(test::clickButton(std::string(kNew) + "/PanelCloudSave/Window/BtnNo"));
    EXPECT_FALSE(active(std::string(kNew) + "/PanelCloudSave"));
    EXPECT_EQ(SaveController::GetCloudFileName(2), "");
}

TEST(PanelMenuSlotTime, PlayedTimeReadsAsDaysHoursMinutesAndSeconds) {
    // A day part with a dot appears from 86400 seconds on: 90000 is one day and 3600 seconds, so
    // 1.01:00:00. A negative time takes one minus in front of the whole text, and the day count is
    // neither padded nor limited to three digits.
    const struct {
        std::int64_t seconds;
        const char* shown;
    } cases[] = {{0, "00:00:00"},
                 {3725, "01:02:05"},
                 {86399, "23:59:59"},
                 {86400, "1.00:00:00"},
                 {90000, "1.01:00:00"},
                 {-5, "-00:00:05"},
                 {1000 * 86400 + 59, "1000.00:00:59"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PanelMenuSlot::FormatPlayTime(c.seconds), c.shown) << c.seconds;
    }
}

}  // namespace
