/*
 * Exercises the shop at its edges: prices below zero, purchases already granted, bonuses that
 * leave fractions, videos that end after the selection has moved, swipes back, and a store that
 * cannot write its file. The grant tests start a new game, raise a purchase event and compare the
 * shared list of pending rewards before and after. The video test builds on that fixture and adds
 * a local ad service, which has to settle before its result can be read. The store test does
 * without a fixture and gathers the service's answers as text through a listener.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/PanelShopSlotTemplate.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/Sale.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopPageScroller.h"
#include "game/economy/ShopReceipts.h"
#include "game/economy/ShopTemplate.h"
#include "game/services/MyAppodeal.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalStoreService.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/ShopFixture.h"

namespace {

using Veldrin::Interface::Game::Shop::PanelShop;
using Veldrin::Interface::Game::Shop::PanelShopSlotTemplate;

class ShopReaderEdgeTest : public test::HeadlessTest {};

// A price below zero, however small, would pay the buyer or round down to a free purchase.
TEST_F(ShopReaderEdgeTest, AnyPriceBelowZeroSkipsItsEntry) {
    std::vector<std::string> errors;
    auto shop = ShopCollection::LoadFromText(
        R"(<shop_templates>
  <shop_template name="cheap" type="ITEM" cost="-0.5"><add_item name="Stone"/></shop_template>
  <shop_template name="free" type="ITEM" cost="0"><add_item name="Stone"/></shop_template>
</shop_templates>)",
        "data/shopEdge", errors);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->GetTemplate("cheap"), nullptr);
    EXPECT_NE(shop->GetTemplate("free"), nullptr) << "a price of nothing is a free entry, not a fault";
    // Exactly one error shows that the entry priced at 0 raised none of its own, and it guards the
    // index below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("price -0.5"), std::string::npos) << errors[0];
}

// A new game, the menu scene's shop grant listening.
class ShopGrantEdgeTest : public test::NewGameTest {
protected:
    // A fatal assertion leaves only the function it happened in, so a failed startNewGame would
    // otherwise run on into the panel lookup. The derived fixture repeats the check after calling
    // this one for the same reason.
    void SetUp() override {
        test::NewGameTest::SetUp();
        Localization::instance().SetLanguage("EN", false);
        startNewGame();
        if (HasFatalFailure()) {
            return;
        }
        shop = PanelShop::Current();
        ASSERT_NE(shop, nullptr);
    }
    // Hands out the live list, so a test has to copy the size before a purchase and compare
    // afterwards.
    static std::vector<PendingReward>& rewards() { return PendingRewards::instance().Rewards; }
    // The event carries the answer back: the result is its granted flag as it stands after Raise.
    // Passing grantedBefore sets that flag beforehand, as a listener called earlier would have
    // done.
    static bool grant(const std::string& product, const std::string& receipt, bool grantedBefore = false) {
        EventBuyItem buy(product);
        buy.receipt = receipt;
        buy.granted = grantedBefore;
        Events::instance().Raise(buy);
        return buy.granted;
    }
    PanelShopSlotTemplate* card() { return test::shopCard(*shop); }

    PanelShop* shop = nullptr;
};

// Another listener granted the purchase already: it is not paid a second time.
TEST_F(ShopGrantEdgeTest, APurchaseGrantedByAnotherListenerIsNotPaidAgain) {
    const std::size_t before = rewards().size();
    // The flag goes in as true, so getting true back proves little; the unchanged reward count and
    // the missing receipt are the proof. The second call has an empty receipt, so the refusal
    // cannot rest on a receipt being known.
    EXPECT_TRUE(grant("gold_pack_1", "receipt-elsewhere", true));
    EXPECT_TRUE(grant("gold_pack_1", "", true));
    EXPECT_EQ(rewards().size(), before);
    EXPECT_FALSE(ShopReceipts::Load()->Has("receipt-elsewhere"));
}

// A bonus that does not come to whole coins pays what the card promises: the pack and the extra,
// both rounded down.
TEST_F(ShopGrantEdgeTest, AFractionalBonusPaysWhatTheCardShows) {
    struct Case {
        const char* pack;
        ShopCategory category;
        int paid;
        const char* shown;
    };
    // 500 gold and 50 sapphires at 9/8: 562.5 and 56.25.
    const Case cases[] = {{"gold_pack_1", ShopCategory::GOLD, 562, "+62"},
                          {"sapphire_pack_1", ShopCategory::SAPPHIRE, 56, "+6"}};
    PanelShopSlotTemplate* slot = card();
    ASSERT_NE(slot, nullptr);
    int receipt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        // The sale has to run before the card takes its entry and before the purchase, since both
        // the text shown and the amount paid are checked against it.
        test::bonusSale(c.category, 1.125f);
        slot->SetTemplate(ParseObjects::instance().shop()->GetTemplate(c.pack));
        ASSERT_TRUE(slot->BonusText);
        EXPECT_EQ(slot->BonusText->text(), c.shown);
        const std::size_t before = rewards().size();
        // Each round has a receipt of its own, receipt-1 and then receipt-2, so the second
        // purchase cannot pass for a repeat of the first.
        EXPECT_TRUE(grant(c.pack, "receipt-" + std::to_string(++receipt)));
        ASSERT_EQ(rewards().size(), before + 1);
        EXPECT_EQ(rewards().back().moneys.at(0)->amount, c.paid);
    }
}

// The shop open on a fresh ad service whose videos play to their end.
class ShopVideoEdgeTest : public ShopGrantEdgeTest {
protected:
    // The clock is pinned first, and the service is handed over before Init so that the start-up
    // runs on this one. It then gets time to settle before the shop opens.
    void SetUp() override {
        ShopGrantEdgeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        MyNetworkTime::useForTests(plat::DateTime(2026, 12, 18, 10, 0, 0, 0, plat::DateTimeKind::Utc));
        ads = std::make_shared<plat::LocalAdService>();
        MyAppodeal::SetService(ads);
        MyAppodeal::Instance().Init();
        settleAds();
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Shop);
        frames(1);
    }
    // Waiting lets the service finish its work, and the step lets the game take up the outcome.
    // The second round covers work that the first step set going; together they advance the game
    // by 0.3.
    void settleAds() {
        for (int n = 0; n < 2; ++n) {
            ads->waitIdle();
            step(0.15f);
        }
    }
    std::shared_ptr<plat::LocalAdService> ads;
};

// The video a card played pays that card's pack, whatever card is selected when the video ends.
TEST_F(ShopVideoEdgeTest, AVideoCardPaysItsOwnPackWhenAnotherIsSelectedMeanwhile) {
    PanelShopSlotTemplate* slot = card();
    ASSERT_NE(slot, nullptr);
    slot->SetTemplate(ParseObjects::instance().shop()->GetTemplate("gold_video"));  // 50 gold
    const std::size_t before = rewards().size();
    slot->ClickItem();
    // The selection moves before the end of the video is handled. A reward read from
    // SelectedShopTemplate at that point would be the one of gold_exchange and not the 50 gold.
    shop->SelectedShopTemplate = ParseObjects::instance().shop()->GetTemplate("gold_exchange");
    settleAds();
    ASSERT_EQ(rewards().size(), before + 1);
    EXPECT_EQ(rewards().back().moneys.at(0)->amount, 50);
    EXPECT_EQ(rewards().back().currency, Currency::ADS);
}

class ShopPagerEdgeTest : public test::HeadlessTest {};

// A page brought back by a swipe to the right slides its cards in from the other side, each card still
// showing the entry of its own place.
TEST_F(ShopPagerEdgeTest, APageSwipedBackShowsItsEntriesInOrder) {
    eng::GameObject* root = eng::Instantiate("prefabs/ui/ShopPager");
    ASSERT_NE(root, nullptr);
    auto* pager = root->GetComponent<Veldrin::Interface::Game::Shop::ShopPageScroller>();
    ASSERT_NE(pager, nullptr);
    auto list = std::make_shared<Veldrin::Interface::Game::Shop::ShopPageScroller::Entries>();
    for (int i = 0; i < 7; ++i) {
        auto entry = std::make_shared<ShopTemplate>();
        entry->name = "pack_" + std::to_string(i);
        list->push_back(entry);
    }
    // Seven entries on three slots: page 0 holds pack_0 to pack_2, page 1 pack_3 to pack_5 and
    // page 2 pack_6 alone.
    pager->SetItems(list, ShopItemType::GOLD);
    pager->ShowPage(0);
    pager->NextPage();
    // Lets the slides of page 1 finish, so the drag starts with its cards at rest.
    step(1.0f);
    eng::PointerEventData drag;
    drag.position = {500, 300};
    pager->OnBeginDrag(drag);
    // 30 px to the right of where the drag began, enough to count as a swipe back to page 0.
    drag.position = {530, 300};
    pager->OnDrag(drag);
    ASSERT_EQ(pager->currentPage(), 0);
    step(1.0f);
    const auto& slots = pager->slots();
    ASSERT_EQ(slots.size(), 3u);
    // An order mirrored along with the direction of the slide would put pack_2 in slot 0.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ASSERT_TRUE(slots[i]->template_) << i;
        EXPECT_EQ(slots[i]->template_->name, "pack_" + std::to_string(i));
    }
}

// The store's answers, as they come from its worker.
struct StoreAnswers : plat::StoreListener {
    void onStoreInitialized(const std::vector<plat::StoreProductDefinition>&) override { note("ready"); }
    void onStoreInitializeFailed(plat::StoreInitFailure) override { note("no store"); }
    void onStorePurchase(const plat::StoreTransaction& t) override { note("paid " + t.productId); }
    void onStorePurchaseFailed(const std::string& id, plat::StorePurchaseFailure) override {
        note("failed " + id);
    }
    void onStorePurchaseDeferred(const std::string& id) override { note("deferred " + id); }
    // Answers arrive on the store's worker while the test runs on its own thread, so heard is
    // touched only under the lock.
    void note(std::string what) {
        std::lock_guard guard(lock);
        heard.push_back(std::move(what));
    }
    // Empties the list as it hands it over, so each check sees just the answers since the one
    // before. Call it after waitIdle, or answers still on their way are missed.
    std::vector<std::string> take() {
        std::lock_guard guard(lock);
        return std::exchange(heard, {});
    }
    std::mutex lock;
    std::vector<std::string> heard;
};

// A purchase the store cannot write down is refused, and is not delivered later as if it had been paid.
TEST(ShopStoreEdgeTest, APurchaseTheStoreCouldNotKeepIsNeverDeliveredLater) {
    // The folder and the listener are declared ahead of both services and outside the inner block,
    // so they outlive them.
    test::TempDir folder;
    const std::filesystem::path blocker = folder.path() / "blocked";
    // A plain file takes the name of the folder, so nothing can be created beneath it. The
    // temporary stream closes at the end of the statement, which puts the file in place before the
    // service starts.
    std::ofstream(blocker) << "a file where the store's folder should be";
    const std::filesystem::path file = blocker / plat::LocalStoreService::kFileName;
    const std::vector<plat::StoreProductDefinition> products{
        {"gold_1", plat::StoreProductType::Consumable, {}, 149, "RUB"}};
    eng::Log::Capture log;
    StoreAnswers answers;
    {
        auto service = std::make_shared<plat::LocalStoreService>(file);
        service->initialize(products, &answers);
        service->purchase("gold_1");
        service->waitIdle();
        // The store still reports ready with its folder blocked; it is the purchase that fails.
        EXPECT_EQ(answers.take(), (std::vector<std::string>{"ready", "failed gold_1"}));
        EXPECT_TRUE(service->unconfirmed().empty());

        // The folder comes back: the next purchase keeps only itself.
        std::filesystem::remove(blocker);
        service->purchase("gold_1");
        service->waitIdle();
        EXPECT_EQ(answers.take(), std::vector<std::string>{"paid gold_1"});
        // One and not two: the refused purchase left nothing behind. The paid one is not confirmed
        // here, so it stays open for the next service.
        EXPECT_EQ(service->unconfirmed().size(), 1u);
        // Detached before the service goes, so no late answer mixes with those of the next one.
        service->setListener(nullptr);
    }
    // A second service on the same file plays the part of a restart. It delivers the unconfirmed
    // purchase once more after it is ready; a second "paid" would be the refused one coming back.
    auto later = std::make_shared<plat::LocalStoreService>(file);
    later->initialize(products, &answers);
    later->waitIdle();
    EXPECT_EQ(answers.take(), (std::vector<std::string>{"ready", "paid gold_1"}));
    later->setListener(nullptr);
}

}  // namespace
