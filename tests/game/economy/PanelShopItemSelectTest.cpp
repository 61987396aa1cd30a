/*
 * Drives the shop's item detail panel through its real prefab and checks what its widgets show.
 * Each test builds a section of small hand-made entries, hands it to Set, which shows the first
 * one, and then clicks, buys or lets frames pass with step. A second Set overload takes a single
 * entry and looks it up by name in the section already given, so the section has to be set first.
 * The clock is held at a fixed noon, so cooldowns measured from saved purchases come out exact.
 * The ingredient list is a child of the panel, opened by ShowInfo and closed when another entry is
 * shown.
 */
#include "game/economy/PanelShopItemSelect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/PanelShopItemIngredients.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SavePurchases.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Interface::Game::Shop::PanelShopItemIngredients;
using Veldrin::Interface::Game::Shop::PanelShopItemIngredientTemplate;
using Veldrin::Interface::Game::Shop::PanelShopItemSelect;
using Entries = PanelShopItemSelect::Entries;

struct Line {
    const char* item;
    int amount;
};

// Builds an entry costing 10 gold unless told otherwise. Its name is the key for selection and for
// saved purchases, while the name on screen comes from the item line.
std::shared_ptr<ShopTemplate> entry(const std::string& name, std::vector<Line> lines,
                                    Currency currency = Currency::GOLD, float cost = 10) {
    auto made = std::make_shared<ShopTemplate>();
    made->name = name;
    made->type = ShopItemType::ITEM;
    made->currency = currency;
    made->cost = cost;
    for (const Line& line : lines) {
        made->items.emplace_back(line.item, line.amount);
    }
    return made;
}

// The item tab's detail panel as content makes it, fed a stand-in section.
class PanelShopItemSelectTest : public test::HeadlessTest {
protected:
    // The clock is fixed before the prefab is made, so nothing in the panel starts from the real
    // time. English is set because some tests compare literal texts such as "Free". A failed
    // ASSERT here makes gtest skip the test body, so the pointers can be used there unchecked.
    void SetUp() override {
        HeadlessTest::SetUp();
        Localization::instance().SetLanguage("EN", false);
        MyNetworkTime::useForTests(noon);
        root = eng::Instantiate("prefabs/ui/ShopItemDetail");
        ASSERT_NE(root, nullptr);
        panel = root->GetComponent<PanelShopItemSelect>();
        ASSERT_NE(panel, nullptr);
        list = panel->panelShopItemIngredients.get();
        ASSERT_NE(list, nullptr);
    }
    // The clock override is static and outlives the fixture, so it is undone here; otherwise later
    // tests in the process would still run at noon.
    void TearDown() override {
        MyNetworkTime::resetForTests();
        HeadlessTest::TearDown();
    }

    static bool usable(const eng::Ref<eng::Button>& button) { return button->interactable(); }
    // The timer is shown and hidden through the text's parent object, so the parent's flag is
    // read, not the text's own.
    bool timerShown() const { return panel->TimerText->transform()->parent()->gameObject()->activeSelf(); }
    bool badgeShown() const { return panel->imgCount->gameObject()->activeSelf(); }
    // The name text stands in for the whole faded group.
    float fadeAlpha() const { return panel->textName->color.a; }
    bool buttonsOff() const {
        return !usable(panel->btnBuy) && !usable(panel->btnNext) && !usable(panel->btnPrev) &&
               !usable(panel->btnInfo);
    }

    const plat::DateTime noon{2026, 12, 18, 12, 0, 0};
    eng::GameObject* root = nullptr;
    PanelShopItemSelect* panel = nullptr;
    PanelShopItemIngredients* list = nullptr;
};

