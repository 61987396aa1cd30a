// The shipped purchase quest in a new game: what a gold spend counts for it depends on where the gold
// went.

#include <gtest/gtest.h>

#include <string>

#include "game/core/MyNetworkTime.h"
#include "game/persistence/SaveController.h"
#include "game/quests/ActionEntityWhereFromIncendent.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionReports.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/TimerChecker.h"
#include "tests/support/NewGameFixture.h"

namespace {

using namespace Veldrin::Incendent;

class ShippedQuestSpendTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        MyNetworkTime::useForTests(plat::DateTime{2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc});
        startNewGame();
        step(2);
        // Twenty minutes of play start the purchase quest.
        Veldrin::Timer::TimerChecker* timers = Veldrin::Timer::TimerChecker::instance();
        ASSERT_NE(timers, nullptr);
        for (auto& timer :
             (*timers->Timers->Timers)[static_cast<std::size_t>(SaveController::CurrentSlot())]) {
            timer.Ticks += 1800;
        }
        IncendentChecker::Instance->PeriodicCheck();
        ASSERT_TRUE(in(lists().started)) << "the purchase quest runs";
        step(1.5f);
    }

    static IncendentChecker::SlotLists lists() { return *IncendentChecker::CurrentSlotLists(); }
    static bool in(const IncendentSlotList& list) {
        for (int i = 0; i < list.count(); ++i) {
            if (list[i]->Name == "FirstPurchase") {
                return true;
            }
        }
        return false;
    }
    void spend(Currency currency, std::shared_ptr<ActionEntityWhereFrom> from) {
        ActionReports::Spend(currency, 20, std::move(from));
        step(1.5f);
    }
};

TEST_F(ShippedQuestSpendTest, OnlyGoldSpentInTheShopCountsForTheFirstPurchase) {
    // A repeat, extra time or a skip bought with gold is paid to a quest, not to the shop.
    spend(Currency::GOLD, ActionReports::Named<ActionEntityWhereFromIncendent>("HuntDodos"));
    EXPECT_TRUE(in(lists().started)) << "gold paid for a quest";
    spend(Currency::SAPPHIRE, ActionReports::Named<ActionEntityWhereFromShop>("Pack"));
    EXPECT_TRUE(in(lists().started)) << "sapphires spent in the shop";

    spend(Currency::GOLD, ActionReports::Named<ActionEntityWhereFromShop>("Inventory"));
    EXPECT_TRUE(in(lists().completed)) << "gold spent in the shop (a bag cell)";
}

}  // namespace
