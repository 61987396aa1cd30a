// A purchase, a cell bought, a quest claim, kill loot with gold, the daily gift, a gold purchase that waits
// for the reward panel and the panel's claim, each killed at every step of its save commit: a fresh process
// must find either nothing paid or everything received or waiting in the reward queue (and never both), in
// both world types.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "game/core/Balance.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/PanelShopItem.h"
#include "game/economy/RouletteAwards.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/CurrentIncendentsCollection.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/QuestSave.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

using Veldrin::Incendent::Incendent;
using Veldrin::Incendent::IncendentChecker;
using Veldrin::Interface::Game::Shop::PanelShopItem;

constexpr int kPrice = 30;
constexpr int kRewardGold = 50;
constexpr int kWood = 5;
// What the daily gift pays outside the tutorial.
constexpr int kGiftGold = 400;
// More steps than any of these commits has.
constexpr int kMaxSteps = 60;

// What a fresh process reads of the player's things.
struct Holdings {
    // In the wallet and the bag, or waiting in the reward queue.
    int gold = 0;
    int wood = 0;
    int queued = 0;
    int cells = 0;
    bool claimed = false;
    bool giftTimed = false;  // the daily gift's timer runs

    bool operator==(const Holdings&) const = default;
};

std::string describe(const Holdings& h) {
    return "gold " + std::to_string(h.gold) + ", wood " + std::to_string(h.wood) + ", queued " +
           std::to_string(h.queued) + ", cells " + std::to_string(h.cells) +
           (h.claimed ? ", claimed" : ", unclaimed") + (h.giftTimed ? ", gift timed" : ", gift ready");
}

// A purchase for gold: the price goes and the goods wait for the claim, in one generation.
void buyForGold() {
    Veldrin::SaveGeneration generation;
    Balance::Add(Currency::GOLD, -kPrice);
    RewardPanel::Show(std::vector<ShopTemplateActionsItems>{{"Wood", kWood}}, {}, {}, Currency::GOLD,
                      Veldrin::Incendent::ActionEntityWhereFromShop{});
}
void queueReward() {
    RewardPanel::Show(std::vector<ShopTemplateActionsItems>{{"Wood", kWood}},
                      std::vector<ShopTemplateActionsMoney>{{"GOLD", Currency::GOLD, kRewardGold}}, {},
                      Currency::GOLD, Veldrin::Incendent::ActionEntityWhereFromShop{});
}

class ValueMoveKillTest;

struct Move {
    const char* name;
    std::function<void(ValueMoveKillTest&)> act;
    // What the move changes once it is saved whole; the gold as the save before it stands.
    std::function<int()> gold;
    int wood;
    int cells;
    bool claims;
    bool timesGift = false;
    // Rewards it adds to the queue (a claim takes one).
    int queues = 0;
    // Part of the save before the move.
    std::function<void()> prepare = [] {};
};

struct Case {
    Move move;
    bool pixel;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.move.name << (c.pixel ? " in the pixel world" : "");
}

class ValueMoveKillTest : public test::RegionTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        QualityManager::isLow = GetParam().pixel;
        manager->NewGame();
        eng::GameObject* object = eng::GameObject::Create("Checker", region);
        object->SetActive(false);
        checker = object->AddComponent<IncendentChecker>();
        // The HUD panel that holds the daily gift.
        gift = eng::GameObject::Create("PanelInteraction", region)->AddComponent<PanelInteraction>();
        goods = std::make_shared<ShopTemplate>();
        goods->name = "Wood_Pack";
        goods->currency = Currency::GOLD;
        goods->cost = kPrice;
        goods->items.emplace_back("Wood", kWood);
    }
    void TearDown() override {
        Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
        RegionTest::TearDown();
        QualityManager::isLow = false;
    }

    // Save number `n`, whole: its gold, wood and cells differ from every other save's.
    Holdings setUpSave(int n) {
        // An empty queue, committed before the save that may queue a reward.
        PendingRewards::forget();
        Veldrin::LoadSaveHelper::SaveWithBackup(PendingRewards::Path(), PendingRewards{},
                                                PendingRewards::xmlType, Veldrin::Encipher::Yes);
        Veldrin::SaveGeneration generation;
        MyPlayer& player = MyPlayer::instance();
        player.DeleteItems();
        player.bag.size = 25 + n % 3;
        player.AddItemSilently("Wood", 1 + n);
        Balance::golds(static_cast<float>(1000 + n));
        auto& completed = (*ParseObjects::instance().CurrentUserIncendents()->Completed)[slot()];
        completed.Clear();
        quest = std::make_shared<Incendent>();
        quest->Name = "Reward";
        quest->Quest.emplace();
        auto& reward = quest->Aftermaths.emplace().emplace_back();
        reward.Money.emplace_back("GOLD", Currency::GOLD, kRewardGold);
        reward.Items.emplace_back("Wood", kWood);
        completed.Add(quest);
        gift->GiftEndTime = {};
        GetParam().move.prepare();
        player.SaveAll();
        Veldrin::Incendent::QuestSave::Commit();
        const Holdings queue = tally(PendingRewards::instance());
        return {1000 + n + queue.gold, 1 + n + queue.wood, queue.queued, 25 + n % 3, false};
    }

    // A new process: nothing of the save store's or the registry's memory survives.
    Holdings load() const {
        Veldrin::SaveGeneration::reset();
        ParseObjects fresh;
        Holdings h;
        h.gold = static_cast<int>(fresh.CurrentBalance()->Golds);
        const auto bag = fresh.ItemsSave();
        h.cells = bag->bagSize;
        for (const auto& stack : bag->Items) {
            h.wood += stack->itemInfo && stack->itemInfo->itemName == "Wood" ? stack->itemCount : 0;
        }
        const auto& completed = (*fresh.CurrentUserIncendents()->Completed)[slot()];
        h.claimed = completed.count() == 1 && completed[0]->Quest && completed[0]->Quest->Claimed;
        h.giftTimed = fresh.Temp()->giftEndTime != plat::DateTime{};
        const Holdings queue = queued();
        h.gold += queue.gold;
        h.wood += queue.wood;
        h.queued = queue.queued;
        return h;
    }

    // The gold and wood of the rewards in the queue file.
    static Holdings queued() {
        Veldrin::Incendent::RegisterXmlKinds();
        const auto queue = Veldrin::LoadSaveHelper::LoadExisting<PendingRewards>(PendingRewards::Path(),
                                                                                 Veldrin::Encipher::Yes);
        return queue ? tally(*queue) : Holdings{};
    }
    static Holdings tally(const PendingRewards& queue) {
        Holdings h;
        for (const PendingReward& reward : queue.Rewards) {
            ++h.queued;
            for (const auto& line : reward.moneys) {
                h.gold += line->currency == Currency::GOLD ? line->amount : 0;
            }
            for (const auto& line : reward.items) {
                h.wood += line->name == "Wood" ? line->amount : 0;
            }
        }
        return h;
    }

    // Every rename of the commit is done: a later stop leaves the same files.
    bool noTempCopyLeft() const {
        for (const char* folder : {"data", "data-Low"}) {
            std::error_code ec;
            for (const auto& entry :
                 std::filesystem::directory_iterator(eng::DataFolder::persistentDataPath() / folder, ec)) {
                if (entry.path().filename().string().ends_with("Temp.xml")) {
                    return false;
                }
            }
        }
        return true;
    }

    static std::size_t slot() { return static_cast<std::size_t>(SaveController::CurrentSlot()); }

