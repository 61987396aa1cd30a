// The egg roulette on the island: draws paid and queued together, the reveal on real time, the
// short-of-money path and the daily milestones.
#include "game/economy/PanelRouletteEgg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/MApplication.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelRoulette.h"
#include "game/economy/PanelRouletteDay.h"
#include "game/economy/PanelRouletteDayAwardInfo.h"
#include "game/economy/PanelRouletteTake.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/RouletteCollection.h"
#include "game/economy/RouletteDayPrefs.h"
#include "game/economy/SceneRoulette.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveRouletteDay.h"
#include "game/player/MyPlayer.h"
#include "tests/support/IslandFixture.h"

namespace {

constexpr std::int64_t kDay = PanelRouletteEgg::ROULETTE_DAY;
// 2026-06-01T12:00:00Z
constexpr std::int64_t kNoon = 1780315200;

class RouletteEggTest : public test::IslandTest {
protected:
    void SetUp() override {
        IslandTest::SetUp();
        eng::DeviceClock::set(std::chrono::system_clock::time_point(std::chrono::seconds(kNoon)));
        ASSERT_NE(SceneRoulette::instance, nullptr) << "the roulette scene publishes its root";
        ASSERT_NE(RewardPanel::Instance, nullptr);
        window = SceneRoulette::instance->panelRoulette.get();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->slots.size(), 2u);
        gold = window->slots[0]->GetComponent<PanelRouletteEgg>();
        crystal = window->slots[1]->GetComponent<PanelRouletteEgg>();
        ASSERT_TRUE(gold && crystal);
    }
    void TearDown() override {
        Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
        eng::DeviceClock::reset();
        IslandTest::TearDown();
    }

    // The page runs on a table of the test's own instead of the shipped one (before it first shows).
    static void useTable(PanelRouletteEgg* page, const std::string& table) {
        std::vector<std::string> errors;
        auto collection = RouletteCollection::LoadFromText(
            "<roulette_templates>" + table + "</roulette_templates>", "test", errors);
        ASSERT_TRUE(collection && errors.empty());
        page->award = collection->Awards.at(0);
        page->isInit = true;
        page->anim = eng::Ref<eng::Animator>(page->gameObject()->GetComponent<eng::Animator>());
        page->maxCount = page->award->GetDaylyCountMax();
        page->dayAward->award = page->award;
        page->dayAward->maxCount = page->maxCount;
        page->textGoldCost1->setText(std::to_string(page->award->cost1));
        page->textGoldCost10->setText(std::to_string(page->award->cost10));
    }
    void open(int page) {
        PanelRoulette::Show(page);
        frames(5);
        ASSERT_TRUE(window->gameObject()->activeInHierarchy());
    }
    static RewardPanel& rewards() { return *RewardPanel::Instance; }
    static std::size_t queued() { return PendingRewards::instance().Rewards.size(); }
    static int itemCount(const std::string& name) {
        return MyPlayer::instance().items.GetItemCountByTemplateId(name);
    }

    PanelRoulette* window = nullptr;
    PanelRouletteEgg* gold = nullptr;
    PanelRouletteEgg* crystal = nullptr;
};

