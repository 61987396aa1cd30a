// The offer scheduler: which offers fire and end, the order and selection of the presented offers,
// purchases, interval cards and video rewards, and that every payment commits with the offer state.

#include "game/economy/OfferChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AtomicWrite.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "game/core/Balance.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/CurrentUserOffers.h"
#include "game/economy/OffersCollections.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/PendingRewards.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFrom.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Veldrin::Interface::Game::Offer;

// Offers are built by hand in the checker's State, the network clock is set to a chosen instant,
// and one check moves what is due from the cached offers to the running and presented ones.
// Purchases and watched videos then change the same State together with the wallet balance and the
// pending rewards, which the tests read back, after an engine restart where saving matters. Every
// instant is an offset in seconds from this fixed moment, so no result depends on the real date.
// The checker has to exist and be initialised before a test adds offers to it.
const plat::DateTime kNow{2030, 5, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc};
constexpr double kDay = 86400;

plat::DateTime at(double seconds) {
    return kNow.addSeconds(seconds);
}

// The interval number ties a line to one card interval: 0 is paid with the purchase, 1 and above
// are claimed later. No stock limit is set here, so such a line never takes an offer out of stock
// by itself.
std::shared_ptr<ShopTemplateActionsMoney> gold(int amount, int interval = 0) {
    auto line = std::make_shared<ShopTemplateActionsMoney>("GOLD", Currency::GOLD, amount);
    line->IntervalNumber = interval;
    return line;
}

// The window is open from a day ago until ten days ahead, so an offer fires unless a test changes
// something. Duration is left unset, which makes the window's end the offer's end. A test that
// wants an offer without an end sets Duration to 0, which is not the same as leaving it unset.
template <class T>
std::shared_ptr<T> offer(const std::string& name) {
    auto made = std::make_shared<T>();
    made->Name = name;
    made->TimeParams = std::make_shared<OfferTimeParams>();
    made->TimeParams->StartTime = at(-kDay);
    made->TimeParams->EndTime = at(10 * kDay);
    return made;
}

// An empty `time` stands for a predecessor that has not been bought yet, and such an offer cannot
// fire. The wait is counted in seconds: 120 after a purchase checked at second 0 gives second 120.
std::shared_ptr<ChainParams> chain(const std::string& behind, float wait, const plat::DateTime& time) {
    auto made = std::make_shared<ChainParams>();
    made->ChainName = behind;
    made->TimeMin = wait;
    made->CurrentChainTime = time;
    return made;
}

// `count` views, each followed by a delay of `delay` seconds.
std::shared_ptr<AdsProperty> ads(float delay, float count) {
    auto made = std::make_shared<AdsProperty>();
    made->Delay = delay;
    made->Count = count;
    made->CurrentCount = count;
    return made;
}

// Lines exist for intervals 0, 1 and 3 but not for 2 or 4. The gaps are deliberate: they let a
// test see a later interval fall back to the nearest lower one that pays. Without a quantity the
// card has no set number of intervals.
std::shared_ptr<Card> card(float interval, std::optional<int> quantity) {
    auto made = std::make_shared<Card>();
    made->IntervalDuration = interval;
    made->Quantity = quantity;
    made->Money = {gold(100, 0), gold(10, 1), gold(30, 3)};
    return made;
}

// The shipped content with an empty data/offer (version 1): each test builds its offers itself.
class OfferCheckerTest : public test::HeadlessTest {
protected:
    // The order matters. The offer file is replaced before the base SetUp brings the engine up on
    // this content, and the random seed and clock are fixed before Init, so that draws and dates
    // repeat from run to run. The first launch is moved back last, so that Init cannot overwrite
    // it.
    void SetUp() override {
        content_.linkContentWithout("data", "offer.xml");
        content_.write("data/offer.xml", R"(<offer_collections version="1" after_start="600"/>)");
        HeadlessTest::SetUp();
        eng::Random::setSeed(kSeed);
        clock(kNow);
        checker = eng::GameObject::Create("Checker")->AddComponent<OfferChecker>();
        checker->Init();
        ASSERT_EQ(OfferChecker::Instance, checker);
        // Long ago: no delay after the first launch holds an offer back unless a test says so.
        checker->State.FirstTimeLaunch = at(-30 * kDay);
    }
    std::optional<fs::path> contentDir() const override { return content_.path(); }

    // Setting a time also turns network time on again after a test has switched it off, so the
    // next check works normally.
    static void clock(const plat::DateTime& time) { MyNetworkTime::useForTests(time); }
    // Runs one check directly at the given second instead of waiting for the scheduler's timer.
    // The clock may jump by hours between two calls, and a check sees only the instant it runs at.
    void checkAt(double seconds) {
        clock(at(seconds));
        checker->CheckOffers();
    }
    bool presented(const std::string& name) const { return checker->IsPresented(name); }
    // The names come in presented order, so comparing the whole vector tests the sorting as well
    // as which offers are there.
    std::vector<std::string> presentedNames() const {
        std::vector<std::string> names;
        for (const auto& entry : checker->PresentedOffers) {
            names.push_back(entry->Name);
        }
        return names;
    }
    // The offer is only a candidate until a check fires it. The running offer is then this same
    // object, so changing it through the returned pointer changes what the checker sees. That
    // holds until restart(), after which the offer must be looked up by name.
    std::shared_ptr<TimedOffer> addTimed(const std::string& name) {
        auto made = offer<TimedOffer>(name);
        checker->State.CachedTimedOffers.push_back(made);
        return made;
    }
    // The list is returned so that a test can set its down time and read NextStart, the moment
    // from which it may draw again.
    std::shared_ptr<IndividualOffersCollection> addList(const std::string& name,
                                                        std::vector<std::shared_ptr<AutoOffer>> offers) {
        auto list = std::make_shared<IndividualOffersCollection>();
        list->Name = name;
        list->IndividualAutoOffers = std::move(offers);
        checker->State.CachedAutoOfferLists.push_back(list);
        return list;
    }
    // Simulates closing and reopening the game: only what was saved comes back. The old checker
    // and all offer pointers taken before belong to the previous run, so tests fetch offers again
    // with FindOffer. The clock returns to kNow before Init, and the first launch is not moved
    // back here, unlike in SetUp.
    void restart() {
        restartEngine();
        clock(kNow);
        checker = eng::GameObject::Create("Checker")->AddComponent<OfferChecker>();
        checker->Init();
    }

