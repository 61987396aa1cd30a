/*
 * Checks timed shop sales end to end: reading their definitions, drawing and ending them on the
 * network clock, pricing entries under them, saving their state and showing them in the shop. The
 * definition tests feed hand-written XML through document() and read(), while the checker tests
 * set the clock with at() and call the checker's steps by hand. The checker, the shop and the
 * tests share one sale state, reached through ParseObjects, so a sale placed there takes part in
 * the next step. The shop tests therefore store a sale first, call CheckSales, and then look at
 * marks, prices, gold and pending rewards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/DesignDocument.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneController.h"
#include "game/core/SceneOption.h"
#include "game/economy/CurrentUserSale.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopItem.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/Sale.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/SalesCollection.h"
#include "game/economy/SalesPanelAddon.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/player/MyPlayer.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/ShopFixture.h"

namespace {

using namespace Veldrin::Interface::Game::Sales;

// The reference instant of the tests, 10:00:00 UTC. Later moments are written as offsets in
// seconds from it, so kTen plus 91 seconds is 10:01:31.
const plat::DateTime kTen(2026, 12, 18, 10, 0, 0, 0, plat::DateTimeKind::Utc);

// Parses the text under the fixed name data/sales, which the reader quotes in its faults. The
// result is null when the text holds no sales document, so callers assert it before use.
std::shared_ptr<SalesCollection> read(const std::string& text, std::vector<std::string>& errors) {
    return SalesCollection::LoadFromText(text, "data/sales", errors);
}

std::string document(const std::string& actions, const std::string& rootAttributes = "") {
    return "<Actions_Collections xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" + rootAttributes +
           ">\n<auto_collections>\n" + actions + "</auto_collections>\n</Actions_Collections>";
}

using SalesDefinitionsTest = test::HeadlessTest;

// Each kind reads as its own class with its list; an action without xsi:type is a plain sale, a sale
// without its list has an empty one, and absent down times are 0.
TEST_F(SalesDefinitionsTest, EachKindReadsWithItsListAndAbsentPartsReadAsNothing) {
    std::vector<std::string> errors;
    const auto sales = read(document(R"(
<action name="plain" duration="60" weight="1"/>
<action xsi:type="group_discount" name="gd"><list><discount shop_name="shop_wood" new_cost="49.9"/></list></action>
<action xsi:type="group_bonus" name="gb"><list><bonus shop_name="shop_wood" amount="3"/></list></action>
<action xsi:type="category_discount" name="cd"><list><discount category="Weapons" cost="0.7"/></list></action>
<action xsi:type="category_bonus" name="cb" active_now="true"><list><bonus category="GOLD" quantity="1.5"/></list></action>
<action xsi:type="category_bonus" name="no list"/>
)"),
                            errors);
    ASSERT_TRUE(sales);
    // The message after << is evaluated when the expectation fails and not otherwise, so front()
    // is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(sales->DownTimeMin, 0);
    EXPECT_EQ(sales->DownTimeMax, 0);
    // An assertion rather than an expectation, because the fixed indices 0 to 5 below would run
    // past a shorter list.
    ASSERT_EQ(sales->AutoSales.size(), 6u);
    EXPECT_EQ(sales->AutoSales[0]->KindName(), "sale");
    EXPECT_EQ(sales->AutoSales[0]->Duration, 60);
    // The list holds base pointers, so the cast proves which class the reader built: a wrong kind
    // gives null and stops the test. The collection still owns the sale, so sales must outlive the
    // pointer.
    const auto* gd = dynamic_cast<const GroupDiscountGoodSale*>(sales->AutoSales[1].get());
    ASSERT_TRUE(gd);
    ASSERT_EQ(gd->SaleGoods.size(), 1u);
    EXPECT_EQ(gd->SaleGoods[0].ShopName, "shop_wood");
    EXPECT_FLOAT_EQ(gd->SaleGoods[0].ShopNewCost, 49.9f);
    const auto* gb = dynamic_cast<const GroupBonusGoodSale*>(sales->AutoSales[2].get());
    ASSERT_TRUE(gb);
    // at() throws on an empty list, which the test framework reports as a failure, where
    // operator[] would read out of bounds.
    EXPECT_EQ(gb->SaleGoods.at(0).AddItemsAmount, 3);
    const auto* cd = dynamic_cast<const CategoryDiscountSale*>(sales->AutoSales[3].get());
    ASSERT_TRUE(cd);
    EXPECT_EQ(cd->CategoriesSale.at(0).SaleCategory, ShopCategory::Weapons);
    EXPECT_FLOAT_EQ(cd->CategoriesSale.at(0).SaleCostCoef, 0.7f);
    const auto* cb = dynamic_cast<const CategoryBonusSale*>(sales->AutoSales[4].get());
    ASSERT_TRUE(cb);
    EXPECT_TRUE(cb->ActiveNow);
    EXPECT_EQ(cb->CategoriesSale.at(0).SaleCategory, ShopCategory::GOLD);
    const auto* empty = dynamic_cast<const CategoryBonusSale*>(sales->AutoSales[5].get());
    ASSERT_TRUE(empty);
    // The element had no list at all, yet the sale is kept and its list can be walked without a
    // check.
    EXPECT_TRUE(empty->CategoriesSale.empty());
}

// A damaged sale is left out with the file and its line; the others stay.
TEST_F(SalesDefinitionsTest, ADamagedSaleIsLeftOutNamingFileAndLine) {
    struct Case {
        const char* what;
        const char* action;
        const char* fault;
    };
    // The third value of a case is text the error must contain: the faulty attribute, kind or
    // category, or the value with its name.
    const Case cases[] = {
        {"a number that is none", R"(<action name="bad" duration="soon"/>)", "duration"},
        {"an unknown kind", R"(<action xsi:type="mega_sale" name="bad"/>)", "mega_sale"},
        {"an unknown category",
         R"(<action xsi:type="category_bonus" name="bad"><list><bonus category="Food"/></list></action>)",
         "Food"},
        {"a negative weight", R"(<action name="bad" weight="-1"/>)", "weight -1"},
        {"a misspelt attribute", R"(<action name="bad" duratoin="60"/>)", "duratoin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // The damaged sale stands on line 4 of the document.
        const auto sales = read(document(std::string("<action name=\"good\"/>\n") + c.action + "\n"), errors);
        ASSERT_TRUE(sales);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("data/sales:4"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        // The case is recognised by its label, so rewording that label in the table means
        // rewording it here too. An unknown attribute costs nothing but a report, hence two sales
        // instead of one.
        const bool misspelt = std::string(c.what) == "a misspelt attribute";
        ASSERT_EQ(sales->AutoSales.size(), misspelt ? 2u : 1u)
            << "a misspelt name is reported, the sale kept";
        // Index 0 holds in both outcomes, because sales keep the order of the document and the
        // good one comes first.
        EXPECT_EQ(sales->AutoSales[0]->Name, "good");
    }
}

// No document, or one of another kind: no definitions (sales are off), with one line naming the file.
TEST_F(SalesDefinitionsTest, AMissingOrForeignDocumentSwitchesSalesOffWithOneLine) {
    {
        // The capture lives in its own block, so it ends before the second half of the test, which
        // reads its faults from a list instead of the log.
        eng::Log::Capture log;
        EXPECT_FALSE(SalesCollection::LoadFromTextAsset("data/no_sales"));
        int lines = 0;
        for (const auto& line : log.lines()) {
            // Counts just the lines that name the file, so unrelated log output can't upset the
            // expected 1.
            lines += line.text.find("data/no_sales") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1);
    }
    std::vector<std::string> errors;
    // Well-formed XML with a foreign root: the reader must refuse it by its root element and
    // return null, not an empty collection.
    EXPECT_FALSE(read("<shop_templates/>", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/sales"), std::string::npos) << errors[0];
}

// The shipped sales read cleanly, cover every item section and both banks, and name only entries the
// catalogues sell.
TEST_F(SalesDefinitionsTest, TheShippedSalesCoverEveryCategoryAndNameRealEntries) {
    std::vector<std::string> errors;
    const auto text = DesignDocument::LoadText(SalesCollection::kPath);
    ASSERT_TRUE(text);
    const auto sales = read(*text, errors);
    ASSERT_TRUE(sales);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GT(sales->DownTimeMax, 0);
    EXPECT_LE(sales->DownTimeMin, sales->DownTimeMax);
    // Gathers categories over all three catalogues. A category passes the check below if at least
    // one catalogue and sale reach it.
    std::vector<ShopCategory> covered;
    // The same sales run against whichever catalogue is in use, so an entry named by a group sale
    // must exist in each of the three.
    for (const char* group : {"data/shopA", "data/shopB", "data/shopIOS"}) {
        const auto shop = ShopCollection::LoadFromTextAsset(group);
        ASSERT_TRUE(shop) << group;
        for (const auto& sale : sales->AutoSales) {
            SCOPED_TRACE(sale->Name);
            EXPECT_GT(sale->Duration, 0);
            EXPECT_GT(sale->Weight, 0);
            if (const auto* d = dynamic_cast<const GroupDiscountGoodSale*>(sale.get())) {
                for (const auto& r : d->SaleGoods) {
                    ASSERT_TRUE(shop->GetTemplate(r.ShopName)) << group << " " << r.ShopName;
                    // A group sale names entries, not categories, so what it covers is looked up
                    // in the catalogue. The assertion above keeps a missing entry from being
                    // dereferenced here.
                    covered.push_back(shop->GetTemplate(r.ShopName)->Category);
                }
            } else if (const auto* b = dynamic_cast<const GroupBonusGoodSale*>(sale.get())) {
                for (const auto& r : b->SaleGoods) {
                    ASSERT_TRUE(shop->GetTemplate(r.ShopName)) << group << " " << r.ShopName;
                    covered.push_back(shop->GetTemplate(r.ShopName)->Category);
                }
            } else if (const auto* cd = dynamic_cast<const CategoryDiscountSale*>(sale.get())) {
                for (const auto& r : cd->CategoriesSale) {
                    covered.push_back(r.SaleCategory);
                }
            } else if (const auto* cb = dynamic_cast<const CategoryBonusSale*>(sale.get())) {
                for (const auto& r : cb->CategoriesSale) {
                    covered.push_back(r.SaleCategory);
                }
            }
        }
    }
    // Walks the enum's own name table, so a newly added category fails here until a shipped sale
    // covers it.
    for (const auto& [name, category] : eng::EnumNames<ShopCategory>::entries) {
        EXPECT_NE(std::find(covered.begin(), covered.end(), category), covered.end()) << name;
    }
    for (const char* key : {"#Discount", "#Bonus", "#HudSale"}) {
        for (const char* language : {"EN", "RU", "BR", "TH", "KO"}) {
            Localization::instance().SetLanguage(language, false);
            // A key missing from the table comes back unchanged, so getting the key itself means
            // the translation is absent.
            EXPECT_NE(Localization::GetText(key), key) << key << " in " << language;
        }
    }
}

// A sale checker of its own in an empty scene, on the network clock at 10:00.
class SalesCheckerTest : public test::HeadlessTest {
protected:
    // The clock is set before the component exists, so nothing it does on creation runs without
    // network time. The assertion shows that the checker has already registered itself as Instance
    // when AddComponent returns.
    void SetUp() override {
        test::HeadlessTest::SetUp();
        at(kTen);
        checker = eng::GameObject::Create("Sales")->AddComponent<SalesChecker>();
        ASSERT_EQ(SalesChecker::Instance, checker);
    }
    static void at(const plat::DateTime& time) { MyNetworkTime::useForTests(time); }
    // Asks for the state anew on each call. That matters once the world type changes, since the
    // same call then yields a different object.
    static std::shared_ptr<CurrentUserSale> state() { return ParseObjects::instance().CurrentUserSale(); }
    // Builds a plain sale of one minute without a start time, which the draw fills in.
    static std::shared_ptr<Sale> weighted(float weight, const std::string& name) {
        auto sale = std::make_shared<Sale>();
        sale->Weight = weight;
        sale->Name = name;
        sale->Duration = 60;
        return sale;
    }

    // Not owned here: the component belongs to the game object made in SetUp.
    SalesChecker* checker = nullptr;
};

// The first sale whose running sum reaches r in [0, W] wins: a tie and r = 0 go to the earlier one.
TEST_F(SalesCheckerTest, TheDrawTakesTheFirstSaleWhoseRunningSumReachesTheDraw) {
    struct Case {
        const char* what;
        std::vector<float> weights;
        int first;  // how many of 400 draws take the first sale, at least
        int most;   // and at most
    };
    // With weights 1 and 3 the sum is 4, and r up to 1 takes the first sale, so about 100 of 400
    // draws are expected. The standard deviation is the root of 400 * 0.25 * 0.75, about 8.7, so
    // the limits 70 and 130 lie some 3.5 deviations away and a chance failure is rare.
    const Case cases[] = {
        {"all weights 0: always the first", {0, 0}, 400, 400},
        {"the second adds nothing: a tie at every r", {5, 0}, 400, 400},
        {"the first weighs nothing: only r = 0 takes it", {0, 5}, 0, 1},
        {"weights 1 and 3: about a quarter", {1, 3}, 70, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<Sale>> sales;
        for (float w : c.weights) {
            sales.push_back(weighted(w, "sale" + std::to_string(sales.size())));
        }
        int first = 0;
        for (int i = 0; i < 400; ++i) {
            // Cleared before each draw, so the assertion after it proves that this draw set a sale
            // and not an earlier one.
            state()->ActiveSale.reset();
            checker->ChooseNewSale(sales);
            ASSERT_TRUE(state()->ActiveSale);
            // Compares pointers: the state must hold the very object from the list, so the start
            // time is written into the shared definition rather than a copy.
            first += state()->ActiveSale == sales[0] ? 1 : 0;
            EXPECT_EQ(state()->ActiveSale->StartTime, kTen) << "a drawn sale starts now";
        }
        EXPECT_GE(first, c.first);
        EXPECT_LE(first, c.most);
    }
}

// Nothing to draw starts a down time within the document's range rather than a sale.
TEST_F(SalesCheckerTest, AnEmptyDrawStartsADownTime) {
    // An empty list leaves nothing to fall back on, so the checker must take the other branch and
    // time a pause from now.
    checker->ChooseNewSale({});
    EXPECT_FALSE(state()->ActiveSale);
    EXPECT_EQ(state()->CurrentDownTimeStart, kTen);
    const auto sales = ParseObjects::instance().Sales();
    ASSERT_TRUE(sales);
    EXPECT_GE(state()->CurrentDownTime, sales->DownTimeMin);
    EXPECT_LE(state()->CurrentDownTime, sales->DownTimeMax);
}

// The steps' transitions on the network clock: a down time ends strictly after its span, a sale runs
// strictly inside its window, and a step makes one transition at most.
TEST_F(SalesCheckerTest, EachStepMakesAtMostOneTransitionOnTheNetworkClock) {
    // The checker works on this same object, so setting its fields puts the checker in the wanted
    // phase without waiting for a draw.
    auto s = state();
    s->CurrentDownTimeStart = kTen;
    s->CurrentDownTime = 90;
    // Exactly 90 seconds have passed and 90 is not greater than 90, so the pause holds for one
    // more second.
    at(kTen.addSeconds(90));
    EXPECT_FALSE(checker->SaleCheck()) << "10:01:30 still waits";
    at(kTen.addSeconds(91));
    EXPECT_TRUE(checker->SaleCheck()) << "10:01:31 draws";
    ASSERT_TRUE(s->ActiveSale);
    EXPECT_EQ(s->ActiveSale->StartTime, kTen.addSeconds(91));

    // At the very instant of its start a sale counts as over.
    EXPECT_FALSE(checker->SaleCheck());
    // The clock hasn't moved since the draw, so zero seconds have passed, which is not strictly
    // inside the window. The sale is dropped and the next pause is counted from this instant.
    EXPECT_FALSE(s->ActiveSale);
    EXPECT_EQ(s->CurrentDownTimeStart, kTen.addSeconds(91));

    // An hour's sale drawn at 12:00 runs at 12:59:59 and ends at 13:00.
    auto hour = std::make_shared<Sale>();
    // 7200 seconds after 10:00 is 12:00. Putting the sale straight into the state avoids the
    // random draw, so its length is known.
    hour->StartTime = kTen.addSeconds(2 * 3600);
    hour->Duration = 3600;
    s->ActiveSale = hour;
    // 10799 seconds after 10:00 is 12:59:59, the last whole second inside the window.
    at(kTen.addSeconds(3 * 3600 - 1));
    EXPECT_TRUE(checker->SaleCheck());
    at(kTen.addSeconds(3 * 3600));
    // The old pause began at 10:01:31 and now has no length, so it would count as long over. That
    // makes this the hard case: a step that went on after ending the sale could draw at once, and
    // must not.
    s->CurrentDownTime = 0;
    EXPECT_FALSE(checker->SaleCheck()) << "ended, and no new sale in the same step";
    // Zeroed again because the step that ended the sale may have chosen a span of its own. One
    // second later, 1 is greater than 0 and the draw goes ahead.
    s->CurrentDownTime = 0;  // a down time of nothing: the next step draws
    at(kTen.addSeconds(3 * 3600 + 1));
    EXPECT_TRUE(checker->SaleCheck());
}

// Without network time a step changes nothing; a stored sale then applies nowhere, nor after its window.
TEST_F(SalesCheckerTest, ASaleAppliesOnlyOnNetworkTimeAndInsideItsWindow) {
    auto discount = std::make_shared<CategoryDiscountSale>();
    discount->CategoriesSale.push_back({});
    discount->CategoriesSale[0].SaleCategory = ShopCategory::Resources;
    discount->CategoriesSale[0].SaleCostCoef = 0.5f;
    discount->StartTime = kTen;
    discount->Duration = 60;
    state()->ActiveSale = discount;
    // The category is left at its default. The expected 10 below depends on that default being
    // Resources, the category the sale covers.
    ShopTemplate wood;
    wood.name = "wood";
    wood.cost = 20;

    at(kTen.addSeconds(30));
    // 20 * 0.5 is 10, at 30 seconds into a window of 60.
    EXPECT_EQ(SalesChecker::GetCurrentCostAmount(wood).newCost, 10);
    at(kTen.addSeconds(61));
    // The sale is still stored, since no step has run to end it. The price lookup must check the
    // window itself, or players would pay the sale price until the next step.
    EXPECT_EQ(SalesChecker::GetCurrentCostAmount(wood).newCost, 20) << "past its window, before any step";
    // This value stands for having no network time. The step must neither end the stored sale nor
    // start another, and prices fall back to the catalogue.
    at(NISTDate::UTC_TIME);
    checker->CheckSales();
    EXPECT_EQ(state()->ActiveSale, discount) << "no step without network time";
    EXPECT_FALSE(SalesChecker::AppliedSale());
    EXPECT_EQ(SalesChecker::GetCurrentCostAmount(wood).newCost, 20);
}

// Prices and extra amounts of each kind, rounded down in single precision and never below 0.
TEST_F(SalesCheckerTest, EachKindGivesItsPriceOrExtraAndNeverANegativePrice) {
    // Makes an entry with one item line for each amount. An empty list gives an entry that grants
    // no items, which the bonus case below needs.
    const auto entry = [](float cost, std::vector<int> amounts,
                          ShopCategory category = ShopCategory::Weapons) {
        ShopTemplate e;
        e.name = "entry";
        e.cost = cost;
        e.Category = category;
        for (int a : amounts) {
            ShopTemplateActionsItems line;
            line.name = "Wood";
            line.amount = a;
            e.items.push_back(line);
        }
        return e;
    };
    // This and the next three helpers each build a sale with a single rule that fits the entry
    // above, by category Weapons or by the name \"entry\". Neither start nor duration is set, so
    // they suit CostAmountUnder, which works without the window.
    const auto categoryDiscount = [](float coef) {
        auto s = std::make_shared<CategoryDiscountSale>();
        s->CategoriesSale.push_back({});
        s->CategoriesSale[0].SaleCategory = ShopCategory::Weapons;
        s->CategoriesSale[0].SaleCostCoef = coef;
        return std::shared_ptr<Sale>(s);
    };
    const auto categoryBonus = [](float coef) {
        auto s = std::make_shared<CategoryBonusSale>();
        s->CategoriesSale.push_back({});
        s->CategoriesSale[0].SaleCategory = ShopCategory::Weapons;
        s->CategoriesSale[0].SaleQuantityCoef = coef;
        return std::shared_ptr<Sale>(s);
    };
    const auto groupDiscount = [](float cost) {
        auto s = std::make_shared<GroupDiscountGoodSale>();
        s->SaleGoods.push_back({});
        s->SaleGoods[0].ShopName = "entry";
        s->SaleGoods[0].ShopNewCost = cost;
        return std::shared_ptr<Sale>(s);
    };
    const auto groupBonus = [](int amount) {
        auto s = std::make_shared<GroupBonusGoodSale>();
        s->SaleGoods.push_back({});
        s->SaleGoods[0].ShopName = "entry";
        s->SaleGoods[0].AddItemsAmount = amount;
        return std::shared_ptr<Sale>(s);
    };
    struct Case {
        const char* what;
        std::shared_ptr<Sale> sale;
        ShopTemplate entry;
        // The order is covered, newCost, addAmount. covered tells that the sale names the entry,
        // not that anything changes: a bonus of 1.2 on 3 items is covered and still adds 0.
        SalesChecker::CostAmount expected;
    };
    // Single precision decides some results. 0.7f is a little below 0.7, and 100 times it is
    // 69.9999988, which rounds to 70 as a float but would be cut to 69 in double. 99 * 0.75 is
    // 74.25 and gives 74. For bonuses the part above 1 counts: 10 at 1.5 gains 5, 3 at 1.2 gains
    // 0.6 and so 0, 5 at 1.2 gains 1.
    const Case cases[] = {
        {"no sale", nullptr, entry(100.9f, {10}), {false, 100, 0}},
        {"a plain sale", std::make_shared<Sale>(), entry(100, {10}), {false, 100, 0}},
        {"discount 0.7 on 100", categoryDiscount(0.7f), entry(100, {10}), {true, 70, 0}},
        {"discount 0.75 on 99", categoryDiscount(0.75f), entry(99, {10}), {true, 74, 0}},
        {"a discount of another category",
         categoryDiscount(0.7f),
         entry(100, {10}, ShopCategory::Clothes),
         {false, 100, 0}},
        {"a negative factor", categoryDiscount(-2), entry(100, {10}), {true, 0, 0}},
        {"group discount 49.9", groupDiscount(49.9f), entry(100, {10}), {true, 49, 0}},
        {"a negative new cost", groupDiscount(-5), entry(100, {10}), {true, 0, 0}},
        {"bonus 1.5 on 10", categoryBonus(1.5f), entry(100, {10}), {true, 100, 5}},
        {"bonus 1.2 on 3", categoryBonus(1.2f), entry(100, {3}), {true, 100, 0}},
        {"bonus 1.2 on 5", categoryBonus(1.2f), entry(100, {5}), {true, 100, 1}},
        {"bonus on an entry without items", categoryBonus(1.5f), entry(100, {}), {true, 100, 0}},
        {"a bonus below 1 takes nothing", categoryBonus(0.5f), entry(100, {10}), {true, 100, 0}},
        {"group bonus 3", groupBonus(3), entry(100, {10}), {true, 100, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the sale as an argument instead of reading the shared state or the clock, so null
        // can stand for no sale.
        const SalesChecker::CostAmount got = SalesChecker::CostAmountUnder(c.sale.get(), c.entry);
        EXPECT_EQ(got.covered, c.expected.covered);
        EXPECT_EQ(got.newCost, c.expected.newCost);
        EXPECT_EQ(got.addAmount, c.expected.addAmount);
    }
}

// The state keeps a running sale whole, and each world type keeps its own file and its own state.
TEST_F(SalesCheckerTest, TheStateIsSavedWholeAndKeptPerWorldType) {
    auto discount = std::make_shared<CategoryDiscountSale>();
    discount->Name = "tools";
    discount->StartTime = kTen;
    discount->Duration = 3600;
    discount->CategoriesSale.push_back({});
    discount->CategoriesSale[0].SaleCategory = ShopCategory::Instruments;
    discount->CategoriesSale[0].SaleCostCoef = 0.75f;
    state()->ActiveSale = discount;
    checker->SaveAllSales();  // without a state taken by a step: nothing
    // Taking the state is what gives the checker something to save, so the second SaveAllSales
    // writes the file that the first one didn't.
    checker->State();
    checker->SaveAllSales();

    // The flag selects both the state that state() returns and the file used for loading and
    // saving. It is global, so the test sets it back before any assertion that could leave the
    // function early.
    QualityManager::isLow = true;
    const auto pixel = state();
    EXPECT_FALSE(pixel->ActiveSale) << "the pixel world starts its own state";
    pixel->CurrentDownTime = 42;
    checker->SaveAllSales();
    QualityManager::isLow = false;

    // Reads the file rather than the live state. The pixel world was saved after this one, so
    // finding the sale here also shows that the second save didn't overwrite it.
    const auto normal = CurrentUserSale::LoadFromPersistentData();
    ASSERT_TRUE(normal && normal->ActiveSale);
    // Hides the read() helper inside this test. The cast shows that the kind of sale survives the
    // file, not just the base fields.
    const auto* read = dynamic_cast<const CategoryDiscountSale*>(normal->ActiveSale.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name, "tools");
    EXPECT_EQ(read->StartTime, kTen);
    EXPECT_EQ(read->Duration, 3600);
    ASSERT_EQ(read->CategoriesSale.size(), 1u);
    EXPECT_EQ(read->CategoriesSale[0].SaleCategory, ShopCategory::Instruments);
    EXPECT_FLOAT_EQ(read->CategoriesSale[0].SaleCostCoef, 0.75f);
    EXPECT_TRUE(std::filesystem::exists(Veldrin::LoadSaveHelper::currentFile("data-Low/currentSales")));
    QualityManager::isLow = true;
    const auto low = CurrentUserSale::LoadFromPersistentData();
    // Restored before the assertion below, because a failing ASSERT returns at once and would
    // leave the flag set for later tests.
    QualityManager::isLow = false;
    ASSERT_TRUE(low);
    EXPECT_FALSE(low->ActiveSale);
    EXPECT_EQ(low->CurrentDownTime, 42);
}

// A current file that does not read yields its Old copy; neither gives a fresh state that draws at once.
TEST_F(SalesCheckerTest, ADamagedStateFallsBackToItsOldCopyOrStartsFresh) {
    auto first = std::make_shared<CurrentUserSale>();
    first->CurrentDownTime = 11;
    // Handing a state to ParseObjects also writes it to its file, and the file written before is
    // kept as the Old copy. Two different down times, 11 and 22, tell the copies apart.
    ParseObjects::instance().CurrentUserSale(first);
    auto second = std::make_shared<CurrentUserSale>();
    second->CurrentDownTime = 22;
    ParseObjects::instance().CurrentUserSale(second);  // the first becomes the Old copy
    // The writes to this path use temporary streams that close at the end of their statement, so
    // the damaged text is in the file before the next load.
    const auto current = Veldrin::LoadSaveHelper::currentFile(CurrentUserSale::Path());
    { std::ofstream(current, std::ios::trunc) << "not a sale state\n"; }
    const auto old = CurrentUserSale::LoadFromPersistentData();
    ASSERT_TRUE(old);
    EXPECT_EQ(old->CurrentDownTime, 11);

    // Now neither copy can help: the Old one is removed and the current one is damaged again, in
    // case the load above put a good file in its place.
    std::filesystem::remove(Veldrin::LoadSaveHelper::oldFile(CurrentUserSale::Path()));
    { std::ofstream(current, std::ios::trunc) << "not a sale state\n"; }
    const auto fresh = CurrentUserSale::LoadFromPersistentData();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->ActiveSale);
    // No sale and a pause of 0 mean that the first later step finds the pause over and draws. The
    // load must give such a state and not null.
    EXPECT_EQ(fresh->CurrentDownTime, 0);
}

// The shipped game with the shop open on the item tab, on the network clock at 10:00.
class SalesShopTest : public test::NewGameTest {
protected:
    // The order matters: the game starts first, then the clock is fixed and any running sale
    // removed, and time is stepped so that the interface and its checker exist before they are
    // asserted. The shop tab opens last, with two frames to settle.
    void SetUp() override {
        test::NewGameTest::SetUp();
        Localization::instance().SetLanguage("EN", false);
        startNewGame();
        // A fatal assertion inside startNewGame returns from that helper only, so it has to be
        // asked for here before going on with a half-started game.
        if (HasFatalFailure()) {
            return;
        }
        MyNetworkTime::useForTests(kTen);
        test::noSale();
        step(1.1f);
        shop = Veldrin::Interface::Game::Shop::PanelShop::Current();
        ASSERT_TRUE(shop && shop->SalesAddon);
        ASSERT_TRUE(SalesChecker::Instance) << "the checker runs once the interface has loaded";
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Shop);
        frames(2);
    }
    // A null object counts as not shown. A test that expects something hidden therefore also
    // passes when the object is absent.
    static bool shown(eng::GameObject* object) { return object && object->activeSelf(); }
    // Gives one flag per section image, in the addon's order. In the expectations below, index 0
    // is Resources and index 2 is Weapons.
    std::vector<bool> marks() const {
        std::vector<bool> shownMarks;
        for (const auto& image : shop->SalesAddon->GroupSaleImages) {
            shownMarks.push_back(image && image->gameObject()->activeSelf());
        }
        return shownMarks;
    }
    static std::shared_ptr<ShopTemplate> entry(const std::string& name) {
        return ParseObjects::instance().shop()->GetTemplate(name);
    }
    // A reference to the live list, so a count needed for comparison has to be copied before the
    // purchase.
    static std::vector<PendingReward>& rewards() { return PendingRewards::instance().Rewards; }

    Veldrin::Interface::Game::Shop::PanelShop* shop = nullptr;
};

// A category discount marks its section, shows the sale price and the percent off beside the
// catalogue price, and the purchase charges the sale price.
TEST_F(SalesShopTest, ACategoryDiscountMarksItsSectionAndChargesTheReducedPrice) {
    auto sale = std::make_shared<CategoryDiscountSale>();
    sale->CategoriesSale.push_back({});
    sale->CategoriesSale[0].SaleCategory = ShopCategory::Resources;
    sale->CategoriesSale[0].SaleCostCoef = 0.7f;
    // Storing the sale changes nothing on screen by itself; CheckSales then brings the marks and
    // the button up to date.
    test::runningSale(sale);
    SalesChecker::Instance->CheckSales();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(shop->SalesAddon->GroupSaleText[0]->text(), "Sale");

    const auto wood = entry("shop_wood");  // 20 gold for 10 wood
    shop->SalesAddon->UpdateShopItemSale(wood);
    EXPECT_TRUE(shown(shop->SalesAddon->NewPricePlank.get()));
    // 20 * 0.7 is 14, and the factor 0.7 leaves 30 percent off.
    EXPECT_EQ(shop->SalesAddon->NewPriceText->text(), "14");
    EXPECT_EQ(shop->SalesAddon->PricePercentCoefText->text(), "-30%");
    EXPECT_FALSE(shown(shop->SalesAddon->NewQuantityRibbon.get()));

    Balance::golds(100);
    MyPlayer::instance().items.Items.clear();
    const std::size_t before = rewards().size();
    shop->BuyItem(wood, "Shop");
    // 100 - 14 is 86. The goods arrive as one new pending reward with the catalogue's 10 wood,
    // since a discount changes the price and not the amount.
    EXPECT_FLOAT_EQ(Balance::golds(), 86);
    ASSERT_EQ(rewards().size(), before + 1);
    EXPECT_EQ(rewards().back().items.at(0)->amount, 10);

    // The HUD's button shows the sale, and opens the shop on its tab.
    ASSERT_TRUE(SceneController::instance && SceneController::instance->SalesButton);
    EXPECT_TRUE(SceneController::instance->SalesButton->gameObject()->activeSelf());

    // Its window passed: the next step ends it, and the catalogue price is back, on the entry in view too.
    MyNetworkTime::useForTests(kTen.addSeconds(2 * 86400));
    SalesChecker::Instance->CheckSales();
    EXPECT_EQ(marks(), (std::vector<bool>(5, false)));
    EXPECT_FALSE(SceneController::instance->SalesButton->gameObject()->activeSelf());
    EXPECT_FALSE(shown(shop->SalesAddon->NewPricePlank.get())) << "the entry in view drops the sale price";
    shop->BuyItem(wood, "Shop");
    // 86 - 20 is 66, so the second purchase paid the full catalogue price.
    EXPECT_FLOAT_EQ(Balance::golds(), 66);
}

// A group bonus shows its extra on its entries and the purchase brings it; a category sale marks
// only item sections and takes its tab from its first category.
TEST_F(SalesShopTest, ABonusBringsItsExtraAndASaleTakesItsTabFromItsFirstCategory) {
    auto bonus = std::make_shared<GroupBonusGoodSale>();
    // One entry of Resources and two of Weapons: three rules, but two marks expected.
    for (const char* name : {"shop_wood", "shop_stone_sword", "shop_wooden_bow"}) {
        bonus->SaleGoods.push_back({});
        bonus->SaleGoods.back().ShopName = name;
        bonus->SaleGoods.back().AddItemsAmount = 5;
    }
    test::runningSale(bonus);
    SalesChecker::Instance->CheckSales();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true, false, false})) << "Weapons marked once";
    EXPECT_EQ(shop->SalesAddon->GroupSaleText[2]->text(), "Bonus");
    const auto wood = entry("shop_wood");
    shop->SalesAddon->UpdateShopItemSale(wood);
    EXPECT_TRUE(shown(shop->SalesAddon->NewQuantityRibbon.get()));
    EXPECT_EQ(shop->SalesAddon->MainItemsCounText->text(), "x10");
    EXPECT_EQ(shop->SalesAddon->AddedItemCountText->text(), "+5");
    EXPECT_FALSE(shown(shop->SalesAddon->NewPricePlank.get()));
    Balance::golds(100);
    MyPlayer::instance().items.Items.clear();
    shop->BuyItem(wood, "Shop");
    // A bonus leaves the price at 20, so 80 gold remain, while the reward grows from 10 to 15.
    EXPECT_FLOAT_EQ(Balance::golds(), 80);
    ASSERT_FALSE(rewards().empty());
    EXPECT_EQ(rewards().back().items.at(0)->amount, 15);

    auto categories = std::make_shared<CategoryDiscountSale>();
    // The bank category comes first on purpose for the checks below: it has no section image, so
    // index 2 alone is marked, yet it decides the tab.
    for (ShopCategory c : {ShopCategory::SAPPHIRE, ShopCategory::Weapons}) {
        categories->CategoriesSale.push_back({});
        categories->CategoriesSale.back().SaleCategory = c;
        categories->CategoriesSale.back().SaleCostCoef = 0.9f;
    }
    test::runningSale(categories);
    SalesChecker::Instance->CheckSales();
    // Index 0 was marked under the bonus and is clear again, so the marks are worked out anew for
    // each sale and don't add up.
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(SalesChecker::Instance->_saleType, SaleType::Egg);
    // Acts on the sale type set by the last step, so CheckSales has to run first. The shop must
    // then stand on the sapphire tab, not on Weapons.
    SalesChecker::Instance->SalesGroopChoose();
    EXPECT_EQ(shop->selectType, ShopItemType::SAPPHIRE);
}

}  // namespace
