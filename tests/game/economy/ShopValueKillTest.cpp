// The shop's four ways of moving value, as the game commits them: a purchase for gold from the item tab
// (the price and the queued goods in one generation), a gold pack for real money delivered by the store
// to the bank tab's grant (each receipt delivered twice, as a store delivers again at the next start), a
// free video's grant and the reward panel's claim. A child process makes them and is killed with SIGKILL
// right after each fsync of the sequence (so before and after every rename), and at random moments in a
// buy-and-claim loop; after every kill a fresh load must hold every price paid with its goods in the bag
// or the queue, every recorded receipt's pack and every video's lines in the wallet, the bag or the queue
// exactly once, and nothing more. In both world types.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "game/core/Balance.h"
#include "game/core/Events.h"
#include "game/core/QualityManager.h"
#include "game/core/WorldEvents.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/PanelShopItem.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/ShopReceipts.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/KillMidSave.h"
#include "tests/support/SoakCount.h"

namespace {

using Veldrin::Interface::Game::Shop::PanelShop;
using Veldrin::Interface::Game::Shop::PanelShopGold;
using Veldrin::Interface::Game::Shop::PanelShopItem;

const int kKills = test::soakCount(1000, 100);
constexpr int kPrice = 30;
constexpr int kWood = 5;
// A free video's lines.
constexpr int kVideoGold = 70;
constexpr int kVideoStone = 3;
constexpr float kStartGold = 100000;
// The content's first gold pack for real money, and its gold.
constexpr const char* kGoldPack = "gold_pack_1";
constexpr int kPackGold = 500;
// A new run before the bag could fill up.
constexpr int kMostGoods = 300;
// More fsyncs than the swept sequence makes.
constexpr int kMaxSyncs = 400;

// What a fresh load holds of what the shop moves.
struct Holdings {
    int gold = 0;  // in the wallet
    int wood = 0;  // in the bag
    int stone = 0;
    int queuedGold = 0;
    int queuedWood = 0;
    int queuedStone = 0;
    int queued = 0;
    std::set<std::string> receipts;
    int receiptRows = 0;