    test::TempDir content_;
    // Not owned: the component belongs to its game object, and restart() replaces this pointer.
    OfferChecker* checker = nullptr;
};

// Each firing test of a dated offer, and the date window's bounds, which are all inclusive.
TEST_F(OfferCheckerTest, ADatedOfferFiresOnlyWhenEveryTestPasses) {
    // Each row starts from an offer that would fire and changes what its text names. The checker
    // is passed too, because several tests look at the running, bought or seen offers rather than
    // at the offer itself.
    struct Case {
        const char* what;
        std::function<void(OfferChecker&, TimedOffer&)> setUp;
        bool fires;
    };
    const Case cases[] = {
        {"inside its window", [](OfferChecker&, TimedOffer&) {}, true},
        {"already running",
         [](OfferChecker& c, TimedOffer& o) { c.State.CurrentTimedOffers.push_back(o.Copy()); }, false},
        {"one-buy and bought",
         [](OfferChecker& c, TimedOffer& o) {
             // The flag and the purchase record block the offer only together: the next row has
             // the same record without the flag and still fires. The record is a copy, so a bought
             // offer is recognised without being the same object.
             o.OneBuy = true;
             c.State.BuyedOffers->Add(o.Copy());
         },
         false},
        {"bought, not one-buy", [](OfferChecker& c, TimedOffer& o) { c.State.BuyedOffers->Add(o.Copy()); },
         true},
        {"one-vision and seen",
         [](OfferChecker& c, TimedOffer& o) {
             o.OneVision = true;
             c.State.ExpiredOffers.push_back(o.Copy());
         },
         false},
        {"real money the store does not know",
         [](OfferChecker&, TimedOffer& o) { o.Currency = Currency::REAL; }, false},
        {"starts exactly now", [](OfferChecker&, TimedOffer& o) { o.TimeParams->StartTime = kNow; }, true},
        {"starts a second later", [](OfferChecker&, TimedOffer& o) { o.TimeParams->StartTime = at(1); },
         false},
        {"ends exactly now", [](OfferChecker&, TimedOffer& o) { o.TimeParams->EndTime = kNow; }, true},
        {"ended a second ago", [](OfferChecker&, TimedOffer& o) { o.TimeParams->EndTime = at(-1); }, false},
        {"its delay after the first launch ends now",
         [](OfferChecker& c, TimedOffer& o) {
             // The first launch was 100 seconds ago and the delay is 100, so it runs out exactly
             // now, which is enough. In the next row the launch was 99 seconds ago, which leaves
             // one second to wait.
             c.State.FirstTimeLaunch = at(-100);
             o.TimeParams->AfterStart = 100;
         },
         true},
        {"its delay after the first launch ends in a second",
         [](OfferChecker& c, TimedOffer& o) {
             c.State.FirstTimeLaunch = at(-99);
             o.TimeParams->AfterStart = 100;
         },
         false},
        {"chained behind an offer not bought, inside its window",
         [](OfferChecker&, TimedOffer& o) { o.ChainParams = (chain("first", 0, {})); }, false},
        {"chained, the wait not over",
         [](OfferChecker& c, TimedOffer& o) {
             // The wait ends exactly now, and that is still too early: a chain needs a moment
             // strictly after it, unlike the window's bounds, where the exact second counts.
             o.ChainParams = (chain("first", 0, kNow));
             c.State.BuyedOffers->Add(offer<TimedOffer>("first"));
         },
         false},
        {"chained, the wait over, outside its window",
         [](OfferChecker& c, TimedOffer& o) {
             // The window closed a day ago, yet the offer fires, because a chained offer goes by
             // its predecessor's purchase and its wait instead of its dates.
             o.ChainParams = (chain("first", 0, at(-1)));
             o.TimeParams->EndTime = at(-kDay);
             c.State.BuyedOffers->Add(offer<TimedOffer>("first"));
         },
         true},
    };
    for (const Case& c : cases) {
        // Reloading drops the running, bought and seen offers that the previous row added. All
        // rows use the name "tested", so a leftover record would decide the next row. The first
        // launch is set again because the delay rows move it.
        checker->State.LoadOffers();
        checker->State.FirstTimeLaunch = at(-30 * kDay);
        auto tested = offer<TimedOffer>("tested");
        c.setUp(*checker, *tested);
        EXPECT_EQ(checker->TimedOfferFire(*tested, kNow), c.fires) << c.what;
    }
}