// One egg at exactly its price, ten for sapphires: the price and the queued draw commit together,
// the reward panel waits out the reveal on real time (the menu holds game time at 0) and the claim
// grants the draw once.
TEST_F(RouletteEggTest, ADrawTakesThePriceQueuesItAndTheRewardPanelShowsItAfterTheReveal) {
    useTable(
        gold,
        R"(<awards type="GOLD" cost_1="100" cost_10="900"><add_item name="Wood" amount="3" weight="2"/></awards>)");
    useTable(
        crystal,
        R"(<awards type="SAPPHIRE" cost_1="10" cost_10="90"><add_money currency="GOLD" amount="7" weight="2"/></awards>)");
    MApplication::pause(true);
    const int wood = itemCount("Wood");

    open(0);
    EXPECT_EQ(gold->textGoldCost1->text(), "100");
    EXPECT_EQ(gold->textGoldCost10->text(), "900");
    Balance::Set(Currency::GOLD, 100);
    gold->BtnCrash1Egg();
    EXPECT_EQ(Balance::Get(Currency::GOLD), 0.0f) << "exactly the price is enough";
    EXPECT_EQ(gold->count(), 1);
    ASSERT_EQ(queued(), 1u) << "the draw waits in the queue from the moment it is paid";
    EXPECT_FALSE(rewards().isShowing()) << "the reward panel waits for the egg to crack";
    EXPECT_FALSE(window->btns[0]->activeSelf()) << "the controls hide while the egg cracks";
    Balance::Set(Currency::GOLD, 100);
    gold->BtnCrash1Egg();
    EXPECT_EQ(Balance::Get(Currency::GOLD), 100.0f) << "a press during the reveal pays nothing";
    EXPECT_EQ(queued(), 1u);
    Balance::Set(Currency::GOLD, 0);
    step(PanelRouletteEgg::ANIM_TIME + 0.1f);
    EXPECT_TRUE(rewards().isShowing());
    EXPECT_TRUE(window->btns[0]->activeSelf());
    EXPECT_EQ(itemCount("Wood"), wood) << "nothing is granted before the claim";
    rewards().ClaimReward();
    EXPECT_EQ(itemCount("Wood"), wood + 3);
    EXPECT_EQ(queued(), 0u);

    // Ten eggs for sapphires: one merged line of ten times the amount.
    window->BtnClickRight();
    frames(1);
    const float goldBefore = Balance::Get(Currency::GOLD);
    Balance::Set(Currency::SAPPHIRE, 95);
    crystal->BtnCrash10Egg();
    EXPECT_EQ(Balance::Get(Currency::SAPPHIRE), 5.0f);
    EXPECT_EQ(crystal->count(), 10);
    EXPECT_EQ(gold->count(), 1) << "each egg counts its own";
    ASSERT_EQ(crystal->crashAwards.moneys.size(), 1u);
    EXPECT_EQ(crystal->crashAwards.moneys[0].amount, 70);
    step(PanelRouletteEgg::ANIM_TIME + 0.1f);
    ASSERT_TRUE(rewards().isShowing());
    rewards().ClaimReward();
    EXPECT_EQ(Balance::Get(Currency::GOLD), goldBefore + 70.0f);
}

// The egg cracks on real time and its overlay reveals one prize a second, money first; closing the
// overlay grants nothing (the reward panel is the only way in).
TEST_F(RouletteEggTest, TheOverlayRevealsOnePrizeASecondAndClosingItGrantsNothing) {
    useTable(
        gold,
        R"(<awards type="GOLD" cost_1="0"><add_money currency="SAPPHIRE" amount="2" weight="1"/></awards>)");
    MApplication::pause(true);
    open(0);
    gold->crashAwards = {};
    const float sapphires = Balance::Get(Currency::SAPPHIRE);
    gold->BtnCrash1Egg();
    EXPECT_EQ(gold->count(), 1) << "a free egg still counts";
    PanelRouletteTake* take = gold->panelTake.get();
    // The "Crash" clip bursts the egg, on real time, and its event opens the overlay.
    step(1.3f);
    ASSERT_TRUE(take->gameObject()->activeSelf());
    step(0.2f);
    ASSERT_GE(take->childObject.size(), 1u);
    EXPECT_TRUE(take->childObject[0]->gameObject()->activeSelf()) << "the first prize at once";
    EXPECT_EQ(take->childObject[0]->textCount->text(), "2");
    take->Hide();
    EXPECT_EQ(Balance::Get(Currency::SAPPHIRE), sapphires) << "closing the overlay grants nothing";
    step(PanelRouletteEgg::ANIM_TIME);
    ASSERT_TRUE(rewards().isShowing());
    rewards().ClaimReward();
    EXPECT_EQ(Balance::Get(Currency::SAPPHIRE), sapphires + 2.0f);
    EXPECT_EQ(queued(), 0u);
}

