// The offer window: its prefab over the scheduler, on offers of the test's own.

#include "game/economy/PanelOfferBuy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/economy/GoToShop.h"
#include "game/economy/OfferChecker.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/SceneOffer.h"
#include "game/economy/TimedOffer.h"
#include "game/services/MyAppodeal.h"
#include "platform/services/LocalAdService.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Veldrin::Interface::Game::Offer;

// Runs the shipped offer window against a real scheduler, using small offer documents written by
// each test. The usual path is start, which writes the document and builds window, prompt and
// scheduler, then open, which shows the window and lets it finish growing. After that a test
// presses buttons through the window's methods or the buttons' own click events and reads the
// outcome from labels, active objects, the balance, the pending rewards and the scheduler's record
// of bought offers. The clock is set to the moment below before each test, so the start times,
// resets and durations in the documents are chosen relative to it.
const plat::DateTime kNow{2030, 5, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc};

// A dated offer that runs from the first check for `duration` seconds.
std::string timed(const std::string& name, const std::string& currency, float cost, const std::string& ui,
                  const std::string& awards, const std::string& body, const std::string& duration = "86400") {
    // The old price is always twice the cost, so an offer at 100 shows 200 and a free one has an
    // old price of 0. No start time is written, only the duration. The body goes between the
    // interface and the times, which is where rewards, limits and cards are inserted.
    return "<timed name=\"" + name + "\" currency=\"" + currency + "\" cost=\"" + plat::formatFloat(cost) +
           "\" cost_old=\"" + plat::formatFloat(cost * 2) + "\"><interface ui=\"" + ui +
           "\" icon=\"GOLD\" text=\"#OfferGoldChest\" awards_ui=\"" + awards + "\"/>" + body +
           "<times duration=\"" + duration + "\"/></timed>\n";
}

std::string items(int count) {
    // The count passed in must lie between 0 and the seven names here, as the loop does not check
    // it. Each item's amount is its position plus one: items(2) gives 1 Wood and 2 Stone.
    static const char* names[] = {"Wood", "Stone", "Bone", "Clay", "Charcoal", "Amber", "Banana"};
    std::string out = "<valuable>";
    for (int i = 0; i < count; ++i) {
        out += std::string("<add_item name=\"") + names[i] + "\" amount=\"" + std::to_string(i + 1) + "\"/>";
    }
    return out + "</valuable>";
}