// The stock test: only limited lines count; a money line counts only for GOLD and SAPPHIRE.
TEST_F(OfferCheckerTest, AnOfferIsInStockWhileALimitedLineStillWantsItsReward) {
    // These are the holdings the limits are compared with: 500 gold, and 5 for SAPPHIRE lines,
    // whose balance is kept as crystalEgg. A line is wanted while the holding is below its limit,
    // so a limit of 500 is reached and 501 is not.
    Balance::golds(500);
    Balance::crystalEgg(5);
    auto money = [](const std::string& name, int limit) {
        // The currency argument stays GOLD for every name, so the rows show that the stock test
        // picks the balance by the line's name.
        auto line = std::make_shared<ShopTemplateActionsMoney>(name, Currency::GOLD, 10);
        line->InStock = limit;
        return line;
    };
    struct Case {
        const char* what;
        std::function<void(RewardCollection&)> lines;
        bool inStock;
    };
    const Case cases[] = {
        {"no limited line", [](RewardCollection& r) { r.Money.push_back(gold(10)); }, true},
        {"gold above the limit", [&](RewardCollection& r) { r.Money.push_back(money("GOLD", 500)); }, false},
        {"gold below the limit", [&](RewardCollection& r) { r.Money.push_back(money("GOLD", 501)); }, true},
        {"sapphires at the limit", [&](RewardCollection& r) { r.Money.push_back(money("SAPPHIRE", 5)); },
         false},
        {"sapphires below the limit", [&](RewardCollection& r) { r.Money.push_back(money("SAPPHIRE", 6)); },
         true},
        {"another money name does not count",
         [&](RewardCollection& r) { r.Money.push_back(money("TOKENS", 1'000'000)); }, true},
        {"items held at the limit",
         [](RewardCollection& r) {
             // No Wood is held. With a limit of 0 the holding has already reached it, while the
             // limit of 1 in the next row still leaves room for one.
             r.Items.push_back(std::make_shared<ShopTemplateActionsItems>("Wood", 1));
             r.Items.back()->InStock = 0;
         },
         false},
        {"items held below the limit",
         [](RewardCollection& r) {
             r.Items.push_back(std::make_shared<ShopTemplateActionsItems>("Wood", 1));
             r.Items.back()->InStock = 1;
         },
         true},
        {"a pet not tamed",
         [](RewardCollection& r) {
             r.Pet.push_back(std::make_shared<ShopTemplateActionsPet>("Dodo", NPCColorEnum::NORMAL));
             r.Pet.back()->InStock = 1;
         },
         true},
        {"a pet with a limit of 0",
         [](RewardCollection& r) {
             r.Pet.push_back(std::make_shared<ShopTemplateActionsPet>("Dodo", NPCColorEnum::NORMAL));
             r.Pet.back()->InStock = 0;
         },
         false},
        {"one line out, one still wanted",
         [&](RewardCollection& r) {
             // Gold is out, since 500 is not below 1, but sapphires are wanted, since 5 is below
             // 6. One wanted line is enough to keep the whole offer in stock.
             r.Money.push_back(money("GOLD", 1));
             r.Money.push_back(money("SAPPHIRE", 6));
         },
         true},
    };
    for (const Case& c : cases) {
        auto tested = offer<TimedOffer>("tested");
        tested->ValuableRewards = std::make_shared<RewardCollection>();
        c.lines(*tested->ValuableRewards);
        EXPECT_EQ(OfferChecker::InstockCheck(*tested), c.inStock) << c.what;
    }
}

// How long a running offer lives, and that it is presented only while it does.
TEST_F(OfferCheckerTest, AnOfferLivesForItsDurationItsWindowOrItsBoughtCard) {
    auto windowed = addTimed("windowed");
    windowed->TimeParams->EndTime = at(100);
    auto forOneMinute = addTimed("minute");
    forOneMinute->TimeParams->Duration = 60;
    // Seen once it ends after being presented; otherwise it would fire again at once.
    forOneMinute->OneVision = true;
    auto endless = addTimed("endless");
    // A duration of 0 means no end, which EndTime reports as the year 3000 so that date
    // comparisons still work.
    endless->TimeParams->Duration = 0;
    auto endsNow = addTimed("ends_now");
    // The window's last second still lets the offer fire, but an offer lives only while now is
    // before its end. So it fires and is removed within one check and is never presented.
    endsNow->TimeParams->EndTime = kNow;
    auto bought = addTimed("card");
    // These 60 seconds count only until the card is bought. From then on its three intervals of
    // 3600 seconds decide, so it ends at second 10800 and not at 60.
    bought->TimeParams->Duration = 60;
    bought->Card = card(3600, 3);

    checkAt(0);
    EXPECT_FALSE(presented("ends_now")) << "fired and ended in the same check";
    EXPECT_EQ(checker->EndTime(*forOneMinute), at(60));
    EXPECT_EQ(checker->EndTime(*endless), plat::DateTime(3000, 1, 1));
    EXPECT_EQ(checker->EndTime(*windowed), at(100));
    ASSERT_TRUE(presented("card"));
    checker->CheckBuyOffer(checker->FindOffer("card"));
    EXPECT_EQ(checker->EndTime(*bought), at(3 * 3600)) << "a bought card lives until the card ends";

    checkAt(59);
    EXPECT_TRUE(presented("minute"));
    checkAt(60);
    EXPECT_FALSE(presented("minute"));
    EXPECT_TRUE(presented("windowed"));
    // The extra check a second later is needed because removal and firing are separate: the window
    // is still open, so an offer that was not remembered as seen would come back here.
    checkAt(61);
    EXPECT_FALSE(presented("minute")) << "a one-vision offer seen to its end is not offered again";
    checkAt(100);
    EXPECT_FALSE(presented("windowed"));
    checkAt(3 * 3600 - 1);
    EXPECT_TRUE(presented("card"));
    EXPECT_TRUE(presented("endless"));
    checkAt(3 * 3600);
    EXPECT_FALSE(presented("card"));
    EXPECT_EQ(presentedNames(), std::vector<std::string>{"endless"});
}

