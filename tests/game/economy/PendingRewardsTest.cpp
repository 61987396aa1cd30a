// The pending-reward queue on disk and the bundle grant it pays through.

#include "game/economy/PendingRewards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
#include "game/persistence/SaveManifest.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromIncendent.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "platform/crypto/Sha256.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Items = std::vector<std::shared_ptr<ShopTemplateActionsItems>>;
using Moneys = std::vector<std::shared_ptr<ShopTemplateActionsMoney>>;
using Pets = std::vector<std::shared_ptr<ShopTemplateActionsPet>>;

// Runs the queue against real save files. RewardPanel::Show puts a reward in the queue and saves
// it, ClaimHead and ClaimMoney pay it into the player and the wallet, and restart drops the memory
// so that the next PendingRewards::instance() reads the files again.
class PendingRewardsTest : public test::HeadlessTest {
protected:
    // A new player and an empty wallet let the tests compare totals with exactly what was paid.
    void SetUp() override {
        HeadlessTest::SetUp();
        MyPlayer::NewGame();
        Balance::golds(0);
    }
    static MyPlayer& player() { return MyPlayer::instance(); }
    static int wood() { return player().items.GetItemCountByTemplateId("Wood"); }

    // A new process: nothing of the queue's memory survives.
    void restart() {
        // The player is made anew but the gold is left alone, so a test can see the wallet that
        // was saved. Wood and pets start from nothing again. Tests fetch
        // PendingRewards::instance() anew after this instead of keeping an older reference.
        restartEngine();
        MyPlayer::NewGame();
    }

    // One reward with a line of each kind and a named source. Other tests edit the saved text by
    // searching for these very values (Wood, 5, 40, GOLD), so a change here has to be made in
    // their search strings too.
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
    // Without the restart the checks below would only see the objects still in memory.
    restart();
    PendingRewards& queue = PendingRewards::instance();
    ASSERT_EQ(queue.Rewards.size(), 1u);
    // This refers into the queue's own vector, so it is used only before the claim that removes
    // the reward.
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
    // The kind shows that the source came back as its own derived type, not just as a name.
    EXPECT_EQ(std::string(read.from->kind()), "incendent");
    EXPECT_EQ(read.from->Name, "FirstSteps");

    ASSERT_TRUE(queue.ClaimHead());
    EXPECT_EQ(Balance::golds(), 40);
    EXPECT_EQ(wood(), 5);
    EXPECT_TRUE(player().petCollection.isTame("Raptor"));
    EXPECT_FALSE(queue.ClaimHead()) << "nothing is left to claim";

    // The second restart shows that the claim itself reached the disk: both the shortened queue
    // and the paid wallet were saved.
    restart();
    EXPECT_EQ(PendingRewards::instance().Head(), nullptr) << "a claimed reward is gone for good";
    EXPECT_EQ(Balance::golds(), 40) << "the wallet keeps what was paid, once";
}

// Three calls leave two rewards, because the one with no lines is dropped. Wood goes to 1 and then
// to 3, which shows the older reward was paid first.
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
    // The first reward has no money, so the claim passes over it and pays the 70 of the second.
    // Only the money lines leave that reward; its wood and its pet wait for ClaimHead.
    ASSERT_TRUE(queue.ClaimMoney());
    EXPECT_EQ(Balance::golds(), 70);
    EXPECT_EQ(wood(), 0);
    EXPECT_FALSE(player().petCollection.isTame("Raptor"));
    EXPECT_FALSE(queue.ClaimMoney()) << "no money is left to pay";

    // Read from disk again, the second reward has no money lines left, so the 70 cannot be paid
    // again in a later session.
    restart();
    PendingRewards& read = PendingRewards::instance();
    ASSERT_EQ(read.Rewards.size(), 2u) << "both rewards keep their goods for the island";
    EXPECT_TRUE(read.Rewards[1].moneys.empty());
    ASSERT_EQ(read.Rewards[1].pets.size(), 1u);
    EXPECT_EQ(Balance::golds(), 70);
}

TEST_F(PendingRewardsTest, ADamagedQueueFileIsSetAsideWithItsNameAndTheQueueStartsEmpty) {
    queueQuestReward();
    // The queue must be out of memory before its file is damaged, since it is the first use after
    // the restart that reads the file.
    restart();
    const std::filesystem::path file = Veldrin::LoadSaveHelper::currentFile(PendingRewards::Path());
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a queue";
    // With the previous copy gone as well, the damaged file is the only one left to load.
    std::filesystem::remove(Veldrin::LoadSaveHelper::oldFile(PendingRewards::Path()));
    log.clear();
    EXPECT_EQ(PendingRewards::instance().Head(), nullptr);
    EXPECT_TRUE(log.contains("pendingRewards.xml is set aside")) << "the log names the file";
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        // Only the start of the name is matched, as the test does not fix what follows it.
        kept |= entry.path().filename().string().starts_with("pendingRewardsCorrupt");
    }
    EXPECT_TRUE(kept) << "the damaged copy is kept beside the others";
    // The queue works on.
    queueQuestReward();
    EXPECT_TRUE(PendingRewards::instance().ClaimHead());
    EXPECT_EQ(Balance::golds(), 40);
}