// The index goes 0, 1, 2, stays at 2 on the third click, and returns to 1 on the step back.
TEST_F(PanelShopItemSelectTest, NextAndPreviousWalkTheSectionAndStopAtItsEnds) {
    panel->Set(
        Entries{entry("stone", {{"Stone", 5}}), entry("wood", {{"Wood", 5}}), entry("clay", {{"Clay", 5}})});
    EXPECT_EQ(panel->selectTemplate->name, "stone");
    EXPECT_FALSE(usable(panel->btnPrev));
    EXPECT_TRUE(usable(panel->btnNext));
    panel->btnNextClick();
    EXPECT_TRUE(usable(panel->btnPrev));
    EXPECT_TRUE(usable(panel->btnNext));
    panel->btnNextClick();
    EXPECT_EQ(panel->selectTemplate->name, "clay");
    EXPECT_FALSE(usable(panel->btnNext));
    panel->btnNextClick();
    EXPECT_EQ(panel->selectItem, 2) << "no step past the end";
    panel->btnPrevClick();
    EXPECT_EQ(panel->selectTemplate->name, "wood");

    // A new object without item lines, sharing only the name "clay" with the section's entry,
    // still moves the selection from index 1 to 2.
    panel->Set(entry("clay", {}));
    EXPECT_EQ(panel->selectItem, 2) << "found by name, not by object";
}

// The name is that of the item template "Stone", not the entry's own "stones". The badge needs an
// amount above one: 20 gives "x20", 1 hides it.
TEST_F(PanelShopItemSelectTest, TheBadgeShowsACountAboveOne) {
    panel->Set(Entries{entry("stones", {{"Stone", 20}}), entry("stone", {{"Stone", 1}})});
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(panel->textCount->text(), "x20");
    EXPECT_EQ(panel->textName->text(),
              ParseObjects::instance().items()->GetTemplate("Stone")->GetNameLocalization());
    EXPECT_TRUE(panel->imgIcon->sprite);
    panel->btnNextClick();
    EXPECT_FALSE(badgeShown());
}

TEST_F(PanelShopItemSelectTest, TheInfoButtonListsTheItemLinesUntilAnotherEntryIsShown) {
    panel->Set(Entries{entry("kit", {{"Stone", 3}, {"Wood", 7}, {"Clay", 2}}),
                       entry("pair", {{"Wood", 1}, {"Unknown_Thing", 4}}), entry("stone", {{"Stone", 1}})});
    ASSERT_TRUE(usable(panel->btnInfo));
    panel->ShowInfo();
    EXPECT_TRUE(list->gameObject()->activeSelf());
    EXPECT_FALSE(panel->panelInfo->activeSelf());
    // The content is 50 high for each line: three lines make 150, and the two of the next entry
    // make 100.
    EXPECT_FLOAT_EQ(list->panelContentRectTransform->sizeDelta().y, 150);
    ASSERT_EQ(list->childObject.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(list->childObject[i]->gameObject()->activeSelf()) << i;
        EXPECT_EQ(list->childObject[i]->gameObject()->name(), "Item_" + std::to_string(i));
    }
    EXPECT_EQ(list->childObject[1]->textName->text(),
              ParseObjects::instance().items()->GetTemplate("Wood")->GetNameLocalization());
    EXPECT_EQ(list->childObject[1]->textCount->text(), "7");

    panel->btnNextClick();
    EXPECT_FALSE(list->gameObject()->activeSelf()) << "another entry closes the list";
    EXPECT_TRUE(panel->panelInfo->activeSelf());

    // The rows are reused; one without an item definition does not keep the last entry's name.
    panel->ShowInfo();
    // The row objects made for the three-line entry all stay; the two-line entry uses the first
    // two and hides the third.
    EXPECT_EQ(list->childObject.size(), 3u);
    EXPECT_FLOAT_EQ(list->panelContentRectTransform->sizeDelta().y, 100);
    EXPECT_FALSE(list->childObject[2]->gameObject()->activeSelf());
    EXPECT_EQ(list->childObject[1]->textName->text(), "Unknown_Thing");
    // This row showed Wood with its picture a moment ago, so the sprite has to be cleared when the
    // item has no definition.
    EXPECT_FALSE(list->childObject[1]->imgIcon->sprite);

    panel->btnNextClick();
    EXPECT_FALSE(usable(panel->btnInfo)) << "one line has nothing to list";
}