// The shipped content with a data/offer of the test's own; the window is the shipped prefab on a
// canvas of its own, the scheduler a component beside it.
class PanelOfferBuyTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        // The folder that contentDir() returns is filled before the base class sets up. The
        // shipped offer.xml is left out so that a test can write its own in its place.
        content_.linkContentWithout("data", "offer.xml");
        HeadlessTest::SetUp();
        MyNetworkTime::useForTests(kNow);
        // Labels are compared with English words such as "Watch", so the language must not depend
        // on a default.
        Localization::instance().SetLanguage("EN", false);
    }
    std::optional<fs::path> contentDir() const override { return content_.path(); }

    // Writes the offers, then makes the window and the scheduler and starts the scheduler.
    void start(const std::string& offers) {
        // The document has to be in place before the scheduler starts. The offers given are placed
        // among the dated ones, while auto-offers and subscriptions stay empty.
        content_.write("data/offer.xml",
                       "<offer_collections version=\"1\"><auto_offers/><common_date_offer>\n" + offers +
                           "</common_date_offer><subscriptions/></offer_collections>");
        eng::GameObject* canvas = eng::GameObject::Create("OfferCanvas");
        canvas->AddComponent<eng::Canvas>();
        auto prefab = eng::Resources::Load<eng::Template>("prefabs/ui/OfferWindow");
        ASSERT_TRUE(prefab);
        eng::GameObject* made = eng::Instantiate(*prefab, canvas->transform());
        ASSERT_TRUE(made);
        window = made->GetComponent<PanelOfferBuy>();
        ASSERT_TRUE(window);
        prompt = eng::GameObject::Create("GoToShop")->AddComponent<GoToShop>();
        // The prompt starts closed, so finding it active later proves that a purchase opened it.
        prompt->gameObject()->SetActive(false);
        window->GoToPanel = prompt;
        checker = eng::GameObject::Create("Checker")->AddComponent<OfferChecker>();
        // Window, prompt and scheduler are tied together before Init and the first frame, so the
        // first check of the offers already has its window.
        checker->OfferPanel = window;
        checker->Init();
        frames(1);
    }

    // Opens the window on `name` and lets the grow end.
    void open(const std::string& name) {
        window->Show(name);
        // Long enough for the opening to end. A test that needs the window while it is still
        // growing calls Show itself and steps less.
        step(1.2f);
    }

    const std::string& selected() const {
        // The function returns a reference, so the empty name must outlive the call. An empty
        // result means that nothing is selected.
        static const std::string none;
        return checker->SelectedOffer.value() ? checker->SelectedOffer.value()->Name : none;
    }
    // The object of a part of the window, by its path below the window.
    eng::GameObject* at(const std::string& path) const {
        eng::Transform* found = window->gameObject()->transform()->Find(path);
        // A path that does not exist fails the test here and gives null, so callers only have to
        // avoid using the pointer.
        EXPECT_TRUE(found) << path;
        return found ? found->gameObject() : nullptr;
    }
    bool shown(const std::string& path) const {
        eng::GameObject* o = at(path);
        // The state in the hierarchy is asked for, so a part under a hidden layout counts as
        // hidden even if it is active itself. A mistyped path also gives false, but at() has
        // already recorded a failure, so an expectation of "not shown" cannot pass by mistake.
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        eng::GameObject* o = at(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        // The marker keeps a missing text component apart from a label that is really empty, which
        // one of the tests expects.
        return t ? t->text() : "<no text>";
    }

    int logged(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log.lines()) {
            // Counts matching lines, not occurrences: a line that contains the fragment twice
            // still adds one.
            n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    test::TempDir content_;
    // These pointers do not own their objects. They are set by start() and remain null in a test
    // that loads a scene instead.
    PanelOfferBuy* window = nullptr;
    OfferChecker* checker = nullptr;
    GoToShop* prompt = nullptr;
};

TEST(PanelOfferBuyTimerFormat, HoursRunPastADayAndEveryPartHasTwoDigits) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Hours are not split into days: 2 days and 3 hours are 48 + 3 = 51 hours, and 365 days and 5
    // hours are 8760 + 5 = 8765. A span that is already over, here -30 seconds, reads as zero and
    // shows no minus sign.
    for (const Case& c :
         {Case{2 * 86400 + 3 * 3600, "51:00:00"}, Case{365 * 86400 + 5 * 3600, "8765:00:00"},
          Case{9, "00:00:09"}, Case{10 * 60 + 10, "00:10:10"}, Case{0, "00:00:00"}, Case{-30, "00:00:00"}}) {
        // A TimeSpan counts in ticks of 100 nanoseconds, so one second is 10,000,000 of them.
        EXPECT_EQ(PanelOfferBuy::TimerFormat(plat::TimeSpan{c.seconds * 10'000'000}), c.text) << c.seconds;
    }
}

TEST_F(PanelOfferBuyTest, OpeningWithANameNotPresentedSelectsTheFirst) {
    start(timed("first", "GOLD", 10, "Common", "Base", items(1)) +
          timed("second", "GOLD", 20, "Common", "Base", items(2)));
    ASSERT_EQ(checker->PresentedOffers.count(), 2);
    for (const std::string name : {"", "nowhere"}) {
        // Selecting the second offer first moves the index away from 0. Otherwise the checks below
        // would pass even if opening with an unknown name left the selection alone.
        open("second");
        ASSERT_EQ(selected(), "second");
        window->Hide();
        // Closing takes time as well. The window is inactive and the pause released only after
        // this step.
        step(0.5f);
        open(name);
        EXPECT_EQ(checker->OfferIndex.value(), 0) << name;
        EXPECT_EQ(selected(), "first") << name;
        EXPECT_TRUE(MApplication::pause());
        window->Hide();
        step(0.5f);
        EXPECT_FALSE(MApplication::pause()) << "closed with no menu behind it";
        EXPECT_FALSE(window->gameObject()->activeSelf());
    }
}

TEST_F(PanelOfferBuyTest, NothingPresentedShowsTheEmptyState) {
    start("");
    open("");
    EXPECT_TRUE(shown("Body/Empty"));
    // One layout of each kind used in these tests is checked, since the empty state replaces the
    // layout and does not lie on top of it.
    for (const char* layout : {"Body/Layout0", "Body/Layout7", "Body/Layout10"}) {
        EXPECT_FALSE(shown(layout)) << layout;
    }
    // With nothing selected, buying, claiming and moving on must all do nothing, even when called
    // directly and not through a visible button.
    window->BtnBuy();
    window->BtnClaimCard();
    window->BtnNextClick();
    EXPECT_TRUE(PendingRewards::instance().Rewards.empty());
}