// The removal passes: views used up, out of stock, one-buy bought.
TEST_F(OfferCheckerTest, TheRemovalPassesDropWhatIsUsedUpOrBought) {
    // Builds an offer's video views with `current` of 3 left and a delay of 5 seconds. ViewOffer
    // decides what happens at zero views: without it the offer is dropped, with it the offer stays
    // presented.
    auto viewsLeft = [](float current, bool viewOffer) {
        auto made = std::make_shared<AdsProperty>();
        made->Count = 3;
        made->Delay = 5;
        made->CurrentCount = current;
        made->ViewOffer = viewOffer;
        return made;
    };
    auto spent = addTimed("spent");
    spent->AdsProperty = viewsLeft(0, false);
    auto spentButShown = addTimed("spent_shown");
    spentButShown->AdsProperty = viewsLeft(0, true);
    auto oneBuy = addTimed("one_buy");
    oneBuy->OneBuy = true;
    auto oneBuyCard = addTimed("one_buy_card");
    oneBuyCard->OneBuy = true;
    oneBuyCard->Card = card(3600, std::nullopt);
    auto outOfStock = addTimed("out");
    outOfStock->AdsProperty = viewsLeft(2, true);
    // With 100 gold held, a limit of 50 is passed, so the offers sharing this line are out of
    // stock. Both use the same reward collection and differ in having video views or not, which is
    // what decides their fate.
    Balance::golds(100);
    auto limited = gold(10);
    limited->InStock = 50;
    outOfStock->ValuableRewards = std::make_shared<RewardCollection>();
    outOfStock->ValuableRewards->Money.push_back(limited);
    auto outNoAds = addTimed("out_no_ads");
    outNoAds->ValuableRewards = outOfStock->ValuableRewards;
    // The offers are put among the running ones directly, so the removal passes meet them even
    // where firing would have turned them away.
    checker->State.CurrentTimedOffers = {spent, spentButShown, oneBuy, oneBuyCard, outOfStock, outNoAds};

    checker->CheckBuyOffer(oneBuy);
    checker->CheckBuyOffer(oneBuyCard);
    checkAt(0);
    // Of the six, "spent" has no views, "one_buy" is bought and "out_no_ads" is out of stock, so
    // they go. "one_buy_card" stays although it is one-buy and bought, because the card still has
    // intervals to pay.
    EXPECT_EQ(presentedNames(), (std::vector<std::string>{"spent_shown", "one_buy_card", "out"}));
    EXPECT_FLOAT_EQ(outOfStock->AdsProperty->CurrentCount, 1) << "out of stock with ads: one view used";
    EXPECT_GT(outOfStock->AdsProperty->DelayStop, kNow);
}

// A chain's wait starts at the predecessor's first purchase; buying it again does not restart it.
TEST_F(OfferCheckerTest, AChainedOfferFiresAfterItsWaitBehindTheFirstPurchase) {
    auto first = addTimed("first");
    auto second = addTimed("second");
    // The chain time is empty, so the first check leaves this offer out although its window is
    // open. Buying "first" fills it in: second 0 plus 120.
    second->ChainParams = (chain("first", 120, {}));
    checkAt(0);
    ASSERT_TRUE(presented("first"));
    checker->CheckBuyOffer(first);
    EXPECT_EQ(second->ChainParams->CurrentChainTime, at(120)) << "from the latest check";

    checkAt(60);
    // Had the wait been restarted, this purchase at second 60 would have moved it to 180.
    checker->CheckBuyOffer(first);
    EXPECT_EQ(second->ChainParams->CurrentChainTime, at(120)) << "a second purchase adds nothing";
    checkAt(120);
    EXPECT_FALSE(presented("second")) << "strictly after the wait";
    checkAt(121);
    EXPECT_TRUE(presented("second"));
}

// An auto-offer list draws by weight, waits its down time, and draws again when its offer is bought.
TEST_F(OfferCheckerTest, AnAutoOfferListDrawsByWeightAndWaitsItsDownTime) {
    // The draw is random, but "deal" holds the whole weight of the list, so the result does not
    // hang on the seed.
    auto never = offer<AutoOffer>("never");
    never->Weight = 0;
    auto deal = offer<AutoOffer>("deal");
    deal->Weight = 1;
    deal->TimeParams->Duration = 60;
    auto list = addList("deals", {never, deal});
    list->DownTimeMin = 30;

    checkAt(0);
    EXPECT_EQ(presentedNames(), std::vector<std::string>{"deal"})
        << "a weight of 0 is never drawn after another";
    // The draw at second 0 adds the duration of 60 and the down time of 30. The offer therefore
    // ends at 60, and the list stays empty for another 30 seconds.
    EXPECT_EQ(list->NextStart, at(90)) << "duration and down time";
    EXPECT_TRUE(checker->HasOffers.value());

    checkAt(60);
    EXPECT_TRUE(presentedNames().empty()) << "ended, and the list waits";
    checkAt(90);
    EXPECT_EQ(presentedNames(), std::vector<std::string>{"deal"});

    checker->CheckBuyOffer(checker->FindOffer("deal"));
    // The draw at second 90 had reserved the list until 180. The purchase replaces that with 90
    // plus 30, as there is no longer a full duration to wait for. The check at 91 drops the offer
    // and counts again from there, giving 121.
    EXPECT_EQ(list->NextStart, at(120)) << "a purchase restarts the down time from now";
    checkAt(91);
    EXPECT_TRUE(presentedNames().empty()) << "a bought auto offer with a duration ends at the next check";
    EXPECT_FALSE(checker->HasOffers.value());
    EXPECT_EQ(list->NextStart, at(121)) << "and its drop restarts the down time";

    // Without eligible offers the list keeps looking at every check, and its NextStart stays.
    never->OneBuy = deal->OneBuy = true;
    // "deal" already has a purchase record from above, so recording "never" as well leaves the
    // list with no offer it may draw. The check at 200 is past NextStart, which shows that the
    // empty list, and not its down time, keeps the screen empty.
    checker->State.BuyedOffers->Add(never);
    checkAt(200);
    EXPECT_TRUE(presentedNames().empty());
    EXPECT_EQ(list->NextStart, at(121));
}

