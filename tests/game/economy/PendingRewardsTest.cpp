// The pending-reward queue on disk and the bundle grant it pays through.

#include "game/economy/PendingRewards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "game/core/Balance.h"
#include "game/economy/BuyHelper.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromIncendent.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Items = std::vector<std::shared_ptr<ShopTemplateActionsItems>>;
using Moneys = std::vector<std::shared_ptr<ShopTemplateActionsMoney>>;
using Pets = std::vector<std::shared_ptr<ShopTemplateActionsPet>>;

class PendingRewardsTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MyPlayer::NewGame();
        Balance::golds(0);
    }
    static MyPlayer& player() { return MyPlayer::instance(); }
    static int wood() { return player().items.GetItemCountByTemplateId("Wood"); }

    // A new process: nothing of the queue's memory survives.
    void restart() {
        restartEngine();
        MyPlayer::NewGame();
    }

    static void queueQuestReward() {
        Veldrin::Incendent::ActionEntityWhereFromIncendent from;
        from.Name = "FirstSteps";
        RewardPanel::Show(Items{std::make_shared<ShopTemplateActionsItems>("Wood", 5)},
                          Moneys{std::make_shared<ShopTemplateActionsMoney>("sample", Currency::GOLD, 40)},
                          Pets{std::make_shared<ShopTemplateActionsPet>("Raptor", NPCColorEnum::BLUE, true)},
                          Currency::GOLD, from);
    }
};

TEST_F(PendingRewardsTest, AQueuedRewardIsReadBackWholeAfterARestartAndPaidOnceByItsClaim) {
    queueQuestReward();
    restart();
    PendingRewards& queue = PendingRewards::instance();
    ASSERT_EQ(queue.Rewards.size(), 1u);
    const PendingReward& read = queue.Rewards[0];
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_EQ(read.items[0]->name, "Wood");
    EXPECT_EQ(read.items[0]->amount, 5);
    ASSERT_EQ(read.moneys.size(), 1u);
    EXPECT_EQ(read.moneys[0]->currency, Currency::GOLD);
    EXPECT_EQ(read.moneys[0]->amount, 40);
    ASSERT_EQ(read.pets.size(), 1u);
    EXPECT_EQ(read.pets[0]->color, NPCColorEnum::BLUE);
    EXPECT_TRUE(read.pets[0]->Bonus);
    EXPECT_EQ(read.currency, Currency::GOLD);
    ASSERT_TRUE(read.from);
    EXPECT_EQ(std::string(read.from->kind()), "incendent");
    EXPECT_EQ(read.from->Name, "FirstSteps");

    ASSERT_TRUE(queue.ClaimHead());
    EXPECT_EQ(Balance::golds(), 40);
    EXPECT_EQ(wood(), 5);
    EXPECT_TRUE(player().petCollection.isTame("Raptor"));
    EXPECT_FALSE(queue.ClaimHead()) << "nothing is left to claim";

    restart();
    EXPECT_EQ(PendingRewards::instance().Head(), nullptr) << "a claimed reward is gone for good";
    EXPECT_EQ(Balance::golds(), 40) << "the wallet keeps what was paid, once";
}

TEST_F(PendingRewardsTest, RewardsAreClaimedOldestFirstAndAnEmptyOneIsNotQueued) {
    const Veldrin::Incendent::ActionEntityWhereFromShop shop;
    RewardPanel::Show(std::vector<ShopTemplateActionsItems>{{"Wood", 1}}, {}, {}, Currency::GOLD, shop);
    RewardPanel::Show(std::vector<ShopTemplateActionsItems>{}, {}, {}, Currency::GOLD, shop);
    RewardPanel::Show(std::vector<ShopTemplateActionsItems>{{"Wood", 2}}, {}, {}, Currency::GOLD, shop);
    PendingRewards& queue = PendingRewards::instance();
    ASSERT_EQ(queue.Rewards.size(), 2u);
    ASSERT_TRUE(queue.ClaimHead());
    EXPECT_EQ(wood(), 1);
    ASSERT_TRUE(queue.ClaimHead());
    EXPECT_EQ(wood(), 3);
}

TEST_F(PendingRewardsTest, TheMenuClaimPaysTheMoneyOfTheFirstRewardWithMoneyAndKeepsTheGoodsQueued) {
    const Veldrin::Incendent::ActionEntityWhereFromShop shop;
    RewardPanel::Show(std::vector<ShopTemplateActionsItems>{{"Wood", 4}}, {}, {}, Currency::GOLD, shop);
    RewardPanel::Show(std::vector<ShopTemplateActionsItems>{{"Wood", 2}},
                      std::vector<ShopTemplateActionsMoney>{{"GOLD", Currency::GOLD, 70}},
                      std::vector<ShopTemplateActionsPet>{{"Raptor", NPCColorEnum::NORMAL}}, Currency::REAL,
                      shop);
    PendingRewards& queue = PendingRewards::instance();
    ASSERT_TRUE(queue.ClaimMoney());
    EXPECT_EQ(Balance::golds(), 70);
    EXPECT_EQ(wood(), 0);
    EXPECT_FALSE(player().petCollection.isTame("Raptor"));
    EXPECT_FALSE(queue.ClaimMoney()) << "no money is left to pay";

    restart();
    PendingRewards& read = PendingRewards::instance();
    ASSERT_EQ(read.Rewards.size(), 2u) << "both rewards keep their goods for the island";
    EXPECT_TRUE(read.Rewards[1].moneys.empty());
    ASSERT_EQ(read.Rewards[1].pets.size(), 1u);
    EXPECT_EQ(Balance::golds(), 70);
}