TEST_F(PanelOfferBuyTest, AGoldOfferIsBoughtWithExactlyItsPriceAndOneShortOpensThePrompt) {
    start(timed("row", "GOLD", 100, "Common", "Base", items(4)));
    open("");
    ASSERT_EQ(selected(), "row");
    EXPECT_EQ(text("Body/Layout0/Price/BtnBuy/Cost"), "100");
    EXPECT_EQ(text("Body/Layout0/Price/OldPrice/OldCost"), "200");
    // Four goods fill boxes 0 to 3; the last two stay hidden.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shown("Body/Goods/GoodBox" + std::to_string(i)), i < 4) << i;
    }

    // One short of the price: the balance stays at 99, nothing is paid out or recorded as bought,
    // and the prompt opens for the currency that was lacking.
    Balance::golds(99);
    window->BtnBuy();
    EXPECT_EQ(Balance::golds(), 99);
    EXPECT_TRUE(PendingRewards::instance().Rewards.empty());
    EXPECT_TRUE(prompt->gameObject()->activeSelf());
    // The currency is dereferenced on the next line, so it must be known to be set.
    ASSERT_TRUE(prompt->_currentCurr);
    EXPECT_EQ(*prompt->_currentCurr, Currency::GOLD);
    EXPECT_FALSE(checker->IsBought("row"));

    // Exactly the price is enough and leaves 0, so the comparison with the balance must include
    // equality.
    Balance::golds(100);
    window->BtnBuy();
    EXPECT_EQ(Balance::golds(), 0);
    ASSERT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    EXPECT_TRUE(checker->IsBought("row"));
}

TEST_F(PanelOfferBuyTest, AFreeOfferShowsTheClaimButtonWhichBuysWithoutAPrice) {
    start(timed("free", "GOLD", 0, "Common", "Base", items(1)));
    open("");
    EXPECT_FALSE(shown("Body/Layout0/Price/BtnBuy"));
    ASSERT_TRUE(shown("Body/Layout0/Price/BtnClaim"));
    EXPECT_FALSE(shown("Body/Layout0/Price/OldPrice"));
    // A balance above zero makes a wrong charge visible. With 0 golds, a purchase that took
    // something could not be told from a free one.
    Balance::golds(5);
    // The click goes through the button's own event, so the connection from the prefab's button to
    // the purchase is tested along with the purchase.
    at("Body/Layout0/Price/BtnClaim")->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(Balance::golds(), 5);
    EXPECT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    EXPECT_TRUE(checker->IsBought("free"));
}

TEST_F(PanelOfferBuyTest, DesignFaultsStopTheFillWithOneLogLine) {
    // The window has six good boxes, so seven items are one too many. The second offer names a
    // layout that does not exist, and the third is sound.
    start(timed("seven", "GOLD", 10, "Common", "Base", items(7), "86400") +
          timed("nolayout", "GOLD", 10, "Nowhere", "Base", items(1), "90000") +
          timed("good", "GOLD", 10, "Common", "Base", items(2), "100000"));
    ASSERT_EQ(checker->PresentedOffers.count(), 3);
    open("good");
    ASSERT_EQ(selected(), "good");
    // The sound offer is opened first and the log cleared after it, so the lines counted below
    // come from filling the faulty offer alone.
    log.clear();
    window->UpdateSelectedOffer("seven");
    ASSERT_EQ(selected(), "seven");
    // Exactly one line: the fill gives up at the fault and does not log again for further goods or
    // frames.
    EXPECT_EQ(logged("Too many goods"), 1);
    EXPECT_TRUE(shown("Body/Layout0")) << "the layout stays";
    log.clear();
    window->UpdateSelectedOffer("nolayout");
    EXPECT_EQ(logged("Nowhere"), 1);
}

