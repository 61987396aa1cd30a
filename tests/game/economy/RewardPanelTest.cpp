// The reward panel of the offer scene on the island: its reveal, its claim and its queue.

#include "game/economy/RewardPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/MApplication.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/economy/OfferRewardBox.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RetroRaysReward.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "tests/support/IslandFixture.h"

namespace {

using Items = std::vector<std::shared_ptr<ShopTemplateActionsItems>>;
using Moneys = std::vector<std::shared_ptr<ShopTemplateActionsMoney>>;
using Pets = std::vector<std::shared_ptr<ShopTemplateActionsPet>>;

// Lines are shared pointers, so one object can be listed twice in a reward, and a change the panel
// makes to it is visible to the test that built it.
std::shared_ptr<ShopTemplateActionsItems> item(const std::string& name, int amount, bool bonus = false) {
    return std::make_shared<ShopTemplateActionsItems>(name, amount, bonus);
}
// The name is a filler: showing the line replaces it with the currency's name.
std::shared_ptr<ShopTemplateActionsMoney> money(Currency currency, int amount) {
    return std::make_shared<ShopTemplateActionsMoney>("sample", currency, amount);
}
std::shared_ptr<ShopTemplateActionsPet> pet(const std::string& name) {
    return std::make_shared<ShopTemplateActionsPet>(name, NPCColorEnum::NORMAL);
}

// Runs on the island, where the panel must already be published and hidden. The helpers reach it
// through Instance on every call, so they follow a new panel after a restart, but need Instance to
// be non-null.
class RewardPanelTest : public test::IslandTest {
protected:
    void SetUp() override {
        IslandTest::SetUp();
        ASSERT_NE(RewardPanel::Instance, nullptr) << "the offer scene publishes its reward panel";
        ASSERT_FALSE(panel().isShowing()) << "it hides until a reward waits";
    }

