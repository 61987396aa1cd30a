// The offers' ways of moving value, as the game commits them: a wallet deal bought for gold (the price,
// the queued goods and the purchase record in one generation), a card offer's daily claims (the claimed
// interval and its queued pay-out in one generation), a chest of gold for real money delivered by the
// store to its grant (each receipt delivered twice, as a store delivers again at the next start) and the
// reward panel's claim. The card is bought for real money first, through the store's grant. A child process makes the moves and is killed with SIGKILL
// right after each fsync of the sequence (so before and after every rename), and at random moments in a
// buy-and-claim loop; after every kill a fresh load must hold every price paid with its goods in the bag
// or the queue, and every interval recorded as claimed with its pay-out in the wallet or the queue,
// exactly once, and nothing more. In both world types.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Balance.h"
#include "game/core/Events.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/WorldEvents.h"
#include "game/economy/OfferChecker.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/ShopReceipts.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/KillMidSave.h"
#include "tests/support/SoakCount.h"

namespace {

using Veldrin::Interface::Game::Offer::OfferChecker;
using Veldrin::Interface::Game::Shop::PanelShopGold;

const int kKills = test::soakCount(600, 60);
// Before the bonus awards' windows open, so that no bonus line joins a grant.
const plat::DateTime kStart{2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc};
constexpr double kDay = 86400;
constexpr float kStartGold = 100000;

// The shipped wallet deal and its goods: four foundations among them, for 300 gold.
constexpr const char* kDeal = "offer_builder_gold";
constexpr const char* kDealMark = "WoodFoundation";
constexpr int kDealMarks = 4;
constexpr int kDealPrice = 300;
// The shipped seven-day card for real money: its pay-out by interval (gold, sapphires).
constexpr const char* kCard = "offer_daily_card";
const std::map<int, std::pair<int, int>> kCardPay{{0, {0, 50}},   {1, {150, 0}}, {2, {150, 0}}, {3, {0, 10}},
                                                  {4, {200, 0}}, {5, {200, 0}}, {6, {0, 20}}};
// The shipped chest of gold for real money.
constexpr const char* kChest = "offer_gold_chest";
constexpr int kChestGold = 2500;
constexpr int kMaxSyncs = 400;
// A new run before the bag could fill up (its overflow would go to a loot bag on the ground).
constexpr int kMostGoods = 40;

struct Holdings {
    int gold = 0;
    int sapphires = 0;
    int marks = 0;  // foundations in the bag
    int queuedGold = 0;
    int queuedSapphires = 0;
    int queuedMarks = 0;
    int queued = 0;
    std::vector<int> claimed;  // the card's claimed intervals, as stored
    bool cardBought = false;
    std::set<std::string> receipts;
    int receiptRows = 0;

