// The reward panel in the main menu, where there is no island for goods: the claim pays the money and
// the rest waits for the island.

#include <gtest/gtest.h>

#include <vector>

#include "game/core/Balance.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardPanel.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromOffer.h"
#include "tests/support/MenuFixture.h"

namespace {

class RewardPanelMenuTest : public test::MenuTest {};

// Show queues the whole reward, and ClaimReward pays what the menu allows and keeps the rest as a
// smaller entry. Here the 500 gold leave the entry while the 10 Wood stay at the head with the
// offer they came from, so a later claim has no gold left to pay again.
TEST_F(RewardPanelMenuTest, AClaimInTheMenuPaysTheGoldOnlyAndKeepsTheItemQueuedForTheIsland) {
    startMenu();
    ASSERT_NE(RewardPanel::Instance, nullptr);
    // Starting from zero makes the balance after the claim equal to the amount paid.
    Balance::golds(0);
    Veldrin::Incendent::ActionEntityWhereFromOffer offer;
    offer.Name = "StarterPack";
    RewardPanel::Show(std::vector<ShopTemplateActionsItems>{{"Wood", 10}},
                      std::vector<ShopTemplateActionsMoney>{{"GOLD", Currency::GOLD, 500}}, {},
                      Currency::REAL, offer);
    ASSERT_TRUE(RewardPanel::Instance->isShowing());
    RewardPanel::Instance->ClaimReward();
    EXPECT_EQ(Balance::golds(), 500);
    EXPECT_EQ(MyPlayer::instance().items.GetItemCountByTemplateId("Wood"), 0);
    EXPECT_FALSE(RewardPanel::Instance->isShowing()) << "goods alone do not open the panel in the menu";
    // Read after the claim, so this is the remainder of the same reward.
    const PendingReward* kept = PendingRewards::instance().Head();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->moneys.empty());
    ASSERT_EQ(kept->items.size(), 1u);
    EXPECT_EQ(kept->items[0]->amount, 10);
    EXPECT_EQ(kept->from->Name, "StarterPack");
}

}  // namespace