// After a load the running video offer and its list's copy are two objects: a view used on the one is
// used on the other, so that the list's copy, drawn again, does not offer the views anew.
TEST_F(OfferCheckerTest, AViewUsedAfterALoadIsUsedOnEveryCopyOfTheOffer) {
    auto video = offer<AutoOffer>("video");
    video->Weight = 1;
    video->Currency = Currency::ADS;
    video->TimeParams->Duration = 0;
    video->AdsProperty = ads(300, 3);
    video->SimpleRewards = std::make_shared<RewardCollection>();
    video->SimpleRewards->Money = {gold(5)};
    addList("videos", {video})->DownTimeMin = 3600;
    checkAt(0);
    ASSERT_TRUE(presented("video"));
    // Only saved offers survive the restart. After it, `video` still points to the object of the
    // previous run and says nothing about the loaded ones.
    checker->SaveAllOffers();

    restart();
    checkAt(1);
    const std::shared_ptr<Offer> running = checker->FindOffer("video");
    ASSERT_TRUE(running && presented("video"));
    const std::shared_ptr<Offer> listed = checker->State.CachedAutoOfferLists.at(0)->Find("video");
    ASSERT_TRUE(listed);
    ASSERT_NE(listed, running) << "a load gives each list its own copy";
    // Starts from three views on both objects. Using one on the running offer has to leave two on
    // the list's copy and give both the same end of the delay.
    checker->OnAdsShow(running);
    EXPECT_FLOAT_EQ(listed->AdsProperty->CurrentCount, 2);
    EXPECT_EQ(listed->AdsProperty->DelayStop, running->AdsProperty->DelayStop);
}

// An auto offer without a duration holds its list until its own end.
TEST_F(OfferCheckerTest, AnAutoOfferWithoutDurationHoldsItsListUntilItsEnd) {
    auto held = offer<AutoOffer>("held");
    // Without a duration there is nothing to add to the draw time, so the list waits for the
    // offer's own window to close, one day ahead.
    held->TimeParams->EndTime = at(kDay);
    auto list = addList("holding", {held});
    checkAt(0);
    EXPECT_TRUE(presented("held"));
    EXPECT_EQ(list->NextStart, at(kDay));
}

// The presented order is stable, and the selection follows the offer, not its position.
TEST_F(OfferCheckerTest, TheSelectionStaysOnItsOfferUntilThatOfferEnds) {
    // The result is -1 when x comes first and 1 when y does. Two Sort values are compared as
    // numbers, and equal ones tie whatever the kinds. An offer with a Sort, even 0, precedes one
    // without. If neither has one, an auto offer precedes a timed one, and two timed offers tie.
    struct Pair {
        std::optional<int> x, y;
        bool xAuto, yAuto;
        int expected;
    };
    for (const Pair& p :
         {Pair{1, 2, false, false, -1}, Pair{2, 2, false, true, 0}, Pair{1, {}, false, true, -1},
          Pair{{}, 0, true, false, 1}, Pair{{}, {}, true, false, -1}, Pair{{}, {}, false, true, 1},
          Pair{{}, {}, false, false, 0}}) {
        // One branch is converted to the base pointer by hand, because the conditional operator
        // needs a common type and the two derived pointers do not convert to each other.
        std::shared_ptr<Offer> x =
            p.xAuto ? std::shared_ptr<Offer>(offer<AutoOffer>("x")) : offer<TimedOffer>("x");
        std::shared_ptr<Offer> y =
            p.yAuto ? std::shared_ptr<Offer>(offer<AutoOffer>("y")) : offer<TimedOffer>("y");
        x->Sort = p.x;
        y->Sort = p.y;
        EXPECT_EQ(OfferSortComparer::Compare(*x, *y), p.expected);
    }

    for (const char* name : {"a", "b", "c"}) {
        addTimed(name)->TimeParams->Duration = 100;
    }
    checkAt(0);
    EXPECT_EQ(presentedNames(), (std::vector<std::string>{"a", "b", "c"})) << "equal offers keep their order";
    checker->SelectIndex(2);
    EXPECT_EQ(checker->SelectedOffer.value()->Name, "c");

    auto first = addTimed("first");
    // A Sort of 0 places it before the three offers without one. "c" moves from index 2 to 3, and
    // the selection has to move along.
    first->Sort = 0;
    checkAt(1);
    EXPECT_EQ(presentedNames().front(), "first");
    EXPECT_EQ(checker->SelectedOffer.value()->Name, "c") << "a new offer sorted first keeps the selection";
    EXPECT_EQ(checker->OfferIndex.value(), 3) << "the index follows the selection to its new place";

    // An offer's end is worked out from its current duration at each check. "c" fired at second 0,
    // so shortening it to 1 makes it over by the check at 2, and the selection falls back to index
    // 0.
    checker->FindOffer("c")->TimeParams->Duration = 1;
    checkAt(2);
    EXPECT_EQ(checker->OfferIndex.value(), 0) << "the selected offer ended";
    EXPECT_EQ(checker->SelectedOffer.value()->Name, "first");
    checker->SelectIndex(7);
    EXPECT_EQ(checker->SelectedOffer.value()->Name, "first") << "an index outside the list is ignored";
}