// Closed while the egg cracks: the reward panel shows the draw at once, and it is granted once.
TEST_F(RouletteEggTest, ClosingDuringTheRevealShowsTheDrawAtOnce) {
    useTable(gold,
             R"(<awards type="GOLD" cost_1="10"><add_item name="Stone" amount="4" weight="1"/></awards>)");
    open(0);
    EXPECT_TRUE(MyPlayer::instance().inMenu()) << "no chest falls over the roulette";
    const int stone = itemCount("Stone");
    Balance::Set(Currency::GOLD, 10);
    gold->BtnCrash1Egg();
    step(1.0f);
    EXPECT_FALSE(rewards().isShowing());
    window->Hide();
    EXPECT_FALSE(MyPlayer::instance().inMenu());
    EXPECT_TRUE(rewards().isShowing()) << "the paid draw shows at once";
    EXPECT_FALSE(RewardPanel::isHeld());
    rewards().ClaimReward();
    step(PanelRouletteEgg::ANIM_TIME);
    EXPECT_EQ(itemCount("Stone"), stone + 4);
    EXPECT_FALSE(rewards().isShowing());
    EXPECT_EQ(queued(), 0u);

    // Opened again, the page rests: neither the rest of the clip nor its overlay comes back, before
    // or after the egg would have burst.
    for (const float closeAt : {1.0f, 2.0f}) {
        SCOPED_TRACE(closeAt);
        open(0);
        Balance::Set(Currency::GOLD, 10);
        gold->BtnCrash1Egg();
        step(closeAt);
        window->Hide();
        rewards().ClaimReward();
        open(0);
        step(2.5f);
        EXPECT_FALSE(gold->panelTake->gameObject()->activeSelf()) << "no overlay of the earlier draw";
        EXPECT_TRUE(window->btns[0]->activeSelf());
        window->Hide();
    }
    EXPECT_EQ(itemCount("Stone"), stone + 12);
    EXPECT_EQ(queued(), 0u);
}

// A draw whose save fails queues nothing, and its eggs do not count towards the milestones.
TEST_F(RouletteEggTest, ADrawThatDidNotCommitIsNotCounted) {
    useTable(
        gold,
        R"(<awards type="GOLD" cost_1="10" cost_10="90"><add_item name="Stone" amount="4" weight="1"/></awards>)");
    open(0);
    Balance::Set(Currency::GOLD, 90);
    Veldrin::SaveGeneration::stopCommitsAfterForTests(0);
    gold->BtnCrash10Egg();
    Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
    PendingRewards::forget();
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(gold->count(), 0);
    EXPECT_EQ(Balance::Get(Currency::GOLD), 90.0f) << "nothing queued, nothing paid";
}

// Short of the price: nothing paid or counted; the window closes onto the shop's bank tab of the
// egg's currency.
TEST_F(RouletteEggTest, ShortOfThePriceTheShopOpensOnTheBankTabOfTheCurrency) {
    struct Case {
        int page;
        Currency currency;
        ShopItemType tab;
    };
    for (const Case& c :
         {Case{0, Currency::GOLD, ShopItemType::GOLD}, Case{1, Currency::SAPPHIRE, ShopItemType::SAPPHIRE}}) {
        SCOPED_TRACE(c.page);
        open(c.page);
        PanelRouletteEgg* page = c.page == 0 ? gold : crystal;
        const int price = page->award->cost1;
        Balance::Set(c.currency, static_cast<float>(price - 1));
        const int count = page->count();
        page->BtnCrash1Egg();
        EXPECT_EQ(Balance::Get(c.currency), static_cast<float>(price - 1));
        EXPECT_EQ(page->count(), count);
        EXPECT_EQ(queued(), 0u);
        EXPECT_FALSE(window->gameObject()->activeSelf());
        auto* shop = Veldrin::Interface::Game::Shop::PanelShop::Current();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->selectType, c.tab);
        SceneOption::instance->panelOption->Hide();
        frames(2);
    }
}