TEST_F(PanelOfferBuyTest, ARealOfferWithoutAStorePriceShowsItsNameAndTheClickOnlyStartsThePurchase) {
    // An ordinary offer, so that the scheduler starts with something it can present by itself.
    start(timed("gold", "GOLD", 10, "Common", "Base", items(1)));
    // The store knows no product in tests: the offer runs as if it had fired.
    auto real = std::make_shared<TimedOffer>();
    real->Name = "offer_gold_chest_test";
    real->Currency = Currency::REAL;
    real->InterfaceParams = std::make_shared<InterfaceParams>();
    real->InterfaceParams->InterfaceVariant = "Common";
    real->InterfaceParams->AwardsUi = AwardInterfaceType::Retro_Rays;
    real->ValuableRewards = std::make_shared<RewardCollection>();
    // A reward is given so that the offer has something to show, and so that the empty pending
    // rewards at the end mean it was held back.
    real->ValuableRewards->Money.push_back(std::make_shared<ShopTemplateActionsMoney>());
    real->ValuableRewards->Money.back()->name = "GOLD";
    real->TimeParams = std::make_shared<OfferTimeParams>();
    // The offer started at the test's present and runs for a day, so the scheduler takes it as
    // running.
    real->TimeParams->ActualStartTime = kNow;
    real->TimeParams->Duration = 86400;
    // The offer is put among the running ones directly, and CheckOffers then brings it into the
    // presented list that the window selects from.
    checker->State.CurrentTimedOffers.push_back(real);
    checker->CheckOffers();
    open(real->Name);
    ASSERT_EQ(selected(), real->Name);
    // Without a price from the store, the offer's name stands in for the amount. The currency
    // picture and the old price are hidden, since neither means anything beside it.
    EXPECT_EQ(text("Body/Layout0/Price/BtnBuy/Cost"), real->Name);
    EXPECT_FALSE(shown("Body/Layout0/Price/BtnBuy/Currency"));
    EXPECT_FALSE(shown("Body/Layout0/Price/OldPrice"));
    EXPECT_TRUE(shown("Body/Goods/Rays"));
    window->BtnBuy();
    EXPECT_FALSE(checker->IsBought(real->Name)) << "only the store's grant records it";
    EXPECT_TRUE(PendingRewards::instance().Rewards.empty());
}

TEST_F(PanelOfferBuyTest, ACountdownPastAYearGivesWayToThePicture) {
    // The two durations lie on either side of the limit: 400 days shows the picture, while 365
    // days and 5 hours still shows the countdown.
    start(timed("long", "GOLD", 10, "Common", "Base", items(1), std::to_string(400 * 86400)) +
          timed("year", "GOLD", 10, "Common", "Base", items(1), std::to_string(365 * 86400 + 5 * 3600)));
    open("long");
    ASSERT_EQ(selected(), "long");
    EXPECT_FALSE(shown("Body/Layout0/Time/Label"));
    EXPECT_TRUE(shown("Body/Layout0/TimerPicture"));
    window->UpdateSelectedOffer("year");
    ASSERT_EQ(selected(), "year");
    EXPECT_TRUE(shown("Body/Layout0/Time/Label"));
    EXPECT_FALSE(shown("Body/Layout0/TimerPicture"));
    // Only the first digits are compared, because time runs on while the window opens: 8765:00:00
    // soon becomes 8764:59:59, and both begin with 876.
    EXPECT_EQ(text("Body/Layout0/Time/Label").substr(0, 3), "876");
}

TEST_F(PanelOfferBuyTest, AWatchButtonWaitsForItsPeriodThenReadsWatch) {
    // One view a period, none left, the period ending in three seconds.
    const std::string limits =
        "<period period=\"86400\" count=\"1\" current_count=\"0\" next_reset=\"2030-05-01T12:00:03Z\"/>";
    // Both offers carry the same limit and differ in the layout, so the second half shows how the
    // large layout presents the same state. Opening takes 1.2 of the three seconds, so the first
    // look still falls within the wait.
    start(timed("video", "ADS", 0, "Common", "Base", limits + items(1)) +
          timed("bigvideo", "ADS", 0, "Ad_Base", "ViewAdsBig", limits + items(1), "90000"));
    open("video");
    ASSERT_EQ(selected(), "video");
    ASSERT_TRUE(shown("Body/Layout0/BtnWatch"));
    eng::Button* watch = at("Body/Layout0/BtnWatch")->GetComponent<eng::Button>();
    EXPECT_FALSE(watch->interactable());
    EXPECT_NE(text("Body/Layout0/BtnWatch/Label"), "Watch");
    // Together with the opening this goes past the reset at 12:00:03, so the view is available
    // again without a new selection.
    step(3.0f);
    EXPECT_EQ(text("Body/Layout0/BtnWatch/Label"), "Watch");

    window->UpdateSelectedOffer("bigvideo");
    ASSERT_EQ(selected(), "bigvideo");
    // This layout uses a separate object to show that the video is ready, and its label is left
    // empty.
    EXPECT_EQ(text("Body/Layout7/BtnWatch/Label"), "");
    EXPECT_TRUE(shown("Body/Layout7/BtnWatch/Ready"));
}