// Without network time nothing fires or ends; the first check with it does what is due.
TEST_F(OfferCheckerTest, NothingHappensWithoutNetworkTime) {
    addTimed("due")->TimeParams->Duration = 60;
    // "due" is inside its window, so only the missing network time keeps it from firing. checkAt()
    // below turns network time on again.
    MyNetworkTime::Instance().isNetworkTime = false;
    checker->CheckOffers();
    EXPECT_TRUE(presentedNames().empty());
    checkAt(0);
    EXPECT_TRUE(presented("due"));
    MyNetworkTime::Instance().isNetworkTime = false;
    checker->CheckOffers();
    EXPECT_TRUE(presented("due")) << "nor does anything end";
}

// Card intervals: interval 1 right after the purchase, stepping down to the last paying interval,
// Locked once claimed, Buy at its quantity, and a second purchase pays every interval again.
TEST_F(OfferCheckerTest, ACardPaysEachIntervalOnceAndAgainAfterASecondPurchase) {
    Balance::golds(1000);
    auto daily = addTimed("daily");
    daily->Currency = Currency::GOLD;
    daily->Cost = 100;
    daily->TimeParams->Duration = 0;
    daily->Card = card(static_cast<float>(kDay), 4);
    checkAt(0);
    // GetInterval() and ClaimButtonStateCheck() without arguments answer for the selected offer,
    // so the card has to be selected first.
    checker->SelectIndex(0);
    ASSERT_EQ(checker->SelectedOffer.value(), daily);
    EXPECT_EQ(checker->ClaimButtonStateCheck(), ClaimButtonState::Buy) << "not bought";
    EXPECT_FALSE(checker->ClaimCardInterval(daily));

    ASSERT_TRUE(checker->BuyWithWallet(daily));
    EXPECT_FLOAT_EQ(Balance::golds(), 900);
    EXPECT_EQ(daily->Card->ClaimedIntervals, std::vector<int>{0}) << "interval 0 paid with the purchase";
    EXPECT_EQ(checker->GetInterval(), 1);
    EXPECT_EQ(checker->ClaimButtonStateCheck(), ClaimButtonState::Claim);
    ASSERT_TRUE(checker->ClaimCardInterval(daily));
    EXPECT_EQ(checker->ClaimButtonStateCheck(), ClaimButtonState::Locked);
    EXPECT_FALSE(checker->ClaimCardInterval(daily)) << "a claimed interval is not paid twice";

    struct Step {
        double day;
        int interval;
        int pays;
        ClaimButtonState state;
    };
    // The interval is the elapsed days rounded up, and at least 1: exactly 1 day is still interval
    // 1, 1.5 days is 2 and 3.5 days is 4. Day 1 is Locked because interval 1 was claimed above. At
    // 4 the card's quantity is reached, so the button offers the purchase again.
    for (const Step& s :
         {Step{1, 1, 10, ClaimButtonState::Locked}, Step{1.5, 2, 10, ClaimButtonState::Claim},
          Step{2.5, 3, 30, ClaimButtonState::Claim}, Step{3.5, 4, 30, ClaimButtonState::Buy}}) {
        // Only the clock moves and no check runs, so the interval and the button are worked out
        // anew from the card's start whenever they are asked for.
        clock(at(s.day * kDay));
        EXPECT_EQ(checker->GetInterval(), s.interval) << s.day;
        const OfferChecker::Goods goods = OfferChecker::CheckCard(*daily, s.interval);
        ASSERT_EQ(goods.Money.size(), 1u) << s.day;
        EXPECT_EQ(goods.Money[0]->amount, s.pays) << "no line at 2 steps down to 1; none at 4 down to 3";
        EXPECT_EQ(checker->ClaimButtonStateCheck(), s.state) << s.day;
    }
    EXPECT_TRUE(OfferChecker::CheckCard(*daily, 0).Money.size() == 1) << "interval 0 only when asked";

    ASSERT_TRUE(checker->BuyWithWallet(daily));
    EXPECT_EQ(daily->Card->ClaimedIntervals, std::vector<int>{0}) << "the earlier claims are gone";
    EXPECT_EQ(daily->Card->CardStart, at(3.5 * kDay));
    EXPECT_EQ(checker->ClaimButtonStateCheck(), ClaimButtonState::Claim);
    // Each paid purchase or claim adds one entry, and the two refused claims add none.
    EXPECT_EQ(PendingRewards::instance().Rewards.size(), 3u) << "two purchases and one claim";
}