    static RewardPanel& panel() { return *RewardPanel::Instance; }
    // The vectors are taken by value and moved on, but the line objects in them stay shared with
    // the caller.
    static void show(Items items, Moneys moneys = {}, Pets pets = {}) {
        RewardPanel::Show(std::move(items), std::move(moneys), std::move(pets), Currency::GOLD,
                          Veldrin::Incendent::ActionEntityWhereFromShop{});
    }
    // What the boxes show, in order: name and number of each active box.
    static std::vector<std::pair<std::string, int>> shown() {
        std::vector<std::pair<std::string, int>> out;
        // Hidden boxes and empty slots are skipped, so the result compares directly with the lines
        // on show.
        for (const auto& box : panel().OfferRewardBoxes) {
            if (box && box->gameObject()->activeSelf()) {
                out.emplace_back(box->ImagePath.value(), box->Amount.value());
            }
        }
        return out;
    }
    static int activeRays() {
        int count = 0;
        for (const auto& holder : panel().RaysImage) {
            count += holder && holder->gameObject()->activeSelf() ? 1 : 0;
        }
        return count;
    }
    // Needs k below the size of RaysImage and a holder with the component beneath it, as neither
    // is checked here.
    static RetroRaysReward& rays(std::size_t k) {
        return *panel().RaysImage[k]->gameObject()->GetComponentInChildren<RetroRaysReward>(true);
    }
    static int count(const std::string& name) {
        return MyPlayer::instance().items.GetItemCountByTemplateId(name);
    }
};

TEST_F(RewardPanelTest, OneLineShowsOneBoxWithItsRaysRevealedOnRealTimeAndTheClaimPaysIt) {
    const int wood = count("Wood");
    MApplication::pause(true);
    show({item("Wood", 5)});
    ASSERT_TRUE(panel().isShowing());
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::pair<std::string, int>>{{"Wood", 5}}));
    EXPECT_EQ(activeRays(), 1);
    EXPECT_EQ(panel().OfferRewardBoxes[0]->GoodAmount->text(), "x5");
    EXPECT_EQ(panel().grids[0]->constraintCount, 1);
    EXPECT_EQ(count("Wood"), wood) << "nothing is granted before the claim";

    // The paused game does not hold the reveal back: 1 s of entry, then 0.7 s for each ray holder.
    step(1.0f + RewardPanel::SCALE_TIME * static_cast<float>(panel().RaysImage.size()) + 0.2f);
    // The step has covered the entry, the time of every ray holder, used or not, and 0.2 s to
    // spare. So the box and its rays are at full size, and the table and the button have come to
    // rest.
    EXPECT_NEAR(panel().OfferRewardBoxes[0]->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(panel().RaysImage[0]->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(panel().RewardTable->anchoredPosition().y, -55.0f, 1e-3f);
    EXPECT_NEAR(panel().GetButton->anchoredPosition().y, 50.0f, 1e-3f);

    panel().ClaimReward();
    EXPECT_EQ(count("Wood"), wood + 5);
    EXPECT_FALSE(panel().isShowing());
    // An empty queue has a null head: the claim removes the entry as well as paying it.
    EXPECT_EQ(PendingRewards::instance().Head(), nullptr);
    EXPECT_FALSE(MApplication::pause()) << "the claim clears the pause while the menu is closed";
}

// The cases go through the same panel one after another, so a box, ray or column count left over
// from one would fail the next. A pet has no amount of its own and is shown as 1.
TEST_F(RewardPanelTest, LinesShowPetsThenMoneyThenItemsAndALineListedTwiceFillsOneBoxAndPaysTwice) {
    struct Case {
        const char* what;
        Items items;
        Moneys moneys;
        Pets pets;
        std::vector<std::pair<std::string, int>> boxes;
        int columns;
    };
    // The list holds the same object twice. The panel shows it once with 3, not 6, while the claim
    // goes through the list and pays 3 + 3 = 6.
    const auto twice = item("Stone", 3);
    const Case cases[] = {
        {"six lines",
         {item("Wood", 3), item("Fiber", 4)},
         {money(Currency::GOLD, 10), money(Currency::SAPPHIRE, 2)},
         {pet("Raptor"), pet("Dodo")},
         {{"Raptor", 1}, {"Dodo", 1}, {"GOLD", 10}, {"SAPPHIRE", 2}, {"Wood", 3}, {"Fiber", 4}},
         2},
        {"a line twice", {twice, twice}, {}, {}, {{"Stone", 3}}, 1},
        // Ten eggs of a roulette table: every line of it has a box.
        {"eight lines",
         {item("Wood", 20), item("Stone", 20), item("Fiber", 15), item("Raw_Meat", 5), item("DodoEgg", 1),
          item("Triceratops_Egg", 1)},
         {money(Currency::GOLD, 50), money(Currency::SAPPHIRE, 5)},
         {},
         {{"GOLD", 50},
          {"SAPPHIRE", 5},
          {"Wood", 20},
          {"Stone", 20},
          {"Fiber", 15},
          {"Raw_Meat", 5},
          {"DodoEgg", 1},
          {"Triceratops_Egg", 1}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int stones = count("Stone");
        show(c.items, c.moneys, c.pets);
        frames(1);
        EXPECT_EQ(shown(), c.boxes);
        EXPECT_EQ(activeRays(), static_cast<int>(c.boxes.size()));
        EXPECT_EQ(panel().grids[0]->constraintCount, c.columns);
        // This reads the test's own pointers, so the new name must have been written into the
        // shared object and not into a copy.
        for (const auto& line : c.moneys) {
            EXPECT_EQ(line->name, Balance::CurrencyName(line->currency)) << "the line itself is renamed";
        }
        panel().ClaimReward();
        int granted = 0;
        // Adds up Stone over the lines as listed: 0 for the six lines, 6 for the line listed
        // twice, 20 for the eight.
        for (const auto& line : c.items) {
            granted += line->name == "Stone" ? line->amount : 0;
        }
        EXPECT_EQ(count("Stone"), stones + granted) << "every listed line is granted";
        // A pet grant opens the menu; the next case starts from the island again.
        SceneOption::instance->panelOption->Hide();
        frames(1);
    }
}

TEST_F(RewardPanelTest, ABonusLineShowsBonusRaysAndThePlainLineAfterItTheNormalOnes) {
    show({item("Wood", 1, true)});
    // The reference stays on the first ray holder through both rewards, so the second half shows
    // that a plain line puts the normal sprites back over the bonus ones.
    RetroRaysReward& first = rays(0);
    // With a main sprite missing, the comparison below could match null with null and prove
    // nothing.
    ASSERT_TRUE(first.BonusImageRayMain && first.ImageRayMain) << "the content gives both sprites";
    EXPECT_EQ(first.RayMain->sprite, first.BonusImageRayMain);
    EXPECT_EQ(first.RayBack->sprite, first.BonusImageRayBack);
    panel().ClaimReward();
    show({item("Wood", 1)});
    EXPECT_EQ(first.RayMain->sprite, first.ImageRayMain);
    EXPECT_EQ(first.RayAditional->sprite, first.ImageRayAditional);
}

TEST_F(RewardPanelTest, ASecondRewardWaitsBehindTheFirstAndShowsWhenItIsClaimed) {
    const int wood = count("Wood");
    const float gold = Balance::golds();
    show({item("Wood", 2)});
    // The second reward joins the queue but leaves the open panel alone. The claim pays and
    // removes the head, and the panel then opens on the entry that has moved up.
    show({}, {money(Currency::GOLD, 30)});
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::pair<std::string, int>>{{"Wood", 2}})) << "the first stays on show";
    // The reward on show counts too, as it stays in the queue until its claim.
    EXPECT_EQ(PendingRewards::instance().Rewards.size(), 2u);
    panel().ClaimReward();
    ASSERT_TRUE(panel().isShowing()) << "the next reward opens the panel again";
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::pair<std::string, int>>{{"GOLD", 30}}));
    panel().ClaimReward();
    EXPECT_EQ(count("Wood"), wood + 2);
    EXPECT_EQ(Balance::golds(), gold + 30);
    EXPECT_FALSE(panel().isShowing());
}