// A page whose egg has no table hides its draw buttons and says so; the pager works on.
TEST_F(RouletteEggTest, APageWithoutItsTableHidesItsControls) {
    crystal->currency = Currency::ANCILLARY;
    log.clear();
    open(1);
    EXPECT_FALSE(crystal->controls->activeSelf());
    EXPECT_TRUE(log.contains("no table for the ANCILLARY egg"));
    crystal->BtnCrash1Egg();
    EXPECT_EQ(queued(), 0u);
    EXPECT_FALSE(window->bntRight->interactable());
    EXPECT_TRUE(window->bntLeft->interactable());
    window->BtnClickRight();
    EXPECT_TRUE(window->slots[1]->activeSelf()) << "next holds at the last page";
    window->BtnClickLeft();
    EXPECT_TRUE(window->slots[0]->activeSelf());
    EXPECT_FALSE(window->slots[1]->activeSelf());
    EXPECT_FALSE(window->bntLeft->interactable());
    window->BtnClickLeft();
    EXPECT_TRUE(window->slots[0]->activeSelf()) << "previous holds at the first page";
}

// The milestones: first use starts a day, a draw makes the reached milestones shine, milestones of
// one count share a claim, and the claim's flag commits with its reward.
TEST_F(RouletteEggTest, MilestonesShineWhenReachedAndAClaimCommitsWithItsReward) {
    useTable(gold, R"(<awards type="GOLD" cost_1="0" cost_10="0"><add_item name="Wood" amount="1" weight="1"/>
        <daily count="100"><add_item name="Stone" amount="6"/><add_money currency="GOLD" amount="40"/></daily>
        <daily count="120"><add_money currency="SAPPHIRE" amount="3"/></daily>
        <daily count="100"><add_money currency="SAPPHIRE" amount="1"/></daily></awards>)");
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    ASSERT_FALSE(prefs.hasKey("NextRouletteTimeGOLD"));
    open(0);
    EXPECT_EQ(prefs.getInt64("NextRouletteTimeGOLD"), kNoon + kDay) << "first use starts a day";
    PanelRouletteDay* strip = gold->dayAward.get();
    ASSERT_EQ(strip->childObject.size(), 3u);
    gold->count(95);
    gold->BtnCrash10Egg();
    step(PanelRouletteEgg::ANIM_TIME + 0.1f);
    rewards().ClaimReward();
    EXPECT_EQ(gold->count(), 105);
    EXPECT_NEAR(strip->slider->value(), 105.0f / 120.0f, 1e-4f);
    PanelRouletteDayAward* hundred = strip->childObject[0].get();
    PanelRouletteDayAward* last = strip->childObject[1].get();
    EXPECT_TRUE(hundred->imgShine->enabled()) << "reached and not claimed: it shines";
    EXPECT_FALSE(last->imgShine->enabled());
    EXPECT_EQ(last->imgIcon->sprite, last->spCantTake);

    // A claim that does not commit leaves neither the flag nor the reward.
    PanelRouletteDayAwardInfo* info = hundred->info.get();
    Veldrin::SaveGeneration::stopCommitsAfterForTests(0);
    hundred->ShowAwardInfo();
    info->BtnTakeClick();
    Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
    PendingRewards::forget();
    Veldrin::Save::SaveRouletteDay::forget();
    EXPECT_EQ(queued(), 0u);
    EXPECT_FALSE(prefs.getBool("RouletteCountDayisTakedGOLD100"));
    EXPECT_FALSE(hundred->isTaked());

    // One that commits: the flag in the record with its reward, the preference after.
    const int stone = itemCount("Stone");
    const float goldBefore = Balance::Get(Currency::GOLD);
    hundred->ShowAwardInfo();
    EXPECT_EQ(info->textTake->text(), "Take");
    info->BtnTakeClick();
    EXPECT_TRUE(prefs.getBool("RouletteCountDayisTakedGOLD100"));
    EXPECT_TRUE(
        Veldrin::Save::SaveRouletteDay::instance().Has("RouletteCountDayisTakedGOLD100", kNoon + kDay));
    EXPECT_TRUE(strip->childObject[2]->isTaked()) << "milestones of one count share a claim";
    Veldrin::Save::SaveRouletteDay::instance().Clear("RouletteCountDayisTakedGOLD100");
    EXPECT_TRUE(hundred->isTaked()) << "a record that lost the claim does not open it again";
    EXPECT_EQ(hundred->imgIcon->sprite, hundred->spTaked);
    ASSERT_TRUE(rewards().isShowing());
    rewards().ClaimReward();
    EXPECT_EQ(itemCount("Stone"), stone + 6);
    EXPECT_EQ(Balance::Get(Currency::GOLD), goldBefore + 40.0f);
    // A stale window cannot claim again, nor the one not reached.
    info->Show(strip->childObject[2].get());
    EXPECT_EQ(info->textTake->text(), "OK");
    info->BtnTakeClick();
    info->Show(last);
    info->BtnTakeClick();
    EXPECT_EQ(queued(), 0u);
}