// Cards the design data gets wrong, and asking for a card where there is none.
TEST_F(OfferCheckerTest, ABadIntervalReadsAsOneAndNoCardAnswersWithoutFailing) {
    // An interval of 0 would mean dividing the elapsed time by zero, and a negative one would
    // count backwards. The card started a day ago, so an answer of 1 comes from the guard and not
    // from a card that has only just begun.
    for (float interval : {0.0f, -5.0f}) {
        auto bad = offer<TimedOffer>("bad");
        bad->Card = card(interval, 3);
        bad->Card->CardStart = at(-kDay);
        EXPECT_EQ(OfferChecker::GetInterval(*bad, kNow), 1) << interval;
    }
    addTimed("plain")->TimeParams->Duration = 0;
    checkAt(0);
    checker->SelectIndex(0);
    // The selected offer has no card, so this sets the interval number to 0 and logs a message
    // instead of failing.
    checker->CheckCardInterval();
    EXPECT_EQ(checker->CardIntervalNum.value(), 0);
    EXPECT_EQ(checker->ClaimButtonStateCheck(), ClaimButtonState::Buy);
    EXPECT_TRUE(log.contains("There is no Card!"));
}

// The video button waits while views are used up or the delay runs, but never for an offer without
// a view count.
TEST_F(OfferCheckerTest, TheVideoButtonWaitsForItsDelayAndItsViews) {
    auto video = addTimed("video");
    video->TimeParams->Duration = 0;
    video->AdsProperty = std::make_shared<AdsProperty>();
    checkAt(0);
    checker->SelectIndex(0);
    struct Case {
        float count, current;
        double delayLeft;
        bool waits;
    };
    // A count of 0 never waits, even with 100 seconds of delay left. With a count of 3, no views
    // left waits although no delay runs. With two views left, one full second still waits, while
    // half a second or a delay already past does not.
    for (const Case& c : {Case{0, 0, 100, false}, Case{3, 0, 0, true}, Case{3, 2, 1, true},
                          Case{3, 2, 0.5, false}, Case{3, 2, -10, false}}) {
        video->AdsProperty->Count = c.count;
        video->AdsProperty->CurrentCount = c.current;
        video->AdsProperty->DelayStop = at(c.delayLeft);
        EXPECT_EQ(checker->CheckDelayDuration(), c.waits)
            << c.count << " " << c.current << " " << c.delayLeft;
    }
}

// A watched video grants the offer it was watched for, uses a view and records the purchase.
TEST_F(OfferCheckerTest, AWatchedVideoGrantsItsOwnOffer) {
    auto watched = addTimed("watched");
    watched->Currency = Currency::ADS;
    watched->TimeParams->Duration = 0;
    watched->AdsProperty = (ads(10, 2));
    watched->SimpleRewards = std::make_shared<RewardCollection>();
    watched->SimpleRewards->Money = {gold(5)};
    // Sorted first, "other" takes the selection, so a grant that went by the selected offer
    // instead of the one passed in would show up below.
    addTimed("other")->Sort = 0;
    checkAt(0);
    ASSERT_EQ(checker->SelectedOffer.value()->Name, "other");

    // Its reward, its used view and its record: one commit, so that no kill can keep one without the other.
    int commits = 0;
    // Commits are counted by the manifest files synced to disk. The observer refers to the local
    // counter, so it is removed right after the video is handled, before later writes can be
    // counted or the counter goes out of scope.
    eng::setSyncObserverForTests([&](eng::SyncKind kind, const std::filesystem::path& what) {
        commits += kind == eng::SyncKind::File && what.filename().string().starts_with("manifest") ? 1 : 0;
    });
    checker->OnAdsShow(watched);
    eng::setSyncObserverForTests({});
    EXPECT_EQ(commits, 1);
    ASSERT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    EXPECT_EQ(PendingRewards::instance().Rewards[0].moneys.at(0)->amount, 5);
    EXPECT_EQ(PendingRewards::instance().Rewards[0].from->Name, "watched");
    EXPECT_FLOAT_EQ(watched->AdsProperty->CurrentCount, 1);
    EXPECT_EQ(watched->AdsProperty->DelayStop, at(10));
    EXPECT_TRUE(checker->IsBought("watched"));
    EXPECT_FALSE(checker->IsBought("other"));
}

// A wallet purchase commits its price, its reward and the offer state together, or none of them.
TEST_F(OfferCheckerTest, AGoldPurchaseCommitsPriceRewardAndStateAsOne) {
    auto pack = addTimed("pack");
    pack->Currency = Currency::GOLD;
    pack->Cost = 40;
    pack->TimeParams->Duration = 0;
    pack->ValuableRewards = std::make_shared<RewardCollection>();
    pack->ValuableRewards->Money = {gold(7)};
    Balance::golds(100);
    checkAt(0);
    // Saves the state with 100 gold and no purchase, which is what the restart must fall back to
    // once the commits are stopped.
    checker->SaveAllOffers();

    // With 0 commits allowed the purchase cannot reach the disk. BuyWithWallet still returns true,
    // so the outcome is read from the balance, the pending rewards and the purchase record
    // instead. The limit is lifted before the restart, so that the second purchase can be saved.
    Veldrin::SaveGeneration::stopCommitsAfterForTests(0);
    EXPECT_TRUE(checker->BuyWithWallet(pack));
    Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
    EXPECT_FLOAT_EQ(Balance::golds(), 100) << "nor is it taken in memory, where a later save would write it";
    restart();
    EXPECT_FLOAT_EQ(Balance::golds(), 100) << "the price did not commit";
    EXPECT_TRUE(PendingRewards::instance().Rewards.empty());
    EXPECT_FALSE(checker->IsBought("pack"));

    checkAt(1);
    ASSERT_TRUE(presented("pack"));
    // The price is 40, so 39 gold is refused and nothing is granted. With 100 the purchase goes
    // through and leaves 60.
    Balance::golds(39);
    EXPECT_FALSE(checker->BuyWithWallet(checker->FindOffer("pack"))) << "one short";
    EXPECT_TRUE(PendingRewards::instance().Rewards.empty());
    Balance::golds(100);
    EXPECT_TRUE(checker->BuyWithWallet(checker->FindOffer("pack")));
    restart();
    EXPECT_FLOAT_EQ(Balance::golds(), 60);
    ASSERT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    EXPECT_EQ(PendingRewards::instance().Rewards[0].moneys.at(0)->amount, 7);
    EXPECT_TRUE(checker->IsBought("pack"));
}