public:
    IncendentChecker* checker = nullptr;
    std::shared_ptr<ShopTemplate> goods;
    std::shared_ptr<Incendent> quest;
    PanelInteraction* gift = nullptr;
};

TEST_P(ValueMoveKillTest, AKillAtAnyStepLeavesNothingPaidOrEverythingReceived) {
    const Move& move = GetParam().move;
    bool sawOld = false;
    bool finished = false;
    for (int stop = 0; stop <= kMaxSteps && !finished; ++stop) {
        SCOPED_TRACE(std::string(move.name) + ", stopped after step " + std::to_string(stop));
        const Holdings before = setUpSave(stop);
        const Holdings after{before.gold + move.gold(),
                             before.wood + move.wood,
                             before.queued + move.queues,
                             before.cells + move.cells,
                             move.claims,
                             move.timesGift};
        Veldrin::SaveGeneration::stopCommitsAfterForTests(stop);
        move.act(*this);
        // The kill: no frame ends, so nothing the game would save later is saved.
        Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
        finished = noTempCopyLeft();
        const Holdings got = load();
        ASSERT_TRUE(got == before || got == after)
            << "read " << describe(got) << "; before " << describe(before) << ", after " << describe(after);
        sawOld |= got == before;
        if (finished) {
            EXPECT_EQ(got, after) << "a whole commit keeps the move";
        }
    }
    EXPECT_TRUE(finished) << "the commit has more than " << kMaxSteps << " steps";
    EXPECT_TRUE(sawOld) << "a kill before the commit keeps the old save";
}

const Move kMoves[] = {
    {"ShopPurchase",
     [](ValueMoveKillTest& t) {
         eng::GameObject::Create("ShopItems")->AddComponent<PanelShopItem>()->Buy(t.goods, "Test");
     },
     [] { return -kPrice; }, kWood, 0, false, false, 1},
    {"CellBought", [](ValueMoveKillTest&) { ASSERT_TRUE(MyPlayer::instance().BuyBag()); },
     [] { return -MyPlayer::instance().bag.cost(); }, 0, 1, false},
    {"QuestClaimed", [](ValueMoveKillTest& t) { t.checker->ClaimReward(t.quest); },
     [] { return kRewardGold; }, kWood, 0, true, false, 1},
    {"KillLoot",
     [](ValueMoveKillTest&) {
         RouletteAwards loot;
         loot.AddMoney(Currency::GOLD, kRewardGold);
         loot.AddItem("Wood", kWood);
         MyPlayer::instance().AddItem(loot, "Dino_Hunt");
     },
     [] { return kRewardGold; }, kWood, 0, false},
    {"DailyGift", [](ValueMoveKillTest& t) { t.gift->OnGiftClick(); }, [] { return kGiftGold; }, 0, 0, false,
     true, 1},
    {"GoldPurchaseQueued", [](ValueMoveKillTest&) { buyForGold(); }, [] { return -kPrice; }, kWood, 0, false,
     false, 1},
    {"RewardClaimed", [](ValueMoveKillTest&) { ASSERT_TRUE(PendingRewards::instance().ClaimHead()); },
     [] { return 0; }, 0, 0, false, false, -1, [] { queueReward(); }},
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.move.name) + (info.param.pixel ? "Low" : "");
}

INSTANTIATE_TEST_SUITE_P(Moves, ValueMoveKillTest,
                         ::testing::Values(Case{kMoves[0], false}, Case{kMoves[1], false},
                                           Case{kMoves[2], false}, Case{kMoves[3], false},
                                           Case{kMoves[4], false}, Case{kMoves[5], false},
                                           Case{kMoves[6], false}, Case{kMoves[0], true},
                                           Case{kMoves[1], true}, Case{kMoves[2], true},
                                           Case{kMoves[3], true}, Case{kMoves[4], true},
                                           Case{kMoves[5], true}, Case{kMoves[6], true}),
                         caseName);

}  // namespace