// The crystal egg's milestone pays its items and its money as the gold egg's does.
TEST_F(RouletteEggTest, ACrystalMilestonePaysItsItemsAndMoney) {
    useTable(crystal, R"(<awards type="SAPPHIRE" cost_1="0"><add_item name="Wood" amount="1" weight="1"/>
        <daily count="1"><add_item name="Stone" amount="2"/><add_money currency="GOLD" amount="5"/></daily></awards>)");
    open(1);
    crystal->count(1);
    crystal->dayAward->UpdateData(1);
    PanelRouletteDayAward* cell = crystal->dayAward->childObject.at(0).get();
    ASSERT_TRUE(cell->canTake());
    const int stone = itemCount("Stone");
    const float goldBefore = Balance::Get(Currency::GOLD);
    cell->ShowAwardInfo();
    cell->info->BtnTakeClick();
    ASSERT_TRUE(rewards().isShowing());
    rewards().ClaimReward();
    EXPECT_EQ(itemCount("Stone"), stone + 2);
    EXPECT_EQ(Balance::Get(Currency::GOLD), goldBefore + 5.0f);
    EXPECT_TRUE(RouletteDayPrefs::IsTaked(Currency::SAPPHIRE, 1));
}

// The next device day resets an egg when its page next shows; each egg keeps its own due time,
// started from the shared one.
TEST_F(RouletteEggTest, TheNextDeviceDayResetsEachEggOnItsOwnDueTime) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setInt64("NextRouletteTime", kNoon + 3600);
    open(0);
    EXPECT_FALSE(prefs.hasKey("NextRouletteTimeGOLD")) << "not due: the shared time stands for it";
    gold->count(30);
    RouletteDayPrefs::Take(Currency::GOLD, 20);
    ASSERT_TRUE(gold->dayAward->childObject.at(1)->isTaked());

    // Set back, nothing resets; past the due time the page's next showing resets its egg alone.
    eng::DeviceClock::set(std::chrono::system_clock::time_point(std::chrono::seconds(kNoon + 7200)));
    window->Hide();
    open(0);
    EXPECT_EQ(gold->count(), 0);
    EXPECT_FALSE(gold->dayAward->childObject.at(1)->isTaked());
    EXPECT_EQ(prefs.getInt64("NextRouletteTimeGOLD"), kNoon + 7200 + kDay);
    // A kill between the reset's preference and its record: the record's claim is of an earlier day.
    RouletteDayPrefs::Take(Currency::GOLD, 20);
    RouletteDayPrefs::Time(Currency::GOLD, kNoon + 7200 + 2 * kDay);
    prefs.setBool(RouletteDayPrefs::TakedKey(Currency::GOLD, 20), false);
    EXPECT_FALSE(RouletteDayPrefs::IsTaked(Currency::GOLD, 20));
    RouletteDayPrefs::Time(Currency::GOLD, kNoon + 7200 + kDay);
    crystal->count(4);
    eng::DeviceClock::set(std::chrono::system_clock::time_point(std::chrono::seconds(kNoon + 9000)));
    window->BtnClickRight();
    frames(1);
    EXPECT_EQ(crystal->count(), 0) << "the crystal egg was due by the shared time too";
    EXPECT_EQ(prefs.getInt64("NextRouletteTimeSAPPHIRE"), kNoon + 9000 + kDay);
    EXPECT_EQ(prefs.getInt64("NextRouletteTimeGOLD"), kNoon + 7200 + kDay);
}

}  // namespace