// The store's grant of a real-money offer records the offer of the product's name, whatever the
// window has selected, and uses its view and interval 0 only then.
TEST_F(OfferCheckerTest, TheStoreGrantRecordsTheOfferOfItsName) {
    auto real = addTimed("real_card");
    real->Currency = Currency::REAL;
    real->TimeParams->Duration = 0;
    real->Card = card(static_cast<float>(kDay), 3);
    real->AdsProperty = (ads(5, 2));
    // Put among the running offers by hand, because a real-money offer whose product the store
    // does not know would not fire in a check.
    checker->State.CurrentTimedOffers.push_back(real);
    addTimed("other")->Sort = 0;
    checkAt(0);
    ASSERT_EQ(checker->SelectedOffer.value()->Name, "other");

    auto* shop =
        eng::GameObject::Create("Shop")->AddComponent<Veldrin::Interface::Game::Shop::PanelShopGold>();
    // The event carries the product's name, which equals the offer's name and is how the offer is
    // found. The listener reports back through `granted` on this same event.
    EventBuyItem buy("real_card");
    buy.receipt = "receipt-real";
    shop->BuyItemListener(buy);
    EXPECT_TRUE(buy.granted);
    EXPECT_TRUE(checker->IsBought("real_card"));
    EXPECT_FALSE(checker->IsBought("other"));
    // The grant pays interval 0 of the card, its line of 100 gold, and takes one of the two views.
    EXPECT_EQ(real->Card->ClaimedIntervals, std::vector<int>{0});
    EXPECT_FLOAT_EQ(real->AdsProperty->CurrentCount, 1);
    ASSERT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    EXPECT_EQ(PendingRewards::instance().Rewards[0].moneys.at(0)->amount, 100);

    restart();
    EXPECT_TRUE(checker->IsBought("real_card"));
    EXPECT_EQ(checker->FindOffer("real_card")->Card->ClaimedIntervals, std::vector<int>{0});
}

// The timer stops with the scheduler's own scene, not when another scene goes.
TEST_F(OfferCheckerTest, OnlyItsOwnSceneUnloadStopsTheChecks) {
    addTimed("later")->TimeParams->StartTime = at(2);
    std::string error;
    ASSERT_TRUE(engine().scenes().LoadSceneNow("UI_RewardedChest", eng::LoadSceneMode::Additive, &error))
        << error;
    engine().scenes().UnloadSceneAsync("UI_RewardedChest");
    // The unload is asynchronous and needs frames to finish. The assertion below makes sure the
    // scene is really gone before the timer is tested.
    frames(2);
    ASSERT_EQ(engine().scenes().GetSceneByName("UI_RewardedChest"), nullptr);
    // Network time and engine time are separate: this line makes the offer due, and the step below
    // runs the one-second timer. CheckOffers is deliberately not called, since the timer itself is
    // under test.
    clock(at(5));
    step(1.1f);
    EXPECT_TRUE(presented("later")) << "the one-second checks go on";
}

// The shipped offers read and run: every kind fires in time, with its texts and pictures.
class ShippedOffersTest : public test::HeadlessTest {};

TEST_F(ShippedOffersTest, TheShippedOffersRun) {
    const std::shared_ptr<OffersCollections> offers = ParseObjects::instance().Offers();
    ASSERT_TRUE(offers);
    EXPECT_GE(offers->Version, 1);
    MyNetworkTime::useForTests(kNow);
    auto* checker = eng::GameObject::Create("Checker")->AddComponent<OfferChecker>();
    checker->Init();
    // Moved back before the check so that no delay after the first launch keeps a shipped offer
    // from firing.
    checker->State.FirstTimeLaunch = at(-30 * kDay);
    checker->CheckOffers();
    EXPECT_GE(checker->PresentedOffers.count(), 1);
    bool card = false;
    for (const auto& cached : checker->State.CachedTimedOffers) {
        // This stops the test where the next line would read through a null pointer. The other
        // conditions are only expectations, so one run reports every offer that breaks them.
        ASSERT_TRUE(cached->InterfaceParams) << cached->Name;
        EXPECT_FALSE(cached->InterfaceParams->ImagePath.empty()) << cached->Name;
        if (cached->Card) {
            card = true;
            EXPECT_GT(cached->Card->IntervalDuration, 0) << cached->Name;
            // Interval 1 is the lowest that later intervals step down to, so a reward here means
            // that each later claim has something to pay.
            EXPECT_FALSE(OfferChecker::CheckCard(*cached, 1).empty()) << cached->Name;
        }
    }
    EXPECT_TRUE(card) << "a card offer ships";
    EXPECT_FALSE(checker->State.CachedAutoOfferLists.empty());
}

}  // namespace