// A queue file whose text was edited (by hand, or by a fault), as if the game had written it: the
// manifest vouches for the new bytes.
void rewriteQueue(const std::function<void(std::string&)>& edit) {
    const std::filesystem::path file = Veldrin::LoadSaveHelper::currentFile(PendingRewards::Path());
    std::string line;
    {
        // The inner block closes the file before it is opened again for writing. The queue is a
        // single encrypted line, so one getline reads it whole, without its newline.
        std::ifstream in(file, std::ios::binary);
        std::getline(in, line);
    }
    std::string xml = Veldrin::LoadSaveHelper::DecryptData(line).value();
    edit(xml);
    // The newline is put back here because the hash below has to cover exactly the bytes on disk,
    // encrypted and with the line end.
    const std::string bytes = Veldrin::LoadSaveHelper::EncryptData(xml).value() + "\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::string why;
    Veldrin::SaveManifest manifest = Veldrin::SaveManifest::read(file.parent_path(), why).value();
    // Without the new hash the manifest would still describe the file as it was before the edit,
    // and the tests would meet a mismatched file rather than a bad value inside a valid one.
    manifest.records.at("pendingRewards").current = plat::sha256Hex(bytes);
    ASSERT_TRUE(manifest.write(file.parent_path()));
}

void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // A failed ASSERT leaves only this helper, not the test: the failure is recorded, but
    // rewriteQueue still writes the unedited text back.
    ASSERT_NE(at, std::string::npos) << from << " in " << text;
    text.replace(at, from.size(), to);
}