// The wallet is the balance in the entry's own currency, and text is the expected price label.
struct PriceCase {
    Currency currency;
    float cost;
    float wallet;
    bool usable;
    const char* text;
};

class PanelShopItemPriceCases : public PanelShopItemSelectTest,
                                public ::testing::WithParamInterface<PriceCase> {};

// The buy button tests what the purchase charges, in whole coins; the text shows the catalogue price.
TEST_P(PanelShopItemPriceCases, TheBuyButtonTestsTheChargedPriceAgainstTheWallet) {
    const PriceCase c = GetParam();
    // The other wallet always gets 1000, so a button that looked at the wrong currency would be
    // enabled in the cases of 80 against 100 and 14 against 15. Both are filled before Set because
    // the button is read straight after it.
    Balance::Set(Currency::GOLD, c.currency == Currency::GOLD ? c.wallet : 1000);
    Balance::Set(Currency::SAPPHIRE, c.currency == Currency::SAPPHIRE ? c.wallet : 1000);
    panel->Set(Entries{entry("stone", {{"Stone", 5}}, c.currency, c.cost)});
    EXPECT_EQ(usable(panel->btnBuy), c.usable);
    EXPECT_EQ(panel->textCost->text(), c.text);
    EXPECT_TRUE(panel->CurrencyIcon->gameObject()->activeSelf());
    EXPECT_TRUE(panel->CurrencyIcon->sprite);
}

// The 100.5 row separates charge from label: the purchase takes 100 whole coins, so a wallet of
// 100 is enough, yet the text still reads "100.5".
INSTANTIATE_TEST_SUITE_P(Detail, PanelShopItemPriceCases,
                         ::testing::Values(PriceCase{Currency::GOLD, 100, 80, false, "100"},
                                           PriceCase{Currency::GOLD, 100, 100, true, "100"},
                                           PriceCase{Currency::GOLD, 100.5f, 100, true, "100.5"},
                                           PriceCase{Currency::SAPPHIRE, 15, 14, false, "15"},
                                           PriceCase{Currency::SAPPHIRE, 15, 15, true, "15"}));

TEST_F(PanelShopItemSelectTest, ARealMoneyEntryTheStoreDoesNotKnowCannotBeBought) {
    panel->Set(Entries{entry("unknown_pack", {{"Stone", 5}}, Currency::REAL)});
    EXPECT_EQ(panel->textCost->text(), Localization::GetText("#ShopNotWork"));
    // The check above would also pass if the lookup merely returned its key, so the English text
    // is pinned as well.
    EXPECT_EQ(panel->textCost->text(), "Unavailable");
    EXPECT_FALSE(usable(panel->btnBuy));
    EXPECT_FALSE(panel->CurrencyIcon->gameObject()->activeSelf());
}

// No purchase is saved under this entry's name, so there is no cooldown to count.
TEST_F(PanelShopItemSelectTest, AVideoEntryNeverWatchedIsFree) {
    panel->Set(Entries{entry("axe_video", {{"Stone", 5}}, Currency::ADS, 0)});
    EXPECT_TRUE(usable(panel->btnBuy));
    EXPECT_FALSE(timerShown());
    EXPECT_EQ(panel->textCost->text(), "Free");
}