    // Gold purchases and videos the goods stand for.
    int bought() const { return (wood + queuedWood) / kWood; }
    int videos() const { return (stone + queuedStone) / kVideoStone; }
    bool operator==(const Holdings&) const = default;
    std::string describe() const {
        return "gold " + std::to_string(gold) + ", wood " + std::to_string(wood) + ", stone " +
               std::to_string(stone) + ", queued " + std::to_string(queued) + " (gold " +
               std::to_string(queuedGold) + ", wood " + std::to_string(queuedWood) + ", stone " +
               std::to_string(queuedStone) + "), receipts " + std::to_string(receiptRows);
    }
};

class ShopValueKillTest : public test::RegionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        QualityManager::isLow = GetParam();
        RegionTest::SetUp();
        quiet();
        manager->NewGame(0);
        goods = std::make_shared<ShopTemplate>();
        goods->name = "Wood_Pack";
        goods->currency = Currency::GOLD;
        goods->cost = kPrice;
        goods->items.emplace_back("Wood", kWood);
        video = std::make_shared<ShopTemplate>();
        video->name = "Free_Stone";
        video->currency = Currency::ADS;
        video->items.emplace_back("Stone", kVideoStone);
        video->money.emplace_back("GOLD", Currency::GOLD, kVideoGold);
    }
    void TearDown() override {
        eng::setSyncObserverForTests({});
        RegionTest::TearDown();
        QualityManager::isLow = false;
    }

    // The avatar's sounds would be the child's only calls into the sound device, whose mixer threads
    // are gone after the fork.
    static void quiet() { eng::DestroyImmediate(PlayerSound::instance()); }

    // The shop's item tab, its bank tab's store grant and the window that grants a watched video.
    void openShop() {
        shopItem = eng::GameObject::Create("ShopItems", region)->AddComponent<PanelShopItem>();
        eng::GameObject* window = eng::GameObject::Create("PanelShop", region);
        window->SetActive(false);
        shop = window->AddComponent<PanelShop>();
        eng::GameObject* bank = eng::GameObject::Create("ShopGold", region);
        bank->SetActive(false);
        bank->AddComponent<PanelShopGold>()->Init();
    }

    // Move `n` of a round: a gold purchase, a pack delivered twice, a video, three claims.
    void play(int n, const std::string& run) {
        switch (n % 6) {
            case 0:
                shopItem->Buy(goods, "Test");
                break;
            case 1:
                for (int delivery = 0; delivery < 2; ++delivery) {
                    EventBuyItem buy(kGoldPack);
                    buy.receipt = run + "-" + std::to_string(n);
                    Events::instance().Raise(buy);
                }
                break;
            case 2:
                shop->OnAdsShow(video);
                break;
            default:
                (void)PendingRewards::instance().ClaimHead();
        }
    }

    static Holdings holdings() {
        Holdings h;
        h.gold = static_cast<int>(Balance::golds());
        for (const auto& stack : MyPlayer::instance().items.Items) {
            const std::string name = stack->itemInfo ? stack->itemInfo->itemName : "";
            h.wood += name == "Wood" ? stack->itemCount : 0;
            h.stone += name == "Stone" ? stack->itemCount : 0;
        }
        PendingRewards::forget();
        for (const PendingReward& reward : PendingRewards::instance().Rewards) {
            ++h.queued;
            for (const auto& line : reward.moneys) {
                h.queuedGold += line->currency == Currency::GOLD ? line->amount : 0;
            }
            for (const auto& line : reward.items) {
                h.queuedWood += line->name == "Wood" ? line->amount : 0;
                h.queuedStone += line->name == "Stone" ? line->amount : 0;
            }
        }
        const std::shared_ptr<ShopReceipts> ledger = ShopReceipts::Load();
        for (const auto& row : ledger->Items) {
            h.receipts.insert(row.receipt);
            ++h.receiptRows;
        }
        return h;
    }

    // A new process continuing the slot.
    Holdings load() {
        continueSlot(&quiet);
        openShop();
        return holdings();
    }

    // A new game with the wallet for a run, an empty queue and no receipts.
    Holdings startOver() {
        manager->NewGame(0);
        openShop();
        {
            Veldrin::SaveGeneration generation;
            MyPlayer::instance().DeleteItems();
            Balance::golds(kStartGold);
            MyPlayer::instance().SaveAll();
            PendingRewards::forget();
            Veldrin::LoadSaveHelper::SaveWithBackup(PendingRewards::Path(), PendingRewards{},
                                                    PendingRewards::xmlType, Veldrin::Encipher::Yes);
            Veldrin::LoadSaveHelper::SaveWithBackup(ShopReceipts::Path(), ShopReceipts{},
                                                    ShopReceipts::xmlType, Veldrin::Encipher::Yes);
        }
        PendingRewards::forget();
        return holdings();
    }

    // The books balance: every price paid has its wood, every receipt its pack and every video its
    // lines, once.
    static void expectBalanced(const Holdings& h) {
        EXPECT_EQ(h.receiptRows, static_cast<int>(h.receipts.size())) << "a receipt granted twice";
        EXPECT_EQ((h.wood + h.queuedWood) % kWood, 0) << "part of a purchase's goods";
        EXPECT_EQ((h.stone + h.queuedStone) % kVideoStone, 0) << "part of a video's goods";
        EXPECT_EQ(h.gold + h.queuedGold, static_cast<int>(kStartGold) - h.bought() * kPrice +
                                             h.receiptRows * kPackGold + h.videos() * kVideoGold)
            << "the gold does not match the purchases, the packs and the videos";
    }

    std::shared_ptr<ShopTemplate> goods;
    std::shared_ptr<ShopTemplate> video;
    PanelShopItem* shopItem = nullptr;
    PanelShop* shop = nullptr;
};