// One bad value must not cost the paid rewards beside it: the bad line (or, when the reward's own
// attributes are bad, the reward) is set aside with its text, the rest is kept and saved whole again.
TEST_F(PendingRewardsTest, ABadLineInTheQueueIsSetAsideAloneAndTheRestKept) {
    // The first occurrence of from is replaced by to. The quest reward is queued first, so the
    // edit lands in it and not in the pack behind it.
    struct Case {
        const char* name;
        std::string from, to;
        // What is left of the first reward: its wood, its gold, or nothing of it.
        int wood, gold;
        bool firstKept;
    };
    // The closing quote in the search text matters: amount="5" must not match the pack's
    // amount="500". A bad money or item line costs only itself, so 5 wood or 40 gold is left,
    // while a bad currency on the reward drops it whole.
    const std::vector<Case> cases = {
        {"a money line of NaN", "amount=\"40\"", "amount=\"NaN\"", 5, 0, true},
        {"an item line of 1e99", "amount=\"5\"", "amount=\"1e99\"", 0, 40, true},
        {"a reward of an unknown currency", "currency=\"GOLD\"", "currency=\"DOGE\"", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Each case starts from exactly two rewards, even if an earlier one stopped before
        // claiming its own.
        PendingRewards::instance().Rewards.clear();
        queueQuestReward();
        // An intact pack of 500 gold behind the damaged reward, to show that reading goes on past
        // the damage.
        RewardPanel::Show(Items{},
                          Moneys{std::make_shared<ShopTemplateActionsMoney>("pack", Currency::GOLD, 500)},
                          Pets{}, Currency::REAL, Veldrin::Incendent::ActionEntityWhereFromShop("Shop"));
        rewriteQueue([&](std::string& xml) { replaceFirst(xml, c.from, c.to); });
        // The restart makes the queue read the edited file, and the cleared log holds only what
        // that read reports.
        restart();
        log.clear();
        const PendingRewards& queue = PendingRewards::instance();
        ASSERT_EQ(queue.Rewards.size(), c.firstKept ? 2u : 1u);
        EXPECT_TRUE(log.contains("pendingRewards.xml:")) << "the log names the file and its line";
        EXPECT_TRUE(log.contains("it is set aside"));
        const std::filesystem::path file = Veldrin::LoadSaveHelper::currentFile(PendingRewards::Path());
        std::ifstream aside(file.string() + ".damaged-1");
        const std::string kept{std::istreambuf_iterator<char>(aside), {}};
        EXPECT_NE(kept.find(c.to), std::string::npos) << "the bad text is kept for a look: " << kept;

        restart();  // saved whole again: read as it is, nothing set aside twice
        // The wallet is emptied so that the claim below gives the reward's own gold: 0 when its
        // money line was bad, 40 when its item line was. The pet is untouched in both cases.
        Balance::golds(0);
        log.clear();
        ASSERT_EQ(PendingRewards::instance().Rewards.size(), c.firstKept ? 2u : 1u);
        EXPECT_FALSE(log.contains("set aside"));
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged-2"));
        if (c.firstKept) {
            ASSERT_TRUE(PendingRewards::instance().ClaimHead());
            EXPECT_EQ(wood(), c.wood);
            EXPECT_EQ(Balance::golds(), c.gold);
            EXPECT_TRUE(player().petCollection.isTame("Raptor"));
        }
        // Emptied again, or the pack's 500 would read as 540 after a case that paid 40.
        Balance::golds(0);
        ASSERT_TRUE(PendingRewards::instance().ClaimHead());
        EXPECT_EQ(Balance::golds(), 500) << "the paid pack behind it";
        // Each case looks for its copy under number 1, so this one must not be left for the next
        // case to find.
        std::filesystem::remove(file.string() + ".damaged-1");
    }
}

// An item the content does not know is no damage of the file: it stays queued, and is told.
TEST_F(PendingRewardsTest, AQueuedItemTheContentDoesNotKnowIsToldAndKept) {
    queueQuestReward();
    // The file can be edited without a restart because the reward is already saved when Show
    // returns. The edited name is well formed, so only the content lookup can object to it.
    rewriteQueue([](std::string& xml) { replaceFirst(xml, "\"Wood\"", "\"Unobtainium\""); });
    restart();
    log.clear();
    ASSERT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    EXPECT_TRUE(log.contains("pendingRewards queues the unknown item \"Unobtainium\"; it stays queued"));
    EXPECT_FALSE(log.contains("set aside"));
}

// A full disk (a folder where the queue's Temp copy goes) fails the reward's save: the reward must
// not stay claimable in memory, or a purchase delivered again would be paid twice in this session.
TEST_F(PendingRewardsTest, ARewardWhoseSaveFailsLeavesTheQueueInMemoryToo) {
    for (const bool inGeneration : {false, true}) {
        SCOPED_TRACE(inGeneration ? "in the caller's generation" : "on its own");
        const std::filesystem::path temp = Veldrin::LoadSaveHelper::tempFile(PendingRewards::Path());
        // A folder at the path of the temporary file makes writing that file fail, and the folder
        // inside it keeps a plain remove from clearing the way, as that fails on a folder that is
        // not empty.
        std::filesystem::create_directories(temp / "inside");
        // The same failure is tried in both ways of saving. The block ends before the checks, so
        // the caller's generation is already closed when the queue is looked at.
        if (inGeneration) {
            Veldrin::SaveGeneration generation;
            queueQuestReward();
        } else {
            queueQuestReward();
        }
        EXPECT_EQ(PendingRewards::instance().Head(), nullptr);
        EXPECT_TRUE(log.contains("the reward just queued is dropped"));
        // With the obstacle gone the next reward saves normally. Exactly one claim succeeds after
        // it, so the dropped reward has not come back along with it.
        std::filesystem::remove_all(temp);
        queueQuestReward();
        EXPECT_TRUE(PendingRewards::instance().ClaimHead()) << "the queue works on";
        EXPECT_FALSE(PendingRewards::instance().ClaimHead());
    }
}

// ---------------------------------------------------------------------------------------------------
// The bundle grant

TEST_F(PendingRewardsTest, TheGrantPaysMoneyItemsAndPetsAndSkipsLinesOfZeroOrLess) {
    // gold and wood are the totals after the grant, and logged is a piece of the expected message,
    // or null where the log is not checked.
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
        // A fresh player and wallet for each case, so that the totals do not add up from one row
        // to the next.
        MyPlayer::NewGame();
        Balance::golds(0);
        log.clear();
        // The lists are passed by pointer, and null stands for a kind the bundle does not have. An
        // empty list, as several cases pass, grants nothing either.
        BuyHelper::Buy(&c.items, &c.moneys, nullptr, Currency::GOLD, nullptr);
        EXPECT_EQ(Balance::golds(), c.gold);
        EXPECT_EQ(wood(), c.wood);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
    // Pets alone, with null for items and money. The red Raptor must be both tamed and owned in
    // its colour, and the unknown species after it must not upset that grant.
    const Pets pets{std::make_shared<ShopTemplateActionsPet>("Raptor", NPCColorEnum::RED),
                    std::make_shared<ShopTemplateActionsPet>("Unicorn", NPCColorEnum::NORMAL)};
    BuyHelper::Buy(nullptr, nullptr, &pets, Currency::GOLD, nullptr);
    EXPECT_TRUE(player().petCollection.isTame("Raptor"));
    EXPECT_TRUE(player().petCollection.isBuyColor("Raptor", NPCColorEnum::RED));
    EXPECT_TRUE(log.contains("\"Unicorn\"")) << "an unknown species is named and left out";
}

// This overload takes the lines from the entry itself, so the caller passes no lists: the 7 wood
// come from entry.items.
TEST_F(PendingRewardsTest, ACatalogueEntryIsGrantedItsItemLines) {
    ShopTemplate entry;
    entry.name = "Wood_Pack";
    entry.items.emplace_back("Wood", 7);
    BuyHelper::Buy(entry);
    EXPECT_EQ(wood(), 7);
}

}  // namespace