TEST_F(PanelShopItemSelectTest, AVideoEntryCoolsDownOnRealTime) {
    auto video = entry("axe_video", {{"Stone", 5}}, Currency::ADS, 0);
    // The cooldown is in minutes and runs from the purchase saved under the entry's name. Bought
    // 30 minutes before noon, a 60 minute cooldown has 30:00 left. The purchase is saved before
    // Set, which reads it.
    video->time = 60;
    ParseObjects::instance().PurchasesSave()->AddPurchase("axe_video", noon.addMinutes(-30));
    panel->Set(Entries{video});
    EXPECT_FALSE(usable(panel->btnBuy));
    EXPECT_TRUE(timerShown());
    step(0.5f);
    EXPECT_FLOAT_EQ(fadeAlpha(), 0.5f) << "the group is dimmed to half";
    // Together the steps make 1.05 seconds, just past the first one-second tick.
    step(0.55f);
    EXPECT_EQ(panel->TimerText->text(), "29:59") << "the first tick, one second on";
}

TEST_F(PanelShopItemSelectTest, TheCoolDownEndsWhenLessThanASecondRemains) {
    auto video = entry("axe_video", {{"Stone", 5}}, Currency::ADS, 0);
    video->time = 60;
    // Bought at 11:00:02, so the 60 minutes end at 12:00:02, two seconds after the fixed noon.
    ParseObjects::instance().PurchasesSave()->AddPurchase("axe_video", noon.addMinutes(-60).addSeconds(2));
    panel->Set(Entries{video});
    step(1.05f);
    EXPECT_EQ(panel->TimerText->text(), "1");
    EXPECT_FALSE(usable(panel->btnBuy));
    // At 2.05 seconds less than a second remains, so the entry unlocks without the text ever
    // reaching "0". The fade back to full alpha then takes up to half a second more.
    step(1.0f);
    EXPECT_TRUE(usable(panel->btnBuy));
    EXPECT_FALSE(timerShown());
    step(0.5f);
    EXPECT_FLOAT_EQ(fadeAlpha(), 1.0f);
    step(2.0f);
    EXPECT_EQ(panel->TimerText->text(), "1") << "the countdown has stopped";
}

TEST_F(PanelShopItemSelectTest, AnEmptySectionOrAnEntryNotInItClearsThePanel) {
    panel->Set(Entries{entry("stones", {{"Stone", 20}}), entry("wood", {{"Wood", 5}})});
    // The entry is missing from the section, so the selection is dropped instead of staying on
    // "stones".
    panel->Set(entry("not_sold_here", {{"Stone", 1}}));
    EXPECT_FALSE(panel->selectTemplate);
    EXPECT_TRUE(buttonsOff());
    EXPECT_EQ(panel->textName->text(), "");
    EXPECT_FALSE(badgeShown());
    // With nothing selected, stepping, buying and opening the list must all do nothing.
    panel->btnNextClick();
    panel->Buy();
    panel->ShowInfo();
    EXPECT_FALSE(list->gameObject()->activeSelf());

    // A new section brings the cleared panel back, so the empty one after it has a selection to
    // clear.
    panel->Set(Entries{entry("stones", {{"Stone", 20}})});
    ASSERT_TRUE(panel->selectTemplate);
    panel->Set(Entries{});
    EXPECT_FALSE(panel->selectTemplate);
    EXPECT_TRUE(buttonsOff());
    panel->btnPrevClick();
    EXPECT_FALSE(panel->selectTemplate);
}

// Parts are not padded with zeros: 7507 seconds give "2:5:7". Once there are hours the minutes
// stay even at zero, as in "1:0:9", and hours run past a day, so 26 hours give "26:0:0".
TEST(PanelShopItemSelectTimerFormat, HoursAndMinutesAppearOnlyWhenNeeded) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{2 * 3600 + 5 * 60 + 7, "2:5:7"}, Case{3600 + 9, "1:0:9"},
                          Case{5 * 60 + 7, "5:7"}, Case{45, "45"}, Case{0, "0"}, Case{26 * 3600, "26:0:0"}}) {
        EXPECT_EQ(PanelShopItemSelect::TimerFormat(plat::TimeSpan::fromSeconds(c.seconds)), c.text)
            << c.seconds;
    }
}

}  // namespace
