#include "game/persistence/AutoSave.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/animals/AnimalEventRecords.h"
#include "game/core/Balance.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/economy/EconomyEventRecords.h"
#include "game/economy/RouletteAwards.h"
#include "game/persistence/SaveController.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

// A region with a game in memory (no slot) and autosave armed at clock 1000.
class AutoSaveTest : public test::RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        AutoSave::setClockForTests([this] { return clock; });
        SaveController::SetCurrentSlot(-1);
        manager->LoadGame(false);
        MyPlayer::instance().inMenu(false);
        frames(1);
    }

    // Raises `record` with the avatar at x = the clock's second, lets the frame end, and tells
    // whether a save wrote that x.
    bool savesAt(double t, GameEvent&& record) {
        clock = t;
        moveTo(static_cast<float>(t));
        Events::instance().Raise(record);
        frames(1);
        return savedX() == static_cast<float>(t);
    }

    double clock = 1000;
};

TEST_F(AutoSaveTest, ItemEventsSaveAtMostOncePerWindow) {
    const struct {
        double at;
        bool saves;
    } cases[] = {
        {1031, true},   // 31 s after arming
        {1041, false},  // +10
        {1060, false},  // +29
        {1061, true},   // +30
    };
    for (const auto& c : cases) {
        EXPECT_EQ(savesAt(c.at, EventItemUpdateCount{}), c.saves) << c.at;
    }
}

TEST_F(AutoSaveTest, AnEventTheWindowDroppedIsSavedOnceWhenTheWindowEnds) {
    ASSERT_TRUE(savesAt(1031, EventItemEqip{}));
    ASSERT_FALSE(savesAt(1040, EventItemDelete{}));
    clock = 1060;
    frames(1);
    EXPECT_EQ(savedX(), 1031);

    clock = 1061;
    frames(1);
    EXPECT_EQ(savedX(), 1040);  // the avatar was left at 1040
    EXPECT_EQ(autosave->lastSave(), 1061);

    // Once only: nothing is left to save at the end of the next window.
    moveTo(2000);
    clock = 1100;
    frames(1);
    EXPECT_EQ(savedX(), 1040);
}

TEST_F(AutoSaveTest, RareEventsSaveAtOnceAndRestartTheWindow) {
    const std::function<bool(double)> rare[] = {
        [this](double t) { return savesAt(t, EventUpdateBalance{}); },
        [this](double t) { return savesAt(t, EventCompleteQuest{}); },
        [this](double t) { return savesAt(t, EventClaimQuest{}); },
        [this](double t) { return savesAt(t, EventTamePetDie{}); },
        [this](double t) { return savesAt(t, EventTamePetResurrect{}); },
    };
    double t = 1001;
    for (const auto& raise : rare) {
        EXPECT_TRUE(raise(t)) << t;
        EXPECT_EQ(autosave->lastSave(), t);
        ++t;
    }
    // The window now runs from the last of them.
    EXPECT_FALSE(savesAt(t + 28, EventItemUpdateDurability{}));
    EXPECT_TRUE(savesAt(t + 29, EventTameNewPet{}));
}

TEST_F(AutoSaveTest, AWalletChangeIsSavedAgainOnlyWhenNoCommitHeldItWithItsGrant) {
    Balance::golds(1000);
    frames(1);
    const std::function<void()> committedWithTheirGrant[] = {
        [] { ASSERT_TRUE(MyPlayer::instance().BuyBag()); },
        [] {
            RouletteAwards loot;
            loot.AddMoney(Currency::GOLD, 5);
            loot.AddItem("Wood", 1);
            MyPlayer::instance().AddItem(loot, "Dino_Hunt");
        },
    };
    double t = 1001;
    for (const auto& move : committedWithTheirGrant) {
        clock = t;
        move();
        // Where a second save at the end of the frame would find the avatar.
        moveTo(static_cast<float>(t));
        frames(1);
        EXPECT_NE(savedX(), static_cast<float>(t)) << "saved again after the move at " << t;
        ++t;
    }
    // A change that no commit held is saved with the rest at the end of its frame.
    clock = t;
    Balance::Add(Currency::GOLD, 5);
    moveTo(static_cast<float>(t));
    frames(1);
    EXPECT_EQ(savedX(), static_cast<float>(t));
}

TEST_F(AutoSaveTest, AnOfferPurchaseWritesTheRecordsButLeavesTheWindowAndTheSavedSpot) {
    ASSERT_TRUE(savesAt(1031, EventItemUpdateCount{}));
    const eng::Vector3 spot = MyPlayer::instance().savePosition;
    EXPECT_TRUE(savesAt(1040, EventOfferBuy{}));
    EXPECT_EQ(autosave->lastSave(), 1031);
    EXPECT_EQ(MyPlayer::instance().savePosition, spot);
    EXPECT_TRUE(savesAt(1061, EventItemUpdateCount{}));
}

TEST_F(AutoSaveTest, TheMenuStateStopsThrottledSavesButNotRareOnes) {
    MyPlayer::instance().inMenu(true);
    EXPECT_FALSE(savesAt(1100, EventItemUpdateCount{}));
    clock = 1200;
    frames(1);
    EXPECT_NE(savedX(), 1100);
    EXPECT_TRUE(savesAt(1201, EventUpdateBalance{}));

    // An event the window dropped in play is not saved once the menu state has begun.
    MyPlayer::instance().inMenu(false);
    ASSERT_FALSE(savesAt(1210, EventItemUpdateCount{}));
    MyPlayer::instance().inMenu(true);
    clock = 1300;
    frames(1);
    EXPECT_EQ(savedX(), 1201);
}

TEST_F(AutoSaveTest, TheSaveRunsAtTheEndOfTheFrameNotInsideTheRaise) {
    clock = 1031;
    moveTo(7);
    // Every event of one frame: one save, after the raiser has finished.
    Events::instance().Raise(EventItemUpdateCount{});
    Events::instance().Raise(EventUpdateBalance{});
    moveTo(8);
    EXPECT_NE(savedX(), 7);
    EXPECT_NE(savedX(), 8);
    frames(1);
    EXPECT_EQ(savedX(), 8);
}

TEST_F(AutoSaveTest, ADisableDropsTheListenersAndAnEnableBringsThemBack) {
    // A save asked for in the frame the region goes is made as autosave goes, not lost.
    clock = 1050;
    moveTo(1050);
    Events::instance().Raise(EventUpdateBalance{});
    autosave->setEnabled(false);
    EXPECT_EQ(savedX(), 1050);

    EXPECT_FALSE(savesAt(1100, EventUpdateBalance{}));
    autosave->setEnabled(true);
    EXPECT_TRUE(savesAt(1101, EventUpdateBalance{}));
}

}  // namespace