    int deals() const { return (marks + queuedMarks) / kDealMarks; }
    bool operator==(const Holdings&) const = default;
    std::string describe() const {
        std::string intervals;
        for (int n : claimed) {
            intervals += " " + std::to_string(n);
        }
        return "gold " + std::to_string(gold) + ", sapphires " + std::to_string(sapphires) + ", marks " +
               std::to_string(marks) + ", queued " + std::to_string(queued) + " (gold " +
               std::to_string(queuedGold) + ", sapphires " + std::to_string(queuedSapphires) + ", marks " +
               std::to_string(queuedMarks) + "), claimed" + intervals + ", receipts " +
               std::to_string(receiptRows);
    }
};

class OfferValueKillTest : public test::RegionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        QualityManager::isLow = GetParam();
        MyNetworkTime::useForTests(kStart);
        RegionTest::SetUp();
        quiet();
        manager->NewGame(0);
    }
    void TearDown() override {
        eng::setSyncObserverForTests({});
        RegionTest::TearDown();
        QualityManager::isLow = false;
    }

    // The avatar's sounds would be the child's only calls into the sound device, whose mixer threads
    // are gone after the fork.
    static void quiet() { eng::DestroyImmediate(PlayerSound::instance()); }

    // The bank tab's store grant and the offer scene's scheduler.
    void openOffers() {
        MyNetworkTime::useForTests(kStart);
        eng::GameObject* bank = eng::GameObject::Create("ShopGold", region);
        bank->SetActive(false);
        bank->AddComponent<PanelShopGold>()->Init();
        openChecker();
    }
    void openChecker() {
        checker = eng::GameObject::Create("Checker", region)->AddComponent<OfferChecker>();
        checker->Init();
        ASSERT_TRUE(checker->State.IsLoaded());
    }
    // The parent holds no scheduler across a fork: its save at the next restart would write the offers
    // as they were before the child moved them. Each child starts its own, as a new process would.
    void closeChecker() {
        eng::DestroyImmediate(checker->gameObject());
        checker = nullptr;
    }

    // Move `n` of a round: the deal bought, the card's interval of day n / 4 claimed (refused when it
    // is claimed or not current), the chest delivered twice, the queue's head claimed.
    void play(int n, const std::string& run) {
        if (!checker) {
            openChecker();
        }
        switch (n % 4) {
            case 0:
                (void)checker->BuyWithWallet(checker->FindOffer(kDeal));
                break;
            case 1:
                MyNetworkTime::useForTests(kStart.addSeconds(kDay * (n / 4 % 7) + 3600));
                (void)checker->ClaimCardInterval(checker->FindOffer(kCard));
                break;
            case 2:
                for (int delivery = 0; delivery < 2; ++delivery) {
                    EventBuyItem buy(kChest);
                    buy.receipt = run + "-" + std::to_string(n);
                    Events::instance().Raise(buy);
                }
                break;
            default:
                (void)PendingRewards::instance().ClaimHead();
        }
    }

    Holdings holdings() const {
        Holdings h;
        h.gold = static_cast<int>(Balance::golds());
        h.sapphires = static_cast<int>(Balance::crystalEgg());
        for (const auto& stack : MyPlayer::instance().items.Items) {
            if (stack->itemInfo && stack->itemInfo->itemName == kDealMark) {
                h.marks += stack->itemCount;
            }
        }
        PendingRewards::forget();
        for (const PendingReward& reward : PendingRewards::instance().Rewards) {
            ++h.queued;
            for (const auto& line : reward.moneys) {
                h.queuedGold += line->currency == Currency::GOLD ? line->amount : 0;
                h.queuedSapphires += line->currency == Currency::SAPPHIRE ? line->amount : 0;
            }
            for (const auto& line : reward.items) {
                h.queuedMarks += line->name == kDealMark ? line->amount : 0;
            }
        }
        const std::shared_ptr<Veldrin::Interface::Game::Offer::Offer> card = checker->FindOffer(kCard);
        if (card && card->Card) {
            h.claimed = card->Card->ClaimedIntervals.value_or(std::vector<int>{});
        }
        h.cardBought = checker->IsBought(kCard);
        const std::shared_ptr<ShopReceipts> ledger = ShopReceipts::Load();
        for (const auto& row : ledger->Items) {
            h.receipts.insert(row.receipt);
            ++h.receiptRows;
        }
        return h;
    }

    // A new process continuing the slot.
    Holdings load() {
        restartEngine();
        // A new process reads the offer state from disk.
        ParseObjects::instance().ClearCurrentUserOffers();
        Veldrin::SaveGeneration::reset();
        openRegion();
        quiet();
        SaveController::SetCurrentSlot(0);
        manager->LoadGame(false);
        openOffers();
        const Holdings h = holdings();
        closeChecker();
        return h;
    }

    // A new game with the wallet for a run, an empty queue, no receipts and fresh offers; then the card
    // bought for real money, its purchase pay-out claimed.
    Holdings startOver() {
        manager->NewGame(0);
        {
            Veldrin::SaveGeneration generation;
            MyPlayer::instance().DeleteItems();
            Balance::golds(kStartGold);
            Balance::crystalEgg(0);
            MyPlayer::instance().SaveAll();
            PendingRewards::forget();
            Veldrin::LoadSaveHelper::SaveWithBackup(PendingRewards::Path(), PendingRewards{},
                                                    PendingRewards::xmlType, Veldrin::Encipher::Yes);
            Veldrin::LoadSaveHelper::SaveWithBackup(ShopReceipts::Path(), ShopReceipts{},
                                                    ShopReceipts::xmlType, Veldrin::Encipher::Yes);
        }
        PendingRewards::forget();
        restartEngine();
        Veldrin::SaveGeneration::reset();
        openRegion();
        quiet();
        SaveController::SetCurrentSlot(0);
        manager->LoadGame(false);
        openOffers();
        // Bought again, the card starts over: its earlier claims go.
        EventBuyItem buy(kCard);
        buy.receipt = "card-" + std::to_string(++runs);
        Events::instance().Raise(buy);
        EXPECT_TRUE(buy.granted);
        (void)PendingRewards::instance().ClaimHead();
        const Holdings h = load();
        EXPECT_TRUE(h.cardBought);
        EXPECT_EQ(h.claimed, std::vector<int>{0});
        EXPECT_EQ(h.sapphires, 50);
        return h;
    }

    // The books balance: every deal's price has its goods, and every interval recorded as claimed has
    // its pay-out, once; nothing is paid that is not recorded.
    static void expectBalanced(const Holdings& h) {
        EXPECT_EQ((h.marks + h.queuedMarks) % kDealMarks, 0) << "part of a deal's goods";
        std::set<int> once(h.claimed.begin(), h.claimed.end());
        EXPECT_EQ(once.size(), h.claimed.size()) << "an interval claimed twice";
        int cardGold = 0;
        int cardSapphires = 0;
        for (int n : h.claimed) {
            const auto pay = kCardPay.find(n);
            ASSERT_NE(pay, kCardPay.end()) << "interval " << n << " pays nothing";
            cardGold += pay->second.first;
            cardSapphires += pay->second.second;
        }
        EXPECT_EQ(h.receiptRows, static_cast<int>(h.receipts.size())) << "a receipt granted twice";
        EXPECT_EQ(h.gold + h.queuedGold, static_cast<int>(kStartGold) - h.deals() * kDealPrice + cardGold +
                                             (h.receiptRows - 1) * kChestGold)
            << "the gold does not match the deals, the card's claims and the chests";
        EXPECT_EQ(h.sapphires + h.queuedSapphires, cardSapphires)
            << "the sapphires do not match the card's claims";
    }

    OfferChecker* checker = nullptr;
    int runs = 0;
};