TEST_F(PendingRewardsTest, ADamagedQueueFileIsSetAsideWithItsNameAndTheQueueStartsEmpty) {
    queueQuestReward();
    restart();
    const std::filesystem::path file = Veldrin::LoadSaveHelper::currentFile(PendingRewards::Path());
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a queue";
    std::filesystem::remove(Veldrin::LoadSaveHelper::oldFile(PendingRewards::Path()));
    log.clear();
    EXPECT_EQ(PendingRewards::instance().Head(), nullptr);
    EXPECT_TRUE(log.contains("pendingRewards.xml is set aside")) << "the log names the file";
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        kept |= entry.path().filename().string().starts_with("pendingRewardsCorrupt");
    }
    EXPECT_TRUE(kept) << "the damaged copy is kept beside the others";
    // The queue works on.
    queueQuestReward();
    EXPECT_TRUE(PendingRewards::instance().ClaimHead());
    EXPECT_EQ(Balance::golds(), 40);
}

// A full disk (a folder where the queue's Temp copy goes) fails the reward's save: the reward must
// not stay claimable in memory, or a purchase delivered again would be paid twice in this session.
TEST_F(PendingRewardsTest, ARewardWhoseSaveFailsLeavesTheQueueInMemoryToo) {
    for (const bool inGeneration : {false, true}) {
        SCOPED_TRACE(inGeneration ? "in the caller's generation" : "on its own");
        const std::filesystem::path temp = Veldrin::LoadSaveHelper::tempFile(PendingRewards::Path());
        std::filesystem::create_directories(temp / "inside");
        if (inGeneration) {
            Veldrin::SaveGeneration generation;
            queueQuestReward();
        } else {
            queueQuestReward();
        }
        EXPECT_EQ(PendingRewards::instance().Head(), nullptr);
        EXPECT_TRUE(log.contains("the reward just queued is dropped"));
        std::filesystem::remove_all(temp);
        queueQuestReward();
        EXPECT_TRUE(PendingRewards::instance().ClaimHead()) << "the queue works on";
        EXPECT_FALSE(PendingRewards::instance().ClaimHead());
    }
}

// ---------------------------------------------------------------------------------------------------
// The bundle grant

TEST_F(PendingRewardsTest, TheGrantPaysMoneyItemsAndPetsAndSkipsLinesOfZeroOrLess) {
    struct Case {
        const char* what;
        Items items;
        Moneys moneys;
        float gold;
        int wood;
        const char* logged;
    };
    const Case cases[] = {
        {"100 gold only",
         {},
         {std::make_shared<ShopTemplateActionsMoney>(Currency::GOLD, 100)},
         100,
         0,
         nullptr},
        {"items", {std::make_shared<ShopTemplateActionsItems>("Wood", 3)}, {}, 0, 3, nullptr},
        {"money of no wallet currency",
         {},
         {std::make_shared<ShopTemplateActionsMoney>(Currency::REAL, 9)},
         0,
         0,
         nullptr},
        {"a negative money line",
         {},
         {std::make_shared<ShopTemplateActionsMoney>(Currency::GOLD, -50)},
         0,
         0,
         "with -50 is not granted"},
        {"an item line of 0",
         {std::make_shared<ShopTemplateActionsItems>("Wood", 0)},
         {},
         0,
         0,
         "with 0 is not granted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MyPlayer::NewGame();
        Balance::golds(0);
        log.clear();
        BuyHelper::Buy(&c.items, &c.moneys, nullptr, Currency::GOLD, nullptr);
        EXPECT_EQ(Balance::golds(), c.gold);
        EXPECT_EQ(wood(), c.wood);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
    const Pets pets{std::make_shared<ShopTemplateActionsPet>("Raptor", NPCColorEnum::RED),
                    std::make_shared<ShopTemplateActionsPet>("Unicorn", NPCColorEnum::NORMAL)};
    BuyHelper::Buy(nullptr, nullptr, &pets, Currency::GOLD, nullptr);
    EXPECT_TRUE(player().petCollection.isTame("Raptor"));
    EXPECT_TRUE(player().petCollection.isBuyColor("Raptor", NPCColorEnum::RED));
    EXPECT_TRUE(log.contains("\"Unicorn\"")) << "an unknown species is named and left out";
}

TEST_F(PendingRewardsTest, ACatalogueEntryIsGrantedItsItemLines) {
    ShopTemplate entry;
    entry.name = "Wood_Pack";
    entry.items.emplace_back("Wood", 7);
    BuyHelper::Buy(entry);
    EXPECT_EQ(wood(), 7);
}

}  // namespace