std::uint32_t runSeed() {
    if (const char* given = std::getenv("SHOP_KILL_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

TEST_P(ShopValueKillTest, AKillAfterAnyFsyncOfAPurchaseAPackAVideoOrAClaimLosesAndDoublesNothing) {
    // The sequence whole, without a kill: two of each, every reward claimed.
    startOver();
    for (int n = 0; n < 12; ++n) {
        play(n, "whole");
    }
    const Holdings whole = load();
    SCOPED_TRACE("whole: " + whole.describe());
    expectBalanced(whole);
    EXPECT_EQ(whole.bought(), 2);
    EXPECT_EQ(whole.receiptRows, 2);
    EXPECT_EQ(whole.videos(), 2);
    EXPECT_EQ(whole.queued, 0) << "six claims empty a queue of six";
    ASSERT_FALSE(HasFailure());

    // One round, killed after each of its fsyncs in turn, from a save that holds one queued reward
    // (so that the round's first claim has one to take).
    bool finished = false;
    int syncPoint = 1;
    for (; syncPoint <= kMaxSyncs && !finished; ++syncPoint) {
        SCOPED_TRACE("killed after fsync " + std::to_string(syncPoint));
        startOver();
        play(2, "queued");
        const Holdings before = load();
        finished = !test::killAfterSync(
            syncPoint, {}, [] {},
            [this] {
                for (int n = 0; n < 6; ++n) {
                    play(n, "sweep");
                }
            });
        const Holdings got = load();
        SCOPED_TRACE("read " + got.describe() + " after " + before.describe());
        expectBalanced(got);
        EXPECT_GE(got.bought(), before.bought());
        EXPECT_GE(got.videos(), before.videos());
        EXPECT_LE(got.bought() + got.videos() + got.receiptRows, before.bought() + before.videos() + 3);
        if (finished) {
            EXPECT_EQ(got.bought(), 1);
            EXPECT_EQ(got.receiptRows, 1);
            EXPECT_EQ(got.videos(), 2);
            EXPECT_EQ(got.queued, 1) << "four rewards queued, three claimed";
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_TRUE(finished) << "the round makes more than " << kMaxSyncs << " fsyncs";
    RecordProperty("fsyncs", syncPoint - 2);
}

TEST_P(ShopValueKillTest, RandomKillsInABuyAndClaimLoopLoseAndDoubleNothing) {
    // One round first, which times the longest move.
    startOver();
    std::chrono::microseconds longest{0};
    for (int n = 0; n < 6; ++n) {
        const auto begin = std::chrono::steady_clock::now();
        play(n, "warm");
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - begin));
    }

    const std::uint32_t seed = runSeed();
    std::mt19937 random(seed);
    Holdings last = startOver();
    int moved = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("SHOP_KILL_SEED=" + std::to_string(seed) + ", kill " + std::to_string(kill));
        const std::string run = "kill" + std::to_string(kill);
        // Six moves a round: the kill falls within about one round.
        test::killMidSave(random, 6 * longest, 0, [this, &run](int n) { play(n, run); });
        if (HasFatalFailure()) {
            return;
        }
        const Holdings got = load();
        SCOPED_TRACE("read " + got.describe() + " after " + last.describe());
        expectBalanced(got);
        for (const std::string& receipt : last.receipts) {
            EXPECT_TRUE(got.receipts.contains(receipt)) << receipt << " lost its record";
        }
        EXPECT_GE(got.bought(), last.bought()) << "a purchase's goods were lost";
        EXPECT_GE(got.videos(), last.videos()) << "a video's goods were lost";
        if (HasFailure()) {
            return;
        }
        moved += got == last ? 0 : 1;
        last = got;
        if (last.wood + last.queuedWood + last.stone + last.queuedStone > kMostGoods ||
            last.receiptRows > 100) {
            last = startOver();
        }
    }
    EXPECT_GT(moved, kKills / 4) << "the child hardly ever got a move saved before it was killed";
}

INSTANTIATE_TEST_SUITE_P(WorldTypes, ShopValueKillTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Pixel") : std::string("Normal");
                         });

}  // namespace
