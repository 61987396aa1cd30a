/*
 * Drives the shop of the in-game menu in a new game: its tabs and cards, free videos with their
 * cool-downs, purchases for gold and sapphires, store packs and pet previews. The tests press the
 * window's buttons, call its methods or raise the purchase event, then look at the wallet, the
 * reward queue, the purchase rows and the saved receipts. What is bought goes into that queue as a
 * reward to be claimed, so the tests look for the goods there and not in the bag. Network time
 * decides whether a video is on offer, so the fixture pins it, and a video's result is read only
 * after settleAds has let the ad service answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/animals/PetUIModel.h"
#include "game/core/Balance.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/PanelShopItem.h"
#include "game/economy/PanelShopSlotTemplate.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/Sale.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopPageScroller.h"
#include "game/economy/ShopReceipts.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SavePurchases.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/services/MyAppodeal.h"
#include "game/services/MyIAP.h"
#include "platform/services/LocalAdService.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/ShopFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Veldrin::Interface::Game::Shop::PanelShop;
using Veldrin::Interface::Game::Shop::PanelShopGold;
using Veldrin::Interface::Game::Shop::PanelShopItem;
using Veldrin::Interface::Game::Shop::PanelShopSlotTemplate;

// The shop's place in the menu scene; shown and the click helpers get paths built from it.
constexpr const char* kShop = "OptionMenu/PanelOption/Pages/PageShop";
// The fixed start for the cool-down sums: a purchase is placed before it or the clock is moved
// relative to it.
const plat::DateTime kTen(2026, 12, 18, 10, 0, 0, 0, plat::DateTimeKind::Utc);

// A new game with the in-game menu open on its Shop tab, the network clock at 10:00:00 and an ad service
// of the test's own.
class ShopWindowTest : public test::NewGameTest {
protected:
    void SetUp() override {
        test::NewGameTest::SetUp();
        Localization::instance().SetLanguage("EN", false);
        startNewGame();
        // A fatal assertion inside startNewGame ends just that function, so SetUp has to look for
        // it and stop here itself.
        if (HasFatalFailure()) {
            return;
        }
        MyNetworkTime::useForTests(kTen);
        // A running sale would raise the amounts that the tests expect, such as the gold video's
        // 50; a test that wants a bonus sets one with bonusSale.
        test::noSale();
        ads = std::make_shared<plat::LocalAdService>();
        // The test's own service has to be in place before Init, and settleAds then lets the work
        // that Init started finish.
        MyAppodeal::SetService(ads);
        MyAppodeal::Instance().Init();
        settleAds();
        shop = PanelShop::Current();
        ASSERT_NE(shop, nullptr) << "the menu scene holds the shop";
    }

    // The frame lets the page come up before it is checked. The assertion ends only this helper,
    // not the test that called it.
    void openShop() {
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Shop);
        frames(1);
        ASSERT_TRUE(shop->gameObject()->activeInHierarchy());
    }
    // Waiting finishes the service's work and the step lets the game take up the answer. That may
    // start new work in the service, so the pair runs twice.
    void settleAds() {
        ads->waitIdle();
        step(0.15f);
        ads->waitIdle();
        step(0.15f);
    }
    // False means hidden or not found: a wrong path looks the same as a hidden object. An empty
    // path asks about the shop page itself.
    static bool shown(const std::string& path) {
        const eng::GameObject* object = eng::GameObject::Find(std::string(kShop) + "/" + path);
        return object && object->activeInHierarchy();
    }
    // A missing name is reported but does not stop the test, so a null entry can reach the caller.
    static std::shared_ptr<ShopTemplate> entry(const std::string& name) {
        std::shared_ptr<ShopTemplate> found = ParseObjects::instance().shop()->GetTemplate(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Writes a purchase row with a time of the test's choosing, which puts an entry at any point
    // of its cool-down without playing a video.
    static void taken(const std::string& name, const plat::DateTime& when) {
        ParseObjects::instance().PurchasesSave()->AddPurchase(name, when);
    }
    PanelShopSlotTemplate* card() { return test::shopCard(*shop); }
    static std::string text(const eng::Ref<eng::Text>& widget) { return widget ? widget->text() : "<none>"; }
    // The rewards waiting for their claim, oldest first.
    static std::vector<PendingReward>& rewards() { return PendingRewards::instance().Rewards; }
    // A reward without an origin also gives false, since a dynamic_cast of a null pointer yields
    // null.
    static bool fromTheShop(const PendingReward& reward) {
        return dynamic_cast<const Veldrin::Incendent::ActionEntityWhereFromShop*>(reward.from.get()) !=
               nullptr;
    }

    PanelShop* shop = nullptr;
    // Shared with MyAppodeal, so an outcome set here decides how the game's next video ends.
    std::shared_ptr<plat::LocalAdService> ads;
};

TEST_F(ShopWindowTest, TheTabTogglesShowTheirTabAndTheItemTabStartsAtResources) {
    openShop();
    struct Case {
        int toggle;
        ShopItemType tab;
        bool cards;
    };
    // The first number indexes toggles below. The item tab comes twice, entered from a different
    // card tab each time, to show that it opens at Resources on a return as well.
    const Case cases[] = {
        {2, ShopItemType::SAPPHIRE, true}, {0, ShopItemType::ITEM, false}, {1, ShopItemType::GOLD, true},
        {3, ShopItemType::SPECIAL, true},  {0, ShopItemType::ITEM, false},
    };
    const char* toggles[] = {"Tabs/TabItem", "Tabs/TabGold", "Tabs/TabSapphire", "Tabs/TabSpecial"};
    for (const Case& c : cases) {
        SCOPED_TRACE(toggles[c.toggle]);
        ASSERT_TRUE(test::clickToggle(std::string(kShop) + "/" + toggles[c.toggle]));
        frames(1);
        EXPECT_EQ(shop->selectType, c.tab);
        EXPECT_EQ(shown("Cards"), c.cards);
        EXPECT_EQ(shown("Items"), !c.cards);
        if (c.cards) {
            // Gold, sapphire and special share one card page, which has to follow the window's tab
            // and list entries of that type alone.
            EXPECT_EQ(shop->shopGold->selectType, c.tab);
            ASSERT_NE(shop->shopGold->selectItems, nullptr);
            for (const auto& listed : *shop->shopGold->selectItems) {
                EXPECT_EQ(listed->type, c.tab) << listed->name;
            }
        } else {
            EXPECT_EQ(shop->shopItem->category(), ShopCategory::Resources);
        }
    }
    // A section index past the five sections changes nothing.
    shop->shopItem->SetSelectType(3);
    // The five sections are 0 to 4 and 3 is Clothes, so after a 5 the category must still be
    // Clothes.
    shop->shopItem->SetSelectType(5);
    EXPECT_EQ(shop->shopItem->category(), ShopCategory::Clothes);
    // Reopening the shop opens on the toggle that is on, with the catalogue read afresh.
    const std::shared_ptr<ShopCollection> before = ParseObjects::instance().shop();
    // The test still holds the old catalogue here, so a new one cannot get the same address and
    // comparing the two pointers is reliable.
    SceneOption::instance->panelOption->Hide();
    frames(1);
    openShop();
    EXPECT_NE(ParseObjects::instance().shop(), before) << "the catalogue is dropped at each close";
    // The last toggle clicked above was the item tab's.
    EXPECT_EQ(shop->selectType, ShopItemType::ITEM);
}

TEST_F(ShopWindowTest, TheBankMarksFollowTheFreeVideosAndTheHudSuggestsTheFirstMatchingOffer) {
    struct Case {
        const char* what;
        bool goldVideoCooling;
        bool sapphireVideoCooling;
        bool axeInBag;
        bool axeEntryCooling;
        bool pickaxeInBag;
        SpectialOfferType offer;
    };
    // Every row takes away what the row before was offered, which gives the order of preference:
    // the sapphire video, then the axe, the pickaxe, the gold video and at last nothing. An axe is
    // passed over when it is in the bag and also when its entry is cooling down.
    const Case cases[] = {
        {"every video free", false, false, false, false, false, SpectialOfferType::Sapphire},
        {"sapphire video taken, no axe", false, true, false, false, false, SpectialOfferType::Axe},
        {"axe entry cooling", false, true, false, true, false, SpectialOfferType::PickAxe},
        {"axe and pickaxe held", false, true, true, false, true, SpectialOfferType::Gold},
        {"nothing to suggest", true, true, true, false, true, SpectialOfferType::None},
    };
    openShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bag and the rows carry over from the case before, so both are emptied first.
        MyPlayer::instance().items.Items.clear();
        ParseObjects::instance().PurchasesSave()->Items.clear();
        const plat::DateTime halfAnHourAgo = kTen.addMinutes(-30);
        // 121 minutes lie past both cool-downs, 60 minutes for the gold video and 120 for the
        // sapphire one, while 30 minutes lie inside both.
        const plat::DateTime twoHoursAgo = kTen.addMinutes(-121);
        // The gold video gets a row in every case and the sapphire video only when cooling, so
        // "free" is tested both as a cool-down that has run out and as a video never taken.
        taken("gold_video", c.goldVideoCooling ? halfAnHourAgo : twoHoursAgo);
        if (c.sapphireVideoCooling) {
            taken("sapphire_video", halfAnHourAgo);
        }
        if (c.axeEntryCooling) {
            taken("shop_primal_axe", halfAnHourAgo);
        }
        if (c.axeInBag) {
            MyPlayer::instance().AddItemSilently("Primal_Axe", 1);
        }
        if (c.pickaxeInBag) {
            MyPlayer::instance().AddItemSilently("Primal_Pickaxe", 1);
        }
        // One free video is enough for the shop's own mark, while the marks on the two tabs below
        // follow their own video.
        EXPECT_EQ(shop->CheckShopIndicator(), !c.goldVideoCooling || !c.sapphireVideoCooling);
        shop->UpdateIndicators();
        EXPECT_EQ(shown("Tabs/TabGold/Mark"), !c.goldVideoCooling);
        EXPECT_EQ(shown("Tabs/TabSapphire/Mark"), !c.sapphireVideoCooling);
        EXPECT_EQ(shop->CheckSpecialOffer(), c.offer);
    }
}

TEST_F(ShopWindowTest, AnOfferOrAnItemOpensTheShopWhereItPointsAndAnItemNoEntrySellsOpensTheFirstSection) {
    struct Case {
        const char* what;
        std::function<void(PanelShop&)> open;
        bool opensMenu;  // else its callers open the menu first
        ShopItemType tab;
        std::optional<ShopCategory> section;
        bool logged;
    };
    const Case cases[] = {
        {"sapphire offer",
         [](PanelShop& s) { s.OpenSpecialOffer(SpectialOfferType::Sapphire); },
         false,
         ShopItemType::SAPPHIRE,
         {},
         false},
        {"special offer",
         [](PanelShop& s) { s.OpenSpecialOffer(SpectialOfferType::Special); },
         false,
         ShopItemType::SPECIAL,
         {},
         false},
        {"axe offer", [](PanelShop& s) { s.OpenSpecialOffer(SpectialOfferType::Axe); }, true,
         ShopItemType::ITEM, ShopCategory::Instruments, false},
        {"more gold", [](PanelShop& s) { s.AddGold(); }, false, ShopItemType::GOLD, {}, false},
        {"an item no entry sells", [](PanelShop& s) { s.SelectItem("Raw_Meat"); }, true, ShopItemType::ITEM,
         ShopCategory::Resources, true},
        {"no item", [](PanelShop& s) { s.SelectItem(nullptr); }, true, ShopItemType::ITEM,
         ShopCategory::Resources, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the menu so that a case which must open it by itself cannot pass on the menu left
        // open by the one before.
        SceneOption::instance->panelOption->Hide();
        frames(1);
        if (!c.opensMenu) {
            openShop();
        }
        shop->SetSelectType(ShopItemType::ITEM);
        // Leaves the item tab on its last section, so that a section nobody changed cannot pass
        // for Resources, the first one.
        shop->shopItem->SetSelectType(4);
        // The log keeps earlier lines, and the check at the end of the case must see only what
        // this opening wrote.
        log.clear();
        c.open(*shop);
        frames(1);
        EXPECT_TRUE(shown("")) << "the menu shows its Shop tab";
        EXPECT_EQ(shop->selectType, c.tab);
        EXPECT_EQ(shown("Cards"), c.tab != ShopItemType::ITEM);
        if (c.section) {
            EXPECT_EQ(shop->shopItem->category(), *c.section);
        }
        // Both an item that no entry sells and a null name end at the first section with a log
        // line; the offers and the gold tab log no such line.
        EXPECT_EQ(log.contains("no shop entry sells"), c.logged);
    }
}

TEST_F(ShopWindowTest, AnItemTabPurchaseTakesThePriceOnlyWithRoomAndMoneyAndQueuesTheGoodsInTheSameSave) {
    openShop();
    const std::shared_ptr<ShopTemplate> wood = entry("shop_wood");  // 20 gold for 10 wood
    struct Case {
        const char* what;
        float gold;
        bool bagFull;
        bool paid;
    };
    // 19 is one short of the price of 20. The third case has the money but no room, so a refusal
    // there can only come from the bag.
    const Case cases[] = {
        {"paid", 100, false, true},
        {"too little gold: nothing, no message", 19, false, false},
        {"no room: the inventory-full panel", 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Balance::golds(c.gold);
        MyPlayer::instance().items.Items.clear();
        if (c.bagFull) {
            // Fills the bag with stone until ten wood no longer fit. Stone is used so that no
            // half-filled stack of wood leaves room, and the limit of 200 rounds ends the loop if
            // the bag never fills.
            for (int i = 0; MyPlayer::instance().CheckAddItem("Wood", 10) && i < 200; ++i) {
                MyPlayer::instance().AddItemSilently("Stone", 1000);
            }
        }
        // Puts away a panel that may still be showing, so that the check below sees this
        // purchase's own.
        shop->shopItem->PanelInventoryIsFullHide();
        const std::size_t before = rewards().size();
        shop->BuyItem(wood, "Shop");
        // 100 gold become 80 when the purchase goes through; a refused one must leave the wallet
        // as it was.
        EXPECT_FLOAT_EQ(Balance::golds(), c.paid ? c.gold - 20 : c.gold);
        EXPECT_EQ(rewards().size(), before + (c.paid ? 1 : 0));
        // The panel belongs to the full bag alone: too little gold must not bring it up.
        EXPECT_EQ(shown("Items/InventoryFull"), c.bagFull);
        if (c.paid) {
            EXPECT_EQ(rewards().back().items.at(0)->name, "Wood");
            EXPECT_TRUE(fromTheShop(rewards().back()));
            EXPECT_EQ(shop->SelectedShopTemplate, wood);
        }
    }
}

// Runs the same purchase with a failing and with a finished video, and selects another entry while
// the answer is pending.
TEST_F(ShopWindowTest, AnItemTabVideoStartsItsCoolDownWhateverItsOutcomeAndGrantsItsOwnEntry) {
    openShop();
    const std::shared_ptr<ShopTemplate> axe = entry("shop_primal_axe");
    for (plat::AdOutcome outcome : {plat::AdOutcome::Failed, plat::AdOutcome::Finished}) {
        const bool watched = outcome == plat::AdOutcome::Finished;
        SCOPED_TRACE(watched ? "watched" : "failed");
        // The round before started a cool-down on this same entry, which would refuse the second
        // request.
        ParseObjects::instance().PurchasesSave()->Items.clear();
        // The outcome is set before the purchase asks for the video, since that request is what it
        // must decide.
        ads->setOutcome(plat::AdType::RewardedVideo, outcome);
        settleAds();
        std::vector<std::string> messages;
        struct Listener {
            std::vector<std::string>* seen;
            void on(EventBigSystemMsg& e) { seen->push_back(e.msg); }
        } listener{&messages};
        Events::instance().AddListener(&listener, &Listener::on);
        const std::size_t before = rewards().size();
        shop->BuyItem(axe, "Shop");
        // Read before settleAds, so the row must come from the request itself and not from the
        // answer.
        EXPECT_FALSE(ParseObjects::instance().PurchasesSave()->CheckActive(*axe, kTen))
            << "the cool-down starts at the request";
        // Another entry selected before the answer comes is not what the video pays.
        shop->SelectedShopTemplate = entry("shop_wood");
        settleAds();
        // The listener lives on this round's stack, so it must be removed before the round ends.
        // It comes ahead of the fatal assertion below, which would otherwise leave the event
        // system pointing at a dead object.
        Events::instance().RemoveListener(&listener, &Listener::on);
        ASSERT_EQ(rewards().size(), before + (watched ? 1 : 0));
        if (watched) {
            EXPECT_EQ(rewards().back().items.at(0)->name, "Primal_Axe");
            EXPECT_EQ(rewards().back().currency, Currency::ADS);
        } else {
            // A failed video brings exactly one message and no reward, but its cool-down has
            // started all the same.
            EXPECT_EQ(messages, std::vector<std::string>{Localization::GetText("#VideoNotLoading")});
        }
    }
}

TEST_F(ShopWindowTest, TheGoldTabsPageShowsItsEntriesAndAWatchedVideoCardPaysItsPackAndCoolsDown) {
    openShop();
    ASSERT_TRUE(test::clickToggle(std::string(kShop) + "/Tabs/TabGold"));
    // Gives the cards time to come in before they are read and pressed.
    step(1.0f);
    const std::vector<std::shared_ptr<ShopTemplate>> gold =
        ParseObjects::instance().shop()->GetTemplatesType(ShopItemType::GOLD);
    const auto& slots = shop->shopGold->PageScroller->slots();
    ASSERT_FALSE(slots.empty());
    // The slots hold one page, so the comparison stops at whichever ends first, the page or the
    // list of entries.
    for (std::size_t i = 0; i < slots.size() && i < gold.size(); ++i) {
        EXPECT_EQ(slots[i]->template_, gold[i]) << i;
    }
    // The slot used as the video's card is the first one, so the first entry has to be the video.
    ASSERT_EQ(gold.front()->name, "gold_video");
    PanelShopSlotTemplate& video = *slots.front();
    EXPECT_EQ(text(video.textCost), Localization::GetText("#Free"));
    EXPECT_TRUE(shown("Tabs/TabGold/Mark"));

    const std::size_t before = rewards().size();
    // Presses the picture rather than the card's own button, since both buy.
    ASSERT_TRUE(test::clickButton(video.gameObject()->path() + "/Picture"));
    settleAds();
    ASSERT_EQ(rewards().size(), before + 1);
    EXPECT_EQ(rewards().back().moneys.at(0)->amount, 50);
    EXPECT_EQ(rewards().back().currency, Currency::ADS);
    EXPECT_FALSE(video.isActive()) << "cooling down for an hour";
    // With its video cooling down the gold tab has nothing free left, so its indicator goes out.
    EXPECT_FALSE(shop->CheckIndicatorShopType(ShopItemType::GOLD));
}

TEST_F(ShopWindowTest, ATimerCardCountsDownItsCoolDownAndIsBuyableAgainWhenItEnds) {
    openShop();
    struct Case {
        const char* name;
        int minutes;
        const char* afterOneSecond;
    };
    const Case cases[] = {{"gold_video", 60, "59:59"}, {"sapphire_video", 120, "1:59:59"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyNetworkTime::useForTests(kTen);
        taken(c.name, kTen);
        PanelShopSlotTemplate* slot = card();
        ASSERT_NE(slot, nullptr);
        slot->SetTemplate(entry(c.name));
        // A card given an entry that is already cooling must come up closed, before the ticker has
        // run once.
        EXPECT_FALSE(slot->isActive());
        // The ticker reads the clock a second after it starts: started half a second before the purchase,
        // it reads between the purchase's first and second second.
        MyNetworkTime::useForTests(kTen.addSeconds(-0.5));
        // For the gold video the clock starts at 9:59:59.5 and the ticker reads about 10:00:00.5.
        // That leaves 59 minutes and 59.5 seconds of the hour, shown as 59:59.
        step(1.05f);
        EXPECT_EQ(text(slot->TimerText), c.afterOneSecond);
        MyNetworkTime::useForTests(kTen.addMinutes(c.minutes).addSeconds(-0.5));
        // The same half-second shift at the other end: the ticker reads about half a second past
        // the end, so the card must open by itself, with no call to CheckActive.
        step(1.05f);
        EXPECT_TRUE(slot->isActive()) << "buyable again when the cool-down ends";
        // The card was made for this case, so it is removed before the next case asks for another.
        eng::DestroyImmediate(slot->gameObject());
    }
    struct Format {
        int seconds;
        const char* text;
    };
    // Parts are not padded with zeros, leading parts that are zero are dropped, and hours run on
    // past a day: 7209 seconds give 2:0:9, 42 seconds give 42 and 26 hours give 26:0:0.
    for (const Format& f : {Format{2 * 3600 + 9, "2:0:9"}, Format{5 * 60 + 3, "5:3"}, Format{42, "42"},
                            Format{26 * 3600, "26:0:0"}}) {
        EXPECT_EQ(PanelShopSlotTemplate::TimerFormat(plat::TimeSpan::fromSeconds(f.seconds)), f.text);
    }
}

// The swipe's direction stays with the pager: the right button after a right swipe turns the cards from
// the last to the first, each sliding right, and each card takes its entry when its own slide turns.
TEST_F(ShopWindowTest, TheRightButtonAfterARightSwipeTurnsTheRealCardsFromTheLastToTheFirst) {
    openShop();
    ASSERT_TRUE(test::clickToggle(std::string(kShop) + "/Tabs/TabGold"));
    step(1.0f);
    auto& pager = *shop->shopGold->PageScroller;
    const std::vector<std::shared_ptr<ShopTemplate>> gold =
        ParseObjects::instance().shop()->GetTemplatesType(ShopItemType::GOLD);
    ASSERT_EQ(gold.size(), 5u) << "two pages: three cards, then two and an empty slot";
    const std::optional<eng::Vector2> centre = test::centreOf(*pager.gameObject());
    ASSERT_TRUE(centre);
    // A negative distance drags left and goes to the next page, a positive one goes back. The step
    // lets the turn finish before the next swipe.
    const auto swipe = [&](float dx) {
        ASSERT_TRUE(test::dragBetween(*centre, {centre->x + dx, centre->y}));
        step(1.0f);
    };
    // Going to page 1 and back puts the pager on its first page again, with a right swipe as the
    // last direction it saw.
    swipe(-120);
    ASSERT_EQ(pager.currentPage(), 1);
    swipe(120);
    ASSERT_EQ(pager.currentPage(), 0);

    const auto& slots = pager.slots();
    ASSERT_EQ(slots.size(), 3u);
    const auto x = [&](std::size_t i) {
        return slots[i]->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition().x;
    };
    // The places at rest are taken before the button is pressed; both the start of a slide and its
    // end are measured against them.
    std::vector<float> rest;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        rest.push_back(x(i));
    }
    ASSERT_TRUE(test::clickButton(pager.bntRight->gameObject()->path()));
    // The page number changes with the press, while the cards follow over the next frames.
    ASSERT_EQ(pager.currentPage(), 1);
    // Larger than any frame counted below, so a card that never moves or switches keeps a value
    // that no real frame can have.
    constexpr int kNever = 1000;
    std::vector<int> moved(slots.size(), kNever), switched(slots.size(), kNever);
    for (int frame = 0; frame < 30; ++frame) {
        // Page 1 has entries for two cards: of the five, indices 3 and 4. The third slot is
        // checked after the loop.
        for (std::size_t i = 0; i < 2; ++i) {
            if (moved[i] == kNever && x(i) != rest[i]) {
                moved[i] = frame;
                EXPECT_GT(x(i), rest[i]) << "card " << i << " slides right";
            }
            // The first frame in which card i holds its new entry, so card 0 waits for gold[3] and
            // card 1 for gold[4].
            if (switched[i] == kNever && slots[i]->template_ == gold[3 + i]) {
                switched[i] = frame;
            }
        }
        frames(1);
    }
    EXPECT_LT(moved[1], moved[0]) << "the last card with an entry goes first";
    EXPECT_LT(switched[1], switched[0]);
    // Needed beside the line above, which would also hold if card 0 never switched at all.
    EXPECT_LT(switched[0], kNever);
    EXPECT_FALSE(slots[2]->isActive()) << "the empty slot hides";
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(x(i), rest[i]) << "card " << i << " comes to rest in its place";
    }
}

// The cards of a tab just opened come in one after another; a tap before a card's turn acts on the
// entry it is about to show.
TEST_F(ShopWindowTest, ATapOnACardOneFrameAfterItsTabOpensBuysTheCardsEntry) {
    openShop();
    Balance::crystalEgg(500);
    ASSERT_TRUE(test::clickToggle(std::string(kShop) + "/Tabs/TabSpecial"));
    // One frame only: waiting longer would let the cards finish coming in, and the tap would no
    // longer be early.
    frames(1);
    const auto& slots = shop->shopGold->PageScroller->slots();
    ASSERT_EQ(slots.size(), 3u);
    const std::shared_ptr<ShopTemplate> bundle = entry("pterodactyl_bundle");  // 150 sapphires
    // The entry is in place before the card's turn to appear, so an early tap buys what the player
    // is about to see.
    EXPECT_EQ(slots[1]->template_, bundle);
    // Shows that the cards are still coming in when the tap is made.
    EXPECT_TRUE(slots[2]->fadedOut()) << "the last card is still to come in";
    const std::size_t before = rewards().size();
    ASSERT_TRUE(test::clickButton(slots[1]->gameObject()->path()));
    // 500 sapphires less the bundle's 150.
    EXPECT_FLOAT_EQ(Balance::crystalEgg(), 350);
    ASSERT_EQ(rewards().size(), before + 1);
    EXPECT_EQ(rewards().back().pets.at(0)->name, "Pterodactyl");
    step(1.0f);
    // Buying in the middle must not stop the remaining cards from coming in.
    for (const auto& slot : slots) {
        EXPECT_FALSE(slot->fadedOut()) << slot->gameObject()->name() << " has come in";
    }
}

TEST_F(ShopWindowTest, ACardPaidInGoldOpensTheGoldTabWhenShortAndTakesThePriceWithItsRewardOtherwise) {
    openShop();
    PanelShopSlotTemplate* slot = card();
    ASSERT_NE(slot, nullptr);
    const std::shared_ptr<ShopTemplate> kit = entry("survival_kit");  // 400 gold
    slot->SetTemplate(kit);
    // Starts from the special tab, so that a change to the gold tab can be seen.
    shop->SetSelectType(ShopItemType::SPECIAL);
    struct Case {
        float gold;
        bool paid;
    };
    // 390 is short of the price of 400. Exactly 400 must be enough and leaves the wallet at 0.
    for (const Case& c : {Case{390, false}, Case{400, true}}) {
        SCOPED_TRACE(c.gold);
        Balance::golds(c.gold);
        const std::size_t before = rewards().size();
        slot->ClickItem();
        EXPECT_FLOAT_EQ(Balance::golds(), c.paid ? 0 : c.gold);
        EXPECT_EQ(rewards().size(), before + (c.paid ? 1 : 0));
        EXPECT_EQ(shop->selectType, c.paid ? ShopItemType::SPECIAL : ShopItemType::GOLD);
        // The entry is remembered in both cases, also when the purchase is refused.
        EXPECT_EQ(shop->SelectedShopTemplate, kit);
        // The refused purchase moved the window to the gold tab, so the next case needs the
        // special tab back.
        shop->SetSelectType(ShopItemType::SPECIAL);
    }
}

TEST_F(ShopWindowTest, ACardShowsItsStatePriceAndBonus) {
    openShop();
    PanelShopSlotTemplate* slot = card();
    ASSERT_NE(slot, nullptr);

    // A pack the store sells shows its price; one the store does not know cannot be pressed.
    slot->SetTemplate(entry("gold_pack_1"));
    EXPECT_EQ(text(slot->textCost), MyIAP::instance().GetLocalizedPriceString("gold_pack_1"));
    EXPECT_TRUE(slot->thisBtn->interactable());
    // A copy, so that the new name does not change the catalogue's own entry.
    auto unknown = std::make_shared<ShopTemplate>(*entry("gold_pack_1"));
    // The store knows a product by the entry's name, so another name is enough to make it unknown.
    unknown->name = "gold_pack_not_in_the_store";
    slot->SetTemplate(unknown);
    EXPECT_EQ(text(slot->textCost), Localization::GetText("#ShopNotWork"));
    EXPECT_FALSE(slot->thisBtn->interactable());
    EXPECT_FALSE(slot->BonusRibbon->activeSelf()) << "no bonus without a sale";

    test::bonusSale(ShopCategory::GOLD, 1.5f);
    slot->SetTemplate(entry("gold_pack_2"));  // 1200 gold
    EXPECT_TRUE(slot->BonusRibbon->activeSelf());
    // The ribbon shows the extra amount and not the total: 1200 times 1.5 is 1800, which is 600
    // more.
    EXPECT_EQ(text(slot->BonusText), "+600");

    // An entry that grants an item the player holds leaves the page.
    auto axe = std::make_shared<ShopTemplate>(*entry("shop_primal_axe"));
    // Also set on a copy. With INVENTORY the card depends on whether the player holds the item
    // that the entry grants.
    axe->type = ShopItemType::SPECIAL;
    axe->conduct = Conduct::INVENTORY;
    MyPlayer::instance().items.Items.clear();
    slot->SetTemplate(axe);
    EXPECT_TRUE(slot->gameObject()->activeSelf());
    MyPlayer::instance().AddItemSilently("Primal_Axe", 1);
    // The card looks at the bag again in CheckActive, which is called here because putting the axe
    // in the bag is no purchase through the card.
    slot->CheckActive();
    EXPECT_FALSE(slot->gameObject()->activeSelf());
}

// A one-time pack reads "Purchased" once bought, and a pet bundle once its pet is tamed; until then
// they sell, and once bought neither the card nor its picture sells them again.
TEST_F(ShopWindowTest, AOneTimePackOrAPetBundleReadsPurchasedOnlyOnceBoughtAndThenSellsNoMore) {
    openShop();
    ASSERT_TRUE(test::clickToggle(std::string(kShop) + "/Tabs/TabSpecial"));
    step(1.0f);
    const auto& slots = shop->shopGold->PageScroller->slots();
    // Looks among the cards of the page now showing. It reports a missing card and returns null,
    // so callers assert before they use the result.
    const auto on = [&](const std::string& name) -> PanelShopSlotTemplate* {
        for (const auto& slot : slots) {
            if (slot->template_ && slot->template_->name == name) {
                return slot.get();
            }
        }
        ADD_FAILURE() << "no card shows " << name;
        return nullptr;
    };
    const std::string purchased = Localization::GetText("#Purchased");
    // The card's button and its picture are separate buttons that both buy, so they have to close
    // and open together.
    const auto sells = [](const PanelShopSlotTemplate& card, bool yes) {
        EXPECT_EQ(card.thisBtn->interactable(), yes);
        EXPECT_EQ(card.itemIconTemplateButton->interactable(), yes) << "the picture buys too";
    };

    PanelShopSlotTemplate* starter = on("starter_pack");
    ASSERT_NE(starter, nullptr);
    ASSERT_EQ(starter->template_->conduct, Conduct::PURCHASED);
    EXPECT_EQ(text(starter->textCost), MyIAP::instance().GetLocalizedPriceString("starter_pack"))
        << "a new game";
    sells(*starter, true);
    // Raises the purchase event directly, without the store's dialog; the listener reports back
    // through the event's granted field.
    EventBuyItem buy("starter_pack");
    buy.receipt = "receipt-starter";
    Events::instance().Raise(buy);
    ASSERT_TRUE(buy.granted);
    // The grant refreshes the card by itself: nothing here calls CheckActive, unlike for the pet
    // below.
    EXPECT_EQ(text(starter->textCost), purchased);
    sells(*starter, false);
    // The row commits with the grant: every later opening shows the pack bought.
    const auto rows = Veldrin::Save::SavePurchases::LoadFromPersistentData();
    // The rows were loaded afresh from the save, so this shows that the purchase was written and
    // is not just held in memory.
    EXPECT_TRUE(std::any_of(rows->Items.begin(), rows->Items.end(),
                            [](const PurchaseTemplate& row) { return row.name == "starter_pack"; }));

    PanelShopSlotTemplate* bundle = on("pterodactyl_bundle");
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(text(bundle->textCost), purchased);
    sells(*bundle, true);
    // Gives the player the pet without buying the bundle: owning the pet is what closes the card.
    MyPlayer::instance().petCollection.BuyPet(
        ParseObjects::instance().npcs()->GetTemplateByName("Pterodactyl"), NPCColorEnum::NORMAL);
    bundle->CheckActive();
    EXPECT_EQ(text(bundle->textCost), purchased);
    sells(*bundle, false);

    // A card that turns to another entry sells that one, through its picture too.
    shop->SetSelectType(ShopItemType::GOLD);
    step(1.0f);
    // The card is the same object with a new entry, so the closed state left by the starter pack
    // must have been undone on both buttons.
    ASSERT_NE(starter->template_->name, "starter_pack");
    sells(*starter, true);
}

// A ribbon and the title both read: the ribbon clears the title and every other text of the card.
TEST_F(ShopWindowTest, ACardsRibbonLeavesItsTitleAndItsTextsClear) {
    openShop();
    ASSERT_TRUE(test::clickToggle(std::string(kShop) + "/Tabs/TabGold"));
    step(1.0f);
    PanelShopSlotTemplate* ribboned = nullptr;
    for (const auto& slot : shop->shopGold->PageScroller->slots()) {
        if (slot->template_ && slot->template_->ribbon != ShopRibbon::NONE) {
            ribboned = slot.get();
        }
    }
    ASSERT_NE(ribboned, nullptr) << "the gold tab's first page has a ribbon (the 1200 gold pack's)";
    // World rectangles, because a ribbon and a text have different parents and their local ones
    // could not be compared.
    const auto rectOf = [](const eng::GameObject& object) {
        return object.GetComponent<eng::RectTransform>()->worldRect();
    };
    for (const auto& ribbon : ribboned->bestPurchase) {
        // A card shows one ribbon at a time, so they are switched on here to check the place of
        // every one, not just that of this entry's.
        ribbon->SetActive(true);
        // Passing true includes hidden texts, which another entry may show on the same card.
        for (eng::Text* text : ribboned->gameObject()->GetComponentsInChildren<eng::Text>(true)) {
            if (text->gameObject()->path().find("/Ribbons/") != std::string::npos) {
                continue;  // the ribbons' own labels: one ribbon shows at a time
            }
            EXPECT_FALSE(rectOf(*ribbon).overlaps(rectOf(*text->gameObject())))
                << ribbon->name() << " over " << text->gameObject()->path();
        }
    }
}

// Every card's short line, in every language the game speaks, wraps inside its box.
TEST_F(ShopWindowTest, ACardsShortLineFitsItsBoxInEveryLanguage) {
    openShop();
    PanelShopSlotTemplate* slot = card();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->DescriptionText);
    std::vector<std::shared_ptr<ShopTemplate>> lined;
    for (const auto& e : ParseObjects::instance().shop()->Templates) {
        if (!e->properties.text.empty()) {
            lined.push_back(e);
        }
    }
    // Without this an empty list would let the loops below pass with nothing checked.
    ASSERT_FALSE(lined.empty()) << "the catalogue has cards with a short line";
    // The text's own rectangle limits its height; the parent's is the box that the text must not
    // leave.
    const auto* line = slot->DescriptionText->gameObject()->GetComponent<eng::RectTransform>();
    const auto* box = slot->DescriptionText->gameObject()
                          ->transform()
                          ->parent()
                          ->gameObject()
                          ->GetComponent<eng::RectTransform>();
    for (const char* language : {"EN", "RU", "BR", "TH", "KO"}) {
        Localization::instance().SetLanguage(language, false);
        for (const auto& e : lined) {
            SCOPED_TRACE(std::string(language) + " " + e->name);
            // Set again after the language change, since the card fetches its text when it is
            // given an entry.
            slot->SetTemplate(e);
            const eng::Text& text = *slot->DescriptionText;
            EXPECT_EQ(text.text(), Localization::GetText(e->properties.text));
            // preferredHeight is what the wrapped text needs, so a longer translation that takes
            // one line too many fails here.
            EXPECT_LE(text.preferredHeight(), line->rect().height) << '"' << text.text() << '"';
            const eng::Rect outer = box->worldRect(), inner = line->worldRect();
            // The height check alone would pass if the text's rectangle itself stuck out of the
            // box, so its four edges are checked too.
            EXPECT_TRUE(inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() &&
                        inner.yMin() >= outer.yMin() && inner.yMax() <= outer.yMax());
        }
    }
}

// The store's dialog names what the card sells, in the player's language, with its price.
TEST_F(ShopWindowTest, TheStoresDialogNamesTheCardsTitleAndPrice) {
    struct Shown {
        std::string title, price;
    };
    std::vector<Shown> shownDialogs;
    // Stands in for the store's dialog: it notes the title and the price and cancels at once, so
    // nothing is granted.
    MyIAP::Service().setPresenter([&shownDialogs](const std::string& title, const std::string& price,
                                                  plat::StoreOutcome,
                                                  std::function<void(plat::StoreOutcome)> finish) {
        shownDialogs.push_back({title, price});
        finish(plat::StoreOutcome::Cancelled);
    });
    struct Case {
        const char* language;
        const char* product;
        std::string title;
    };
    const std::string pack = entry("gold_pack_1")->properties.name;
    // A gold pack's title is its catalogue name followed by the word for gold in the player's
    // language, while a bundle has a translated title of its own.
    for (const Case& c :
         {Case{"EN", "gold_pack_1", pack + " Gold"}, Case{"BR", "gold_pack_1", pack + " Ouro"},
          Case{"EN", "kentrosaurus_bundle", "Kentrosaurus bundle"},
          Case{"BR", "kentrosaurus_bundle", "Pacote Kentrossauro"}}) {
        SCOPED_TRACE(std::string(c.language) + " " + c.product);
        Localization::instance().SetLanguage(c.language, false);
        shownDialogs.clear();
        MyIAP::instance().Buy(c.product);
        // The dialog comes through the service and the game's frames, so both get a few turns
        // before the list is read.
        for (int n = 0; n < 3; ++n) {
            MyIAP::Service().waitIdle();
            step(0.15f);
        }
        ASSERT_EQ(shownDialogs.size(), 1u);
        EXPECT_EQ(shownDialogs[0].title, c.title);
        EXPECT_EQ(shownDialogs[0].price, MyIAP::instance().GetLocalizedPriceString(c.product));
    }
    // The presenter refers to this test's own list, so it must be gone before the list is.
    MyIAP::Service().setPresenter(nullptr);
}

TEST_F(ShopWindowTest, TheStoreGrantPaysEachReceiptOnceWithTheBonusAndOnlyOnceItsSaveIsOnDisk) {
    test::bonusSale(ShopCategory::GOLD, 1.5f);
    // Delivers one purchase as a receipt and returns whether the game confirmed it; a listener
    // sets granted on this very event object.
    const auto grant = [](const std::string& product, const std::string& receipt) {
        EventBuyItem buy(product);
        buy.receipt = receipt;
        Events::instance().Raise(buy);
        return buy.granted;
    };
    // The shop is closed: the grant listens for the menu scene's whole life.
    std::size_t before = rewards().size();
    EXPECT_TRUE(grant("gold_pack_2", "receipt-1"));
    ASSERT_EQ(rewards().size(), before + 1);
    EXPECT_EQ(rewards().back().moneys.at(0)->amount, 1800) << "1200 times the sale's 1.5";
    EXPECT_EQ(rewards().back().currency, Currency::REAL);
    // Load is called after the grant, so this looks at the saved receipts.
    EXPECT_TRUE(ShopReceipts::Load()->Has("receipt-1"));

    // A receipt delivered again is answered with true although nothing is queued. A false would
    // leave it open for yet another delivery.
    EXPECT_TRUE(grant("gold_pack_2", "receipt-1")) << "granted already: only the mark was missing";
    EXPECT_EQ(rewards().size(), before + 1);
    // A question, not a delivery: it asks whether the receipt's grant is already saved, and the
    // answer comes back in committed.
    EventReceiptCommitted asked("receipt-1");
    Events::instance().Raise(asked);
    EXPECT_TRUE(asked.committed);

    // The receipt decides, not the product: the same pack under a new receipt is a new purchase.
    EXPECT_TRUE(grant("gold_pack_2", "receipt-2")) << "a second purchase pays again";
    EXPECT_EQ(rewards().size(), before + 2);
    EXPECT_EQ(rewards().back().moneys.at(0)->amount, 1800);

    // A save that never reaches the disk leaves the purchase ungranted for the store to deliver again,
    // and nothing of it claimable meanwhile.
    const std::size_t queued = rewards().size();
    // With 0 no commit gets through from here on, so the grant runs but its save never lands.
    Veldrin::SaveGeneration::stopCommitsAfterForTests(0);
    const bool granted = grant("gold_pack_1", "receipt-3");
    // Lifted before the checks, so that a failing one cannot leave later saves blocked.
    Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
    EXPECT_FALSE(granted);
    EXPECT_FALSE(ShopReceipts::Load()->Has("receipt-3"));
    // The reward must be gone from the queue in memory as well; otherwise it could be claimed now
    // and paid again with the next delivery.
    EXPECT_EQ(rewards().size(), queued);

    before = rewards().size();
    log.clear();
    // A product that no entry or offer sells is refused and logged, and it queues nothing.
    EXPECT_FALSE(grant("not_sold_here", "receipt-4"));
    EXPECT_EQ(rewards().size(), before);
    EXPECT_TRUE(log.contains("no shop entry or offer sells"));
}

// The store and its ledger belong to the installation, the granted receipts to a world type's folder: a
// receipt granted in one world type, its ledger mark lost, and delivered again after a switch to the
// other is granted nothing there.
TEST_F(ShopWindowTest, AReceiptGrantedInOneWorldTypeIsNotGrantedAgainInTheOther) {
    const auto grant = [](const std::string& receipt) {
        EventBuyItem buy("gold_pack_2");
        buy.receipt = receipt;
        Events::instance().Raise(buy);
        return buy.granted;
    };
    // The test needs to start in the normal world type, because it switches to the other one
    // halfway.
    ASSERT_FALSE(QualityManager::isLow);
    ASSERT_TRUE(grant("receipt-a"));
    QualityManager::isLow = true;
    // Counted after the switch, so that the numbers below compare the queue of one and the same
    // world type.
    const std::size_t queued = rewards().size();
    EventReceiptCommitted asked("receipt-a");
    Events::instance().Raise(asked);
    // The receipt was granted in the other world type, so the answer must take in both types'
    // records and not just the running one's.
    EXPECT_TRUE(asked.committed);
    EXPECT_TRUE(grant("receipt-a")) << "granted before: only the mark was missing";
    EXPECT_EQ(rewards().size(), queued) << "nothing queued in the other world type";
    EXPECT_FALSE(ShopReceipts::Load()->Has("receipt-a")) << "the other world type's record is only read";
    // A new receipt is granted in the world type that runs.
    EXPECT_TRUE(grant("receipt-b"));
    EXPECT_EQ(rewards().size(), queued + 1);
    // Back to the first type, which also leaves the flag as the test found it.
    QualityManager::isLow = false;
    EXPECT_FALSE(ShopReceipts::Load()->Has("receipt-b"));
    EventReceiptCommitted back("receipt-b");
    Events::instance().Raise(back);
    // The same question from the other side: receipt-b is missing from this type's own record, as
    // the check above shows, and still counts as committed.
    EXPECT_TRUE(back.committed);
}

// The previews stand on the pet window's stage, which stays with the menu while the pet page hides.
TEST_F(ShopWindowTest, ThePetCardsFilmTheirModelsWhileTheShopShowsAndThePetPageFilmsItsOwnAfterwards) {
    openShop();
    ASSERT_TRUE(test::clickToggle(std::string(kShop) + "/Tabs/TabSpecial"));
    step(1.0f);
    // The pet window's own camera and stage. The shop's previews borrow the stage but film with
    // cameras of their own.
    const auto* tame = SceneOption::instance->panelPet->panelPetTame.get();
    ASSERT_TRUE(tame && tame->NpcParent && tame->PetUiCamera);
    std::vector<std::shared_ptr<Veldrin::Interface::Game::Pet::PetUIModel>> filmed;
    for (const auto& slot : shop->shopGold->PageScroller->slots()) {
        // Skips slots that are hidden or empty and entries without a pet, none of which have a
        // preview to look for.
        if (!slot->gameObject()->activeInHierarchy() || !slot->template_ || slot->template_->pet.empty()) {
            continue;
        }
        SCOPED_TRACE(slot->template_->name);
        // A preview belongs to a card through the entry they share, compared by pointer.
        auto preview = std::find_if(shop->NpcPrefabs.begin(), shop->NpcPrefabs.end(),
                                    [&](const auto& p) { return p && p->Template == slot->template_; });
        ASSERT_NE(preview, shop->NpcPrefabs.end());
        const auto& made = **preview;
        ASSERT_TRUE(made.PetCamera && made.Model);
        EXPECT_TRUE(made.PetCamera->isActiveAndEnabled());
        EXPECT_TRUE(made.Model->activeInHierarchy());
        EXPECT_EQ(made.Model->transform()->parent(), tame->NpcParent.get()) << "on the pet window's stage";
        // The camera draws into this texture and the card's picture shows the same one, which is
        // how the model gets onto the card.
        EXPECT_EQ(made.PetCamera->targetTexture, made.Texture);
        ASSERT_TRUE(slot->RawImageItem);
        EXPECT_TRUE(slot->RawImageItem->gameObject()->activeInHierarchy());
        EXPECT_EQ(slot->RawImageItem->texture, made.Texture);
        filmed.push_back(*preview);
    }
    // Without a pet on the page the loop above and the ones below would check nothing.
    ASSERT_FALSE(filmed.empty()) << "the special tab's first page sells a pet";
    EXPECT_FALSE(tame->PetUiCamera->isActiveAndEnabled()) << "the pet page's camera sleeps with its page";
    // The menu pauses the game; the previews turn all the same, 100 degrees a second.
    ASSERT_TRUE(MApplication::pause());
    for (const auto& preview : filmed) {
        const eng::Quaternion before = preview->Model->transform()->rotation();
        step(0.3f);
        // 0.3 seconds at 100 degrees a second make 30 degrees; the margin of 2 allows for whole
        // frames.
        EXPECT_NEAR(eng::Quaternion::angle(before, preview->Model->transform()->rotation()), 30, 2)
            << preview->Template->name;
    }

    SceneOption::instance->panelOption->ShowGroup(OptionTabs::Pet);
    frames(2);
    EXPECT_TRUE(tame->PetUiCamera->isActiveAndEnabled());
    EXPECT_TRUE(tame->CurrentNpc && tame->CurrentNpc->activeInHierarchy()) << "the pet page's own model";
    for (const auto& preview : filmed) {
        // The previews still exist after the change of page but must be switched off, camera and
        // model, so that the pet page films only its own.
        EXPECT_FALSE(preview->PetCamera->gameObject()->activeInHierarchy()) << preview->Template->name;
        EXPECT_FALSE(preview->Model->activeInHierarchy()) << preview->Template->name;
    }
}

TEST_F(ShopWindowTest, TheCardTabClosingWithTheMenuLeavesTheFullScreenFlagCleared) {
    openShop();
    shop->SetSelectType(ShopItemType::GOLD);
    frames(1);
    shop->SetSelectType(ShopItemType::ITEM);  // a tab change inside the open menu keeps the flag
    EXPECT_TRUE(MApplication::fullMenu());
    // Returns to a card tab, since the point is to close the menu while one is open and not from
    // the item tab.
    shop->SetSelectType(ShopItemType::GOLD);
    frames(1);
    SceneOption::instance->panelOption->Hide();
    frames(1);
    EXPECT_FALSE(MApplication::fullMenu()) << "the far clip goes back to play";
}

}  // namespace

namespace {

// The claim button stands over the item tab's Buy: the second tap of a double tap on the claim must
// buy nothing, and a tap there a moment later buys again.
TEST_F(ShopWindowTest, TheSecondTapOfADoubleTapOnTheClaimBuysNothingUnderIt) {
    Balance::golds(100);
    openShop();
    shop->SelectItem("Wood");
    frames(3);
    eng::GameObject* buy = eng::GameObject::Find(std::string(kShop) + "/Items/Detail/ShopItemDetail/BtnBuy");
    ASSERT_NE(buy, nullptr);
    // Makes sure that the button pressed next sells the wood and not another entry left selected.
    ASSERT_EQ(eng::readText(std::string(kShop) + "/Items/Detail/ShopItemDetail/Fade/Name"), "Wood");
    ASSERT_TRUE(test::clickButton(std::string(kShop) + "/Items/Detail/ShopItemDetail/BtnBuy"));
    frames(2);
    // The wood costs 20 of the 100 gold. This first purchase is what brings up the reward panel.
    ASSERT_FLOAT_EQ(Balance::golds(), 80);
    RewardPanel* panel = RewardPanel::Instance;
    ASSERT_TRUE(panel && panel->isShowing());
    step(2.0f);  // the claim button has risen into view
    // Measured while the panel shows; the later taps reuse the point after the button has gone.
    const std::optional<eng::Vector2> claim = eng::centreOf(*panel->GetButton->gameObject());
    ASSERT_TRUE(claim);
    ASSERT_TRUE(eng::tapAt(*claim, panel->GetButton->gameObject()));
    frames(1);
    // The first tap has closed the panel, so the second one would meet the shop beneath it.
    EXPECT_FALSE(panel->isShowing());
    // The result is left unread on purpose: what the tap hits does not matter, only that no gold
    // is spent.
    eng::tapAt(*claim);  // the double tap's second half
    frames(2);
    EXPECT_FLOAT_EQ(Balance::golds(), 80) << "nothing bought under the closed panel";
    EXPECT_FALSE(panel->isShowing());
    step(RewardPanel::CLAIM_SHIELD_TIME + 0.1f);
    // The tap now lands on Buy at the very same point, which also proves that the two buttons
    // really overlap and that the check above tested something.
    EXPECT_TRUE(eng::tapAt(*claim, buy)) << "the catch is gone a moment later";
}

}  // namespace

namespace {

// Without network time a free pack's cool-down cannot be kept: it must not pay at every tap.
TEST_F(ShopWindowTest, AFreeVideoPackWaitsForNetworkTimeAndSellsOnceItComes) {
    // Undoes the time set in SetUp; it has to come before the shop opens, so that the cards are
    // first drawn without it.
    MyNetworkTime::resetForTests();
    openShop();
    ASSERT_TRUE(test::clickToggle(std::string(kShop) + "/Tabs/TabGold"));
    step(1.0f);
    PanelShopSlotTemplate& video = *shop->shopGold->PageScroller->slots().front();
    ASSERT_EQ(video.template_->name, "gold_video");
    EXPECT_FALSE(video.isActive());
    EXPECT_FALSE(shop->CheckIndicatorShopType(ShopItemType::GOLD));
    const std::size_t before = rewards().size();
    for (int tap = 0; tap < 3; ++tap) {
        // Calls the card directly instead of through a button, so the refusal has to come from the
        // purchase itself.
        video.ClickItem();
        settleAds();
    }
    EXPECT_EQ(rewards().size(), before) << "no video, no pack, while the clock has no network time";

    MyNetworkTime::useForTests(kTen);
    // Network time coming in does not redraw the card here, so CheckActive is called to look at
    // the clock again.
    video.CheckActive();
    EXPECT_TRUE(video.isActive());
    for (int tap = 0; tap < 2; ++tap) {
        // The result is not checked, because the second tap meets a card that is cooling down.
        test::clickButton(video.gameObject()->path() + "/Picture");
        settleAds();
    }
    EXPECT_EQ(rewards().size(), before + 1) << "paid once, then it cools down";
}

}  // namespace