TEST_F(PanelOfferBuyTest, ACardIntervalIsClaimedOnceThenLocked) {
    // Only intervals 0 and 1 of the seven pay something, in different currencies.
    const std::string card =
        "<card interval=\"86400\" quantity=\"7\"><add_money name=\"SAPPHIRE\" currency=\"SAPPHIRE\" "
        "amount=\"5\" int_number=\"0\"/>"
        "<add_money name=\"GOLD\" currency=\"GOLD\" amount=\"7\" int_number=\"1\"/></card>";
    // The duration is 0, yet the card is presented and can be bought. Its run is given by the
    // interval and the quantity.
    start(timed("card", "GOLD", 10, "Common_Div", "Base", card, "0"));
    open("");
    ASSERT_EQ(selected(), "card");
    ASSERT_TRUE(shown("Body/Layout10/Price/BtnBuy"));
    Balance::golds(10);
    window->BtnBuy();
    ASSERT_TRUE(checker->IsBought("card"));
    // The purchase itself leaves one pending reward, so the claim further down must bring the
    // count to two.
    ASSERT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    ASSERT_TRUE(shown("Body/Layout10/Price/BtnClaim"));
    eng::Button* claim = at("Body/Layout10/Price/BtnClaim")->GetComponent<eng::Button>();
    EXPECT_TRUE(claim->interactable());
    EXPECT_EQ(text("Body/Layout10/Interval"), "1");

    claim->onClick.Invoke();
    EXPECT_EQ(PendingRewards::instance().Rewards.size(), 2u);
    // A claimed interval keeps its button in view but locks it and swaps the caption, so the
    // player sees that there is more to come.
    EXPECT_TRUE(shown("Body/Layout10/Price/BtnClaim"));
    EXPECT_FALSE(claim->interactable());
    EXPECT_TRUE(shown("Body/Layout10/Price/BtnClaim/DisabledCaption"));
    EXPECT_FALSE(shown("Body/Layout10/Price/BtnClaim/Caption"));
    EXPECT_FALSE(shown("Body/Layout10/Price/BtnBuy")) << "a running card is not bought again";
    // Calling the method directly passes by the locked button, so this shows that the claim itself
    // refuses a second payment and does not rely on the button's state.
    window->BtnClaimCard();
    EXPECT_EQ(PendingRewards::instance().Rewards.size(), 2u) << "a second claim pays nothing";
}

TEST_F(PanelOfferBuyTest, ClosingUnderTheMenuKeepsThePause) {
    start(timed("row", "GOLD", 100, "Common", "Base", items(1)));
    // The scene and its menu are built by hand, because the window's closing looks at whether the
    // menu is open before it releases the pause.
    SceneOption::instance = eng::GameObject::Create("SceneOption")->AddComponent<SceneOption>();
    SceneOption::instance->panelOption = eng::GameObject::Create("PanelOption")->AddComponent<PanelOption>();
    // The option scene closes its menu once it is set up; the player opens it afterwards.
    frames(5);
    SceneOption::instance->panelOption->Show();
    ASSERT_TRUE(PanelOption::IsOpen());
    open("");
    window->Hide();
    step(0.5f);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(MApplication::pause()) << "the menu is still open";
    // The static pointer would outlive this test's objects and lead the next test to a menu that
    // no longer exists.
    SceneOption::instance = nullptr;
}