std::uint32_t runSeed() {
    if (const char* given = std::getenv("OFFER_KILL_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

TEST_P(OfferValueKillTest, AKillAfterAnyFsyncOfADealACardClaimOrAChestLosesAndDoublesNothing) {
    // The sequence whole, without a kill: three deals, the card's first three days claimed, three
    // chests, and every reward claimed.
    startOver();
    for (int n = 0; n < 12; ++n) {
        play(n, "whole");
    }
    while (PendingRewards::instance().ClaimHead()) {
    }
    const Holdings whole = load();
    SCOPED_TRACE("whole: " + whole.describe());
    expectBalanced(whole);
    EXPECT_EQ(whole.deals(), 3);
    EXPECT_EQ(whole.claimed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(whole.receiptRows, 4) << "the card's and three chests'";
    EXPECT_EQ(whole.queued, 0);
    ASSERT_FALSE(HasFailure());

    bool finished = false;
    int syncPoint = 1;
    for (; syncPoint <= kMaxSyncs && !finished; ++syncPoint) {
        SCOPED_TRACE("killed after fsync " + std::to_string(syncPoint));
        startOver();
        const Holdings before = load();
        finished = !test::killAfterSync(
            syncPoint, {}, [] {},
            [this] {
                for (int n = 0; n < 8; ++n) {
                    play(n, "sweep");
                }
            });
        const Holdings got = load();
        SCOPED_TRACE("read " + got.describe() + " after " + before.describe());
        expectBalanced(got);
        EXPECT_LE(got.deals(), 2);
        EXPECT_LE(got.claimed.size(), 3u);
        EXPECT_LE(got.receiptRows, 3);
        if (finished) {
            EXPECT_EQ(got.deals(), 2);
            EXPECT_EQ(got.claimed, (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(got.receiptRows, 3);
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_TRUE(finished) << "the round makes more than " << kMaxSyncs << " fsyncs";
    RecordProperty("fsyncs", syncPoint - 2);
}

TEST_P(OfferValueKillTest, RandomKillsInABuyAndClaimLoopLoseAndDoubleNothing) {
    startOver();
    std::chrono::microseconds longest{0};
    for (int n = 0; n < 8; ++n) {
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
        SCOPED_TRACE("OFFER_KILL_SEED=" + std::to_string(seed) + ", kill " + std::to_string(kill));
        const std::string run = "kill" + std::to_string(kill);
        // Four moves a round: the kill falls within about two rounds.
        test::killMidSave(random, 8 * longest, 0, [this, &run](int n) { play(n, run); });
        if (HasFatalFailure()) {
            return;
        }
        const Holdings got = load();
        SCOPED_TRACE("read " + got.describe() + " after " + last.describe());
        expectBalanced(got);
        EXPECT_GE(got.deals(), last.deals()) << "a deal's goods were lost";
        for (const std::string& receipt : last.receipts) {
            EXPECT_TRUE(got.receipts.contains(receipt)) << receipt << " lost its record";
        }
        for (int n : last.claimed) {
            EXPECT_NE(std::find(got.claimed.begin(), got.claimed.end(), n), got.claimed.end())
                << "interval " << n << " lost its claim";
        }
        if (HasFailure()) {
            return;
        }
        moved += got == last ? 0 : 1;
        last = got;
        if (last.marks + last.queuedMarks > kMostGoods || last.claimed.size() >= 7 || last.receiptRows > 100) {
            last = startOver();
        }
    }
    EXPECT_GT(moved, kKills / 4) << "the child hardly ever got a move saved before it was killed";
}

INSTANTIATE_TEST_SUITE_P(WorldTypes, OfferValueKillTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Pixel") : std::string("Normal");
                         });

}  // namespace
