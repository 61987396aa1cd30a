/*
 * Checks that balance changes reach the wallet file, the event listeners and the on-screen
 * counter. The fixture registers a recorder for balance events after the base setup and removes it
 * before the base teardown. Tests change amounts through Balance, then compare what it returns,
 * what a fresh read of the file gives and which events arrived. The last test puts a counter
 * component on an object and follows its subscription as the object is enabled and disabled.
 */
#include "game/core/Balance.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "game/core/BalanceWindow.h"
#include "game/core/Events.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/persistence/BalanceDataCollection.h"
#include "tests/support/HeadlessFixture.h"

namespace {

struct BalanceEvents {
    std::vector<std::pair<Currency, int>> seen;
    void On(EventUpdateBalance& e) { seen.emplace_back(e.currency, e.delta); }
};

class BalanceTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The listener is registered by address, so TearDown has to remove it before the fixture
        // and its events member go away.
        Events::instance().AddListener(&events, &BalanceEvents::On);
    }
    void TearDown() override {
        Events::instance().RemoveListener(&events, &BalanceEvents::On);
        HeadlessTest::TearDown();
    }
    // What a fresh read of the wallet file gives.
    float storedGolds() { return Veldrin::Save::BalanceDataCollection::LoadFromPersistentData()->Golds; }

    BalanceEvents events;
};

TEST_F(BalanceTest, ChangesWriteTheFileAndRaiseOldMinusNewTruncated) {
    struct Case {
        float before;
        bool add;
        float value;
        float after;
        int delta;
    };
    // The delta is old minus new, cut toward zero: 10.7 to 10 leaves 0.7 and gives 0, while 5 plus
    // -20 is -15 and gives 20. A balance may go below zero, and a delta of 0 still raises one
    // event.
    const Case cases[] = {
        {100, true, 25, 125, -25}, {10.7f, false, 10, 10, 0}, {5, true, -20, -15, 20},
        {3, false, 3, 3, 0},       {0, true, 0.5f, 0.5f, 0},
    };
    for (const Case& c : cases) {
        Balance::golds(c.before);
        // Setting the starting amount is a change too, so its events are cleared before the one
        // under test.
        events.seen.clear();
        if (c.add) {
            Balance::Add(Currency::GOLD, c.value);
        } else {
            Balance::Set(Currency::GOLD, c.value);
        }
        EXPECT_FLOAT_EQ(Balance::golds(), c.after);
        EXPECT_FLOAT_EQ(storedGolds(), c.after);
        ASSERT_EQ(events.seen.size(), 1u);
        EXPECT_EQ(events.seen[0], std::make_pair(Currency::GOLD, c.delta)) << c.before << " -> " << c.after;
    }
}

TEST_F(BalanceTest, EachHeldCurrencyHasItsOwnAmountAndOthersAreIgnored) {
    Balance::Set(Currency::SAPPHIRE, 7);
    Balance::Add(Currency::ANCILLARY, 2);
    auto record = ParseObjects::instance().CurrentBalance();
    // The sapphire amount is kept in the record's CrystalEggs field.
    EXPECT_FLOAT_EQ(record->CrystalEggs, 7);
    EXPECT_FLOAT_EQ(record->Ancillary, 2);
    EXPECT_FLOAT_EQ(Balance::Get(Currency::SAPPHIRE), 7);
    EXPECT_FLOAT_EQ(Balance::golds(), 0);

    events.seen.clear();
    // These currencies have no stored amount: changes are dropped without an event and reads give
    // 0.
    for (Currency other : {Currency::ADS, Currency::REAL, Currency::SNUCK}) {
        Balance::Add(other, 10);
        Balance::Set(other, 10);
        EXPECT_FLOAT_EQ(Balance::Get(other), 0);
    }
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(BalanceTest, MoneyLinesAreAddedOneByOne) {
    std::vector<ShopTemplateActionsMoney> lines{
        {Currency::GOLD, 10}, {Currency::ADS, 5}, {Currency::GOLD, 3}};
    Balance::Add(lines);
    // The cast selects the pointer overload; a null list adds nothing.
    Balance::Add(static_cast<const std::vector<ShopTemplateActionsMoney>*>(nullptr));
    EXPECT_FLOAT_EQ(Balance::golds(), 13);
    // Gold goes 0, 10, 13, which gives -10 and then -3; the ADS line between them raises nothing.
    EXPECT_EQ(events.seen,
              (std::vector<std::pair<Currency, int>>{{Currency::GOLD, -10}, {Currency::GOLD, -3}}));
}

TEST_F(BalanceTest, TheFirstWalletComesFromThePreferences) {
    // The preferences are set before the first balance read, because that read creates the wallet
    // from them.
    engine().prefs().setFloat("BalanceGold", 120);
    engine().prefs().setFloat("BalanceCrystalEgg", 5);
    EXPECT_FLOAT_EQ(Balance::golds(), 120);
    EXPECT_FLOAT_EQ(Balance::crystalEgg(), 5);
    EXPECT_FLOAT_EQ(Balance::ancillary(), 0);
}

TEST_F(BalanceTest, CurrencyTexts) {
    EXPECT_EQ(Balance::GetNameLocalization(Currency::GOLD), "#CurrencyGOLD");
    EXPECT_EQ(Balance::GetDescriptionLocalization(Currency::SAPPHIRE), "#CurrencySAPPHIREDescription");
}

TEST_F(BalanceTest, CounterShowsItsCurrencyAndSubscribesOnce) {
    engine().scenes().CreateScene("Main");
    Balance::golds(12.5f);
    eng::GameObject* object = eng::GameObject::Create("Counter");
    // The object stays inactive until the currency is set, so enabling it shows sapphires, "0",
    // and not the 12.5 gold.
    object->SetActive(false);
    auto* counter = object->AddComponent<BalanceWindow>();
    counter->currency = Currency::SAPPHIRE;
    object->SetActive(true);
    EXPECT_EQ(counter->shownText, "0");
    EXPECT_TRUE(counter->isListener);

    counter->OnEnable();  // enabled twice without a disable
    EXPECT_EQ(Events::instance().ListenerCount<EventUpdateBalance>(),
              2u);  // this test's probe and one counter

    // A marker text shows whether the counter redraws: a gold change must leave it alone, a
    // sapphire change must replace it.
    counter->shownText = "untouched";
    Balance::golds(20);
    EXPECT_EQ(counter->shownText, "untouched");
    Balance::crystalEgg(1.25f);
    EXPECT_EQ(counter->shownText, "1.25");

    object->SetActive(false);
    EXPECT_FALSE(counter->isListener);
    // One disable is enough even after the double enable, leaving just the fixture's recorder.
    EXPECT_EQ(Events::instance().ListenerCount<EventUpdateBalance>(), 1u);
}

}  // namespace