TEST_F(PanelOfferBuyTest, AVideoWatchedToTheEndPaysItsOfferOnceAndASkippedOneNothing) {
    // The result of a video is handed over to the main thread, which needs this component in the
    // scene and frames that run.
    eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
    auto ads = std::make_shared<plat::LocalAdService>();
    // The service is set before Init, so that Init works with the local one. Waiting until it is
    // idle lets its start finish before an offer asks for a video.
    MyAppodeal::SetService(ads);
    MyAppodeal::Instance().Init();
    ads->waitIdle();
    // Three of three views are left, so the watch button can be pressed at once.
    const std::string limits = "<period period=\"86400\" count=\"3\" current_count=\"3\"/>";
    start(timed("video", "ADS", 0, "Common", "Base",
                limits + "<simple><add_item name=\"Wood\" amount=\"20\"/></simple>"));
    // Each round waits for the service and then runs frames that deliver what it reported. The
    // second round covers work that was set off by the frames of the first.
    const auto answer = [&] {
        for (int i = 0; i < 2; ++i) {
            ads->waitIdle();
            step(0.15f);
        }
    };
    open("video");
    ASSERT_EQ(selected(), "video");
    ASSERT_TRUE(at("Body/Layout0/BtnWatch")->GetComponent<eng::Button>()->interactable());

    // The outcome is chosen before the purchase starts the video. Skipping must neither pay nor
    // mark the offer as bought, which also leaves it open for the next attempt.
    ads->setOutcome(plat::AdType::RewardedVideo, plat::AdOutcome::Skipped);
    window->BtnBuy();
    answer();
    EXPECT_TRUE(PendingRewards::instance().Rewards.empty());
    EXPECT_FALSE(checker->IsBought("video"));

    // The answer comes after the window has gone: the video is paid all the same.
    ads->setOutcome(plat::AdType::RewardedVideo, plat::AdOutcome::Finished);
    window->BtnBuy();
    // The window is destroyed between the request and its answer, so the payment cannot depend on
    // the window. The fixture's window pointer must not be used after this line.
    eng::Destroy(window->gameObject());
    answer();
    EXPECT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    EXPECT_TRUE(checker->IsBought("video"));
}

// The shipped offer scene holds the window where the menu's Offers tab finds it, closed.
TEST_F(PanelOfferBuyTest, TheOfferSceneHoldsTheWindowClosed) {
    // The scene brings its own window, so start() is not called and the document needs no offers.
    content_.write("data/offer.xml", "<offer_collections version=\"1\"/>");
    ASSERT_TRUE(loadScene("UI_Offer"));
    frames(2);
    ASSERT_TRUE(SceneOffer::Instance);
    PanelOfferBuy* shipped = SceneOffer::Instance->PanelOffer.get();
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(shipped->gameObject()->activeSelf());
    // The search includes inactive objects, because the prompt may be closed in the scene. The
    // window must be linked to that very object.
    EXPECT_EQ(shipped->GoToPanel.get(), eng::FindObjectOfType<GoToShop>(true));
    EXPECT_TRUE(shipped->RewardPanel);
}

}  // namespace

// Opened on the first offer, previous is off and a press on it keeps the selection where it is, so the
// next press moves on; on the last, next holds. A card not yet bought shows what its purchase pays.
TEST_F(PanelOfferBuyTest, TheListsEndsHoldAndACardBeforeItsPurchaseShowsItsFirstPay) {
    // Intervals 0 and 6 both pay SAPPHIRE but in different amounts, 50 and 20, so the number shown
    // tells which of the two was picked.
    const std::string card =
        "<card interval=\"86400\" quantity=\"7\"><add_money name=\"SAPPHIRE\" currency=\"SAPPHIRE\" "
        "amount=\"50\" int_number=\"0\"/>"
        "<add_money name=\"GOLD\" currency=\"GOLD\" amount=\"7\" int_number=\"1\"/>"
        "<add_money name=\"SAPPHIRE\" currency=\"SAPPHIRE\" amount=\"20\" int_number=\"6\"/></card>";
    start(R"(<timed name="first" currency="GOLD" cost="10" sort="1"><interface ui="Common" icon="GOLD"
               text="#OfferGoldChest" awards_ui="Base"/>)" +
          items(1) + R"(<times duration="86400"/></timed>)" +
          timed("card", "GOLD", 10, "Common_Div", "Base", card, "0"));
    // The card's window opened long ago: counted from there, its interval is far past the last.
    checker->State.CachedTimedOffers.back()->TimeParams->StartTime = kNow.addSeconds(-30 * 86400);
    open("");
    ASSERT_EQ(checker->PresentedOffers.count(), 2);
    ASSERT_EQ(selected(), "first");
    auto movable = [&](const char* path) {
        return at(path)->GetComponent<eng::Selectable>()->interactable();
    };
    EXPECT_FALSE(movable("Body/BtnPrev"));
    EXPECT_TRUE(movable("Body/BtnNext"));
    // The method is called although the button is off, so the bound is tested in the method
    // itself. The index must stay 0 and not become -1.
    window->BtnPrevClick();
    EXPECT_EQ(checker->OfferIndex.value(), 0);
    EXPECT_EQ(selected(), "first");
    window->BtnNextClick();
    EXPECT_EQ(selected(), "card");
    EXPECT_FALSE(movable("Body/BtnNext"));
    // With two offers the last index is 1, and another step must neither pass it nor wrap round to
    // 0.
    window->BtnNextClick();
    EXPECT_EQ(checker->OfferIndex.value(), 1);
    window->BtnPrevClick();
    EXPECT_EQ(selected(), "first");

    window->BtnNextClick();
    ASSERT_EQ(selected(), "card");
    // Gives the card's boxes time to be filled after the selection has changed.
    frames(2);
    EXPECT_TRUE(shown("Body/Layout10/CardGoods/CardBox0"));
    EXPECT_EQ(text("Body/Layout10/CardGoods/CardBox0/AmountBox/Amount"), "x50") << "the purchase's pay";
}

