// A roulette draw and a milestone claim as the game commits them: the draw's price with its queued
// reward, the claim's flag with its queued reward. A child process makes them and is killed with
// SIGKILL right after each fsync of the sequence; after every kill a fresh load must hold every price
// paid with its draw queued, and a milestone claimed exactly when its reward is queued, once.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Balance.h"
#include "game/economy/PanelRouletteDayAward.h"
#include "game/economy/PanelRouletteDayAwardInfo.h"
#include "game/economy/PanelRouletteEgg.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RouletteCollection.h"
#include "game/economy/RouletteDayPrefs.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveRouletteDay.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/KillMidSave.h"

namespace {

constexpr int kPrice = 30;
constexpr int kWood = 2;
constexpr int kStone = 3;
constexpr float kStartGold = 1000;
constexpr std::int64_t kDue = 1780401600;
constexpr int kMaxSyncs = 200;

// What a fresh load holds of what the roulette moves.
struct Holdings {
    int gold = 0;
    int queuedDraws = 0;   // queued rewards of wood
    int queuedClaims = 0;  // queued rewards of stone
    bool claimed = false;
    int counted = 0;  // the day's eggs
    std::string describe() const {
        return "gold " + std::to_string(gold) + ", draws " + std::to_string(queuedDraws) + ", claims " +
               std::to_string(queuedClaims) + (claimed ? ", claimed" : "");
    }
};

class RouletteKillTest : public test::RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        quiet();
        manager->NewGame(0);
    }
    void TearDown() override {
        eng::setSyncObserverForTests({});
        RegionTest::TearDown();
    }
    static void quiet() { eng::DestroyImmediate(PlayerSound::instance()); }

    // A gold egg's page with a table of one line and a milestone at one egg, and its milestone cell.
    void openRoulette() {
        std::vector<std::string> errors;
        auto collection = RouletteCollection::LoadFromText(
            R"(<roulette_templates><awards type="GOLD" cost_1="30"><add_item name="Wood" amount="2" weight="1"/>
               <daily count="1"><add_item name="Stone" amount="3"/></daily></awards></roulette_templates>)",
            "test", errors);
        ASSERT_TRUE(collection && errors.empty());
        eng::GameObject* pageObject = eng::GameObject::Create("PageGold", region);
        pageObject->SetActive(false);
        egg = pageObject->AddComponent<PanelRouletteEgg>();
        egg->award = collection->Awards.at(0);
        egg->isInit = true;
        eng::GameObject* infoObject = eng::GameObject::Create("DayInfo", region);
        info = infoObject->AddComponent<PanelRouletteDayAwardInfo>();
        cell = eng::GameObject::Create("Item_0", region)->AddComponent<PanelRouletteDayAward>();
        cell->Set(Currency::GOLD,
                  std::shared_ptr<const RouletteAwardsDaily>(egg->award, &egg->award->daily[0]), 1);
        pageObject->SetActive(true);
    }

    // A draw (the page shown again after it, which ends the reveal), then the milestone's claim.
    void play() {
        egg->BtnCrash1Egg();
        egg->gameObject()->SetActive(false);
        egg->gameObject()->SetActive(true);
        cell->count = egg->count();
        info->Show(cell);
        info->BtnTakeClick();
        egg->BtnCrash1Egg();
    }

    static Holdings holdings() {
        Holdings h;
        h.gold = static_cast<int>(Balance::golds());
        PendingRewards::forget();
        for (const PendingReward& reward : PendingRewards::instance().Rewards) {
            for (const auto& line : reward.items) {
                h.queuedDraws += line->name == "Wood" && line->amount == kWood ? 1 : 0;
                h.queuedClaims += line->name == "Stone" && line->amount == kStone ? 1 : 0;
            }
        }
        Veldrin::Save::SaveRouletteDay::forget();
        h.claimed = RouletteDayPrefs::IsTaked(Currency::GOLD, 1);
        h.counted = RouletteDayPrefs::Count(Currency::GOLD);
        return h;
    }

    Holdings load() {
        continueSlot(&quiet);
        return holdings();
    }

    // A new game with gold for the draws, an empty queue, no claim, and a roulette day under way.
    Holdings startOver() {
        manager->NewGame(0);
        openRoulette();
        {
            Veldrin::SaveGeneration generation;
            Balance::golds(kStartGold);
            MyPlayer::instance().SaveAll();
            PendingRewards::forget();
            Veldrin::LoadSaveHelper::SaveWithBackup(PendingRewards::Path(), PendingRewards{},
                                                    PendingRewards::xmlType, Veldrin::Encipher::Yes);
            Veldrin::Save::SaveRouletteDay::forget();
            Veldrin::LoadSaveHelper::SaveWithBackup(
                Veldrin::Save::SaveRouletteDay::Path(), Veldrin::Save::SaveRouletteDay{},
                Veldrin::Save::SaveRouletteDay::xmlType, Veldrin::Encipher::Yes);
        }
        RouletteDayPrefs::ResetTaked(Currency::GOLD, 1);
        RouletteDayPrefs::Count(Currency::GOLD, 0);
        RouletteDayPrefs::Time(Currency::GOLD, kDue);
        PendingRewards::forget();
        Veldrin::Save::SaveRouletteDay::forget();
        return holdings();
    }

    static void expectBalanced(const Holdings& h) {
        EXPECT_EQ(static_cast<int>(kStartGold) - h.gold, h.queuedDraws * kPrice)
            << "a price paid without its draw, or a draw without its price";
        EXPECT_LE(h.queuedClaims, 1) << "a milestone paid twice";
        EXPECT_LE(h.counted, h.queuedDraws) << "an egg counted that was not paid for";
        EXPECT_EQ(h.claimed, h.queuedClaims == 1)
            << "a claim without its reward, or a reward without its claim";
    }

    PanelRouletteEgg* egg = nullptr;
    PanelRouletteDayAwardInfo* info = nullptr;
    PanelRouletteDayAward* cell = nullptr;
};

TEST_F(RouletteKillTest, AKillAfterAnyFsyncOfADrawOrAClaimLosesAndDoublesNothing) {
    startOver();
    play();
    const Holdings whole = load();
    SCOPED_TRACE("whole: " + whole.describe());
    expectBalanced(whole);
    EXPECT_EQ(whole.queuedDraws, 2);
    EXPECT_EQ(whole.counted, 2) << "each paid egg's count is saved with it";
    EXPECT_TRUE(whole.claimed);
    ASSERT_FALSE(HasFailure());

    bool finished = false;
    int syncPoint = 1;
    for (; syncPoint <= kMaxSyncs && !finished; ++syncPoint) {
        SCOPED_TRACE("killed after fsync " + std::to_string(syncPoint));
        startOver();
        finished = !test::killAfterSync(
            syncPoint, {}, [] {}, [this] { play(); });
        const Holdings got = load();
        SCOPED_TRACE("read " + got.describe());
        expectBalanced(got);
        if (finished) {
            EXPECT_EQ(got.queuedDraws, 2);
            EXPECT_EQ(got.counted, 2);
            EXPECT_TRUE(got.claimed);
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_TRUE(finished) << "the round makes more than " << kMaxSyncs << " fsyncs";
    RecordProperty("fsyncs", syncPoint - 2);
}

}  // namespace