TEST_F(RewardPanelTest, APetRewardOpensThePetTabOnItAndTheGameStaysPaused) {
    MApplication::pause(true);
    show({}, {}, {pet("Raptor")});
    // A claim clears the pause while the menu is closed, but granting a pet opens the menu, so
    // here the pause set above has to stay.
    panel().ClaimReward();
    EXPECT_TRUE(MyPlayer::instance().petCollection.isTame("Raptor"));
    PanelOption& menu = *SceneOption::instance->panelOption;
    EXPECT_TRUE(menu.gameObject()->activeInHierarchy());
    EXPECT_TRUE(menu.panelGroup[static_cast<int>(OptionTabs::Pet)]->activeSelf()) << "on the pet tab";
    EXPECT_TRUE(MApplication::pause()) << "the menu keeps the game paused";
}

TEST_F(RewardPanelTest, FewerRayHoldersThanBoxesShowsAsManyLinesWithAWarningAndGrantsThemAll) {
    panel().RaysImage.resize(2);
    const int wood = count("Wood");
    // Three separate objects share a name, yet two of them get boxes, so the name alone does not
    // merge lines. The third finds no ray holder and stays off the panel, but is still paid: 1 + 2
    // + 3 = 6.
    show({item("Wood", 1), item("Wood", 2), item("Wood", 3)});
    frames(1);
    EXPECT_EQ(shown().size(), 2u);
    EXPECT_TRUE(log.contains(std::to_string(panel().OfferRewardBoxes.size()) + " reward boxes but 2 ray holders"));
    panel().ClaimReward();
    EXPECT_EQ(count("Wood"), wood + 6);
}

TEST_F(RewardPanelTest, ARewardLeftByAKillOpensThePanelWithTheSameLinesAtTheNextLoad) {
    show({item("Wood", 4)}, {money(Currency::GOLD, 25)});
    // Taken before the restart and compared after the claim, so the balance has to survive the
    // restart and the 25 must be paid once.
    const float gold = Balance::golds();
    restartEngine();
    ASSERT_TRUE(loadScene("Island_1"));
    // Instance may still be null while the scene comes up, so it is tested before panel()
    // dereferences it. The limit of 300 frames ends the wait if the panel does not open.
    for (int i = 0; i < 300 && !(RewardPanel::Instance && panel().isShowing()); ++i) {
        frames(1);
    }
    ASSERT_TRUE(RewardPanel::Instance && panel().isShowing()) << "the queue reopens the panel";
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::pair<std::string, int>>{{"GOLD", 25}, {"Wood", 4}}));
    // Counted after the reload and just before the claim, so the difference is what the claim
    // itself grants.
    const int wood = count("Wood");
    panel().ClaimReward();
    EXPECT_EQ(Balance::golds(), gold + 25);
    EXPECT_EQ(count("Wood"), wood + 4);
    EXPECT_FALSE(panel().isShowing());
}

}  // namespace