TEST_F(PanelOfferBuyTest, AnOfferArrivingAheadOfTheSelectionMovesItsIndexAndTheMoveButtons) {
    // "deal" runs at once; "newcomer" sorts ahead of it and comes ten minutes after the first launch.
    start(R"(<timed name="deal" currency="GOLD" cost="10" sort="2"><interface ui="Common" icon="GOLD"
               text="#OfferGoldChest" awards_ui="Base"/>)" +
          items(1) + R"(<times duration="86400"/></timed>
             <timed name="newcomer" currency="GOLD" cost="20" sort="1"><interface ui="Common" icon="GOLD"
               text="#OfferGoldChest" awards_ui="Base"/>)" +
          items(2) + R"(<times duration="86400" after_start="600"/></timed>)");
    open("deal");
    // The newcomer is still waiting for its ten minutes, so the only offer is both first and last,
    // and both move buttons are off.
    ASSERT_EQ(checker->PresentedOffers.count(), 1);
    auto movable = [&](const char* path) {
        return at(path)->GetComponent<eng::Selectable>()->interactable();
    };
    EXPECT_FALSE(movable("Body/BtnPrev"));
    EXPECT_FALSE(movable("Body/BtnNext"));

    // One second past the 600 of after_start. The check is then called directly, so the test does
    // not have to wait for the scheduler's own turn.
    MyNetworkTime::useForTests(kNow.addSeconds(601));
    checker->CheckOffers();
    ASSERT_EQ(checker->PresentedOffers.count(), 2);
    EXPECT_EQ(selected(), "deal") << "the window stays on what the player looks at";
    // The newcomer takes index 0 and pushes the selected offer from 0 to 1. Keeping the old index
    // would have switched the window to the newcomer.
    EXPECT_EQ(checker->OfferIndex.value(), 1);
    EXPECT_TRUE(movable("Body/BtnPrev"));
    EXPECT_FALSE(movable("Body/BtnNext"));

    // Moving there and back shows that the buttons work from the new index and not from the one
    // stored when the window opened.
    window->BtnPrevClick();
    EXPECT_EQ(selected(), "newcomer");
    EXPECT_FALSE(movable("Body/BtnPrev"));
    EXPECT_TRUE(movable("Body/BtnNext"));
    window->BtnNextClick();
    EXPECT_EQ(selected(), "deal");
}

TEST_F(PanelOfferBuyTest, AMoveWhileTheWindowGrowsIsNotUndoneWhenItHasGrown) {
    start(timed("first", "GOLD", 10, "Common", "Base", items(1)) +
          timed("second", "GOLD", 20, "Common", "Base", items(2)));
    // The selection can change in two ways, by the arrow and by a tap in the list, and both have
    // to survive the end of the opening.
    for (const bool byList : {false, true}) {
        SCOPED_TRACE(byList ? "a tap in the list" : "next");
        window->Show("first");
        // The opening is still under way at this point, as open() allows it 1.2 seconds.
        step(0.5f);
        if (byList) {
            window->UpdateSelectedOffer("second");
        } else {
            window->BtnNextClick();
        }
        EXPECT_EQ(selected(), "second");
        // This carries the window past the end of its growth, 1.7 seconds in all. If the end
        // applied the name given to Show once more, the selection would jump back to "first".
        step(1.2f);
        EXPECT_EQ(selected(), "second");
        EXPECT_EQ(checker->OfferIndex.value(), 1);
        window->Hide();
        // The window has to be fully closed before the second pass shows it again.
        step(0.5f);
    }
}
