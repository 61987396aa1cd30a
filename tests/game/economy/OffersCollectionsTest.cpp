// The offer definitions: reading data/offer, its faults, and the shipped document.

#include "game/economy/OffersCollections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace Veldrin::Interface::Game::Offer;

// Feeds offer documents to the loader as text and checks three results: the fields that were
// filled, the faults that were reported and the offers that were left out. A test calls read,
// which hands the fixture's errors vector to LoadFromText, then inspects the returned collections
// directly or through names, which flattens them into strings that compare with a plain list. The
// vector is shared by the reads of a test, so its content belongs to the latest read. The last
// test takes the offers ParseObjects holds instead and checks them against icons, translations and
// the store's product document.
class OffersCollectionsTest : public test::HeadlessTest {
protected:
    std::shared_ptr<OffersCollections> read(const std::string& text) {
        // Table tests call this once per row. Without the clear, a fault left by an earlier row
        // could satisfy errorsMention for a later one.
        errors.clear();
        return OffersCollections::LoadFromText(text, "data/offer", errors);
    }
    // Every offer's name, list by list in document order.
    static std::vector<std::string> names(const OffersCollections& offers) {
        // The prefix tells where an offer survived: "l/a" is offer a in auto-offer list l, "sub/s"
        // is a subscription, and a bare name is a dated offer. A list that has lost all its offers
        // adds nothing here, so this result cannot tell an empty list from a dropped one.
        std::vector<std::string> all;
        for (const auto& list : offers.AutoOfferLists) {
            for (const auto& offer : list->IndividualAutoOffers) {
                all.push_back(list->Name + "/" + offer->Name);
            }
        }
        for (const auto& offer : offers.CommonDateOffers) {
            all.push_back(offer->Name);
        }
        for (const auto& offer : offers.Subscriptions) {
            all.push_back("sub/" + offer->Name);
        }
        return all;
    }
    bool errorsMention(const std::string& fragment) const {
        // One matching error is enough and further errors do not matter. A fragment such as
        // "data/offer:3:" pins both the file and the line without fixing the wording after it.
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(fragment) != std::string::npos; });
    }
    std::vector<std::string> errors;
};

// Every element and attribute of an offer lands in its field, for each of the three kinds.
TEST_F(OffersCollectionsTest, AnOfferReadsEveryRecord) {
    // Neighbouring attributes get different numbers, such as delay 2 beside delay_max 3 and
    // time_min 5 beside time_max 6, so a value read into the wrong field of a pair shows up.
    auto offers = read(R"(<offer_collections version="3" after_start="90">
  <auto_offers>
    <auto_offer_list Name="deals" Down_time_min="60" Down_time_max="120" next_start="2030-01-02T03:04:05Z">
      <Offer name="a" weight="2.5" currency="ADS" cost="0"/>
    </auto_offer_list>
  </auto_offers>
  <common_date_offer>
    <timed name="card" one_buy="true" one_vision="true" cost_old="9" active_now="true" currency="SAPPHIRE"
           cost="4.5" sort="-2">
      <interface ui="Common_Div" icon="SAPPHIRE" text="#T" awards_ui="Retro_Rays"/>
      <period period="10" delay="2" delay_max="3" count="4" current_count="1" set_time="2030-01-01T00:00:00Z"
              next_reset="2030-01-01T00:00:10Z" delay_stop="2030-01-01T00:00:02Z" view_offer="false"/>
      <valuable><add_item name="Wood" amount="3"/><add_money currency="GOLD" amount="5"/></valuable>
      <simple><add_pet name="Raptor" color="BLUE" weight="1"/></simple>
      <times actual_start_time="2030-01-01T00:00:00Z" duration="60" after_start="30"
             start_time="2029-01-01T00:00:00Z" end_time="2031-01-01T00:00:00Z"/>
      <card interval="86400" quantity="7" card_start="2030-01-01T00:00:00Z">
        <claimed_intervals><int>0</int><int>2</int></claimed_intervals>
        <add_money currency="GOLD" amount="100" int_number="1"/>
      </card>
      <chains chain="a" time_min="5" time_max="6" current_chain_time="2030-01-01T00:00:05Z"/>
    </timed>
  </common_date_offer>
  <subscriptions><subscription name="sub" currency="REAL"><card interval="60"/></subscription></subscriptions>
</offer_collections>)");
    ASSERT_TRUE(offers);
    // The streamed part is evaluated only when the expectation fails, which means errors has an
    // entry, so front() is never called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(offers->Version, 3);
    EXPECT_FLOAT_EQ(offers->AfterStart, 90);
    // This has to be an ASSERT, because the next line indexes the first list without a check.
    ASSERT_EQ(offers->AutoOfferLists.size(), 1u);
    const auto& list = *offers->AutoOfferLists[0];
    EXPECT_EQ(list.Name, "deals");
    EXPECT_FLOAT_EQ(list.DownTimeMin, 60);
    EXPECT_FLOAT_EQ(list.DownTimeMax, 120);
    EXPECT_EQ(list.NextStart, plat::DateTime(2030, 1, 2, 3, 4, 5));
    // Comparing addresses shows that Item hands out the list held in AutoOfferLists and not a copy
    // of it.
    EXPECT_EQ(offers->Item("deals").get(), &list);
    // The lookup by name is case-sensitive: "Deals" does not find "deals".
    EXPECT_FALSE(offers->Item("Deals"));
    EXPECT_FLOAT_EQ(list.IndividualAutoOffers.at(0)->Weight, 2.5f);

    // at(0) throws when the offer was left out, so a rejected offer fails the test here instead of
    // reading outside the vector.
    const TimedOffer& card = *offers->CommonDateOffers.at(0);
    EXPECT_TRUE(card.OneBuy && card.OneVision && card.ActiveNow);
    EXPECT_EQ(card.Currency, Currency::SAPPHIRE);
    EXPECT_FLOAT_EQ(card.Cost, 4.5f);
    EXPECT_FLOAT_EQ(card.OldCost, 9);
    EXPECT_EQ(card.Sort, -2);
    EXPECT_EQ(card.InterfaceParams->InterfaceVariant, "Common_Div");
    EXPECT_EQ(card.InterfaceParams->ImagePath, "SAPPHIRE");
    EXPECT_EQ(card.InterfaceParams->OfferText, "#T");
    EXPECT_EQ(card.InterfaceParams->AwardsUi, AwardInterfaceType::Retro_Rays);
    EXPECT_FLOAT_EQ(card.AdsProperty->DelayMax, 3);
    EXPECT_FLOAT_EQ(card.AdsProperty->CurrentCount, 1);
    EXPECT_EQ(card.AdsProperty->ResetTime, plat::DateTime(2030, 1, 1, 0, 0, 10));
    EXPECT_FALSE(card.AdsProperty->ViewOffer);
    EXPECT_EQ(card.ValuableRewards->Items.at(0)->amount, 3);
    EXPECT_EQ(card.ValuableRewards->Money.at(0)->amount, 5);
    EXPECT_EQ(card.SimpleRewards->Pet.at(0)->color, NPCColorEnum::BLUE);
    EXPECT_EQ(card.TimeParams->Duration, 60.0f);
    EXPECT_EQ(card.TimeParams->EndTime, plat::DateTime(2031, 1, 1));
    EXPECT_EQ(card.Card->Quantity, 7);
    // The whole list is compared, so order counts as well. The gap matters too: intervals 0 and 2
    // are claimed and 1 is not, which a mere count could not express.
    EXPECT_EQ(card.Card->ClaimedIntervals, (std::vector<int>{0, 2}));
    EXPECT_EQ(card.Card->Money.at(0)->IntervalNumber, 1);
    EXPECT_EQ(card.ChainParams->ChainName, "a");
    EXPECT_FLOAT_EQ(card.ChainParams->TimeMax, 6);

    // What the document leaves out keeps the defaults: a card without claims has no list.
    const Subscription& sub = *offers->Subscriptions.at(0);
    // This asks whether a list exists at all, which is a different question from whether it has
    // entries.
    EXPECT_FALSE(sub.Card->ClaimedIntervals);
    EXPECT_FALSE(sub.Card->Quantity);
    EXPECT_FALSE(sub.TimeParams);
    // Only the offer priced in REAL is a store product. The card sold for SAPPHIRE and the ADS
    // offer of the same document must not appear.
    EXPECT_EQ(offers->StoreProducts(), (std::vector<std::string>{"sub"}));
}

// A list the document lacks reads as empty, so the scheduler and the store always have three lists.
TEST_F(OffersCollectionsTest, AbsentListsReadAsEmpty) {
    struct Case {
        const char* text;
        std::size_t lists, dated, subscriptions;
    };
    // Each row fills at most one of the three lists, so the other two expected sizes are zero. The
    // first row has no container element at all, and the later ones omit the version attribute
    // too, which must not count as a fault.
    const Case cases[] = {
        {R"(<offer_collections version="1"/>)", 0, 0, 0},
        {R"(<offer_collections><common_date_offer><timed name="t"/></common_date_offer></offer_collections>)",
         0, 1, 0},
        {R"(<offer_collections><subscriptions><subscription name="s"/></subscriptions></offer_collections>)",
         0, 0, 1},
        {R"(<offer_collections><auto_offers><auto_offer_list Name="l"/></auto_offers></offer_collections>)",
         1, 0, 0},
    };
    for (const Case& c : cases) {
        auto offers = read(c.text);
        // The source text serves as the label, since it is the only thing that tells the rows
        // apart in a failure.
        ASSERT_TRUE(offers) << c.text;
        EXPECT_TRUE(errors.empty()) << c.text;
        EXPECT_EQ(offers->AutoOfferLists.size(), c.lists) << c.text;
        EXPECT_EQ(offers->CommonDateOffers.size(), c.dated) << c.text;
        EXPECT_EQ(offers->Subscriptions.size(), c.subscriptions) << c.text;
    }
}

// A damaged offer or list is named with the file and its line and left out; the rest of the
// document still offers.
TEST_F(OffersCollectionsTest, ADamagedOfferIsNamedWithItsLineAndLeftOut) {
    // The fault is a fragment that some error must contain, while kept is the complete outcome in
    // the form names() produces.
    struct Case {
        const char* what;
        const char* text;
        const char* fault;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"a value that does not parse",
         "<offer_collections><common_date_offer>\n<timed name=\"ok\"/>\n<timed name=\"bad\" cost=\"x\"/>\n"
         "</common_date_offer></offer_collections>",
         "data/offer:3:",
         {"ok"}},
        {"a bad offer inside an auto-offer list keeps the list",
         "<offer_collections><auto_offers><auto_offer_list Name=\"l\">\n<Offer name=\"a\"/>\n"
         "<Offer name=\"b\" weight=\"heavy\"/>\n</auto_offer_list></auto_offers></offer_collections>",
         "data/offer:3:",
         {"l/a"}},
        {"a bad list attribute drops the list, and its offers' names are free again",
         "<offer_collections><auto_offers>\n<auto_offer_list Name=\"l\" Down_time_min=\"soon\">"
         "<Offer name=\"a\"/></auto_offer_list>\n</auto_offers>\n"
         "<common_date_offer><timed name=\"a\"/></common_date_offer></offer_collections>",
         "data/offer:2:",
         {"a"}},
        {"a name taken in another list",
         "<offer_collections><auto_offers><auto_offer_list Name=\"l\"><Offer name=\"a\"/></auto_offer_list>"
         "</auto_offers>\n<common_date_offer>\n<timed name=\"a\"/><timed name=\"b\"/></common_date_offer>"
         "</offer_collections>",
         "data/offer:3: offer \"a\" is a second offer of that name",
         {"l/a", "b"}},
        {"an offer without a name",
         "<offer_collections><common_date_offer>\n<timed cost=\"1\"/><timed name=\"b\"/></common_date_offer>"
         "</offer_collections>",
         "data/offer:2: offer \"\" has no name",
         {"b"}},
        {"a negative price",
         "<offer_collections><subscriptions>\n<subscription name=\"s\" cost=\"-5\"/></subscriptions>"
         "</offer_collections>",
         "data/offer:2: offer \"s\" has the price -5",
         {}},
        {"an item the game does not know",
         "<offer_collections><common_date_offer>\n<timed name=\"t\"><valuable><add_item name=\"Gold_Bar\"/>"
         "</valuable></timed></common_date_offer></offer_collections>",
         "\"Gold_Bar\", which no item defines",
         {}},
        {"a creature on a card line the game does not know",
         "<offer_collections><common_date_offer>\n<timed name=\"t\"><card interval=\"60\"><add_pet "
         "name=\"Yeti\"/>"
         "</card></timed></common_date_offer></offer_collections>",
         "the pet \"Yeti\", which no creature defines",
         {}},
        {"a second list of one name",
         "<offer_collections><auto_offers><auto_offer_list Name=\"l\"><Offer name=\"a\"/></auto_offer_list>\n"
         "<auto_offer_list Name=\"l\"><Offer "
         "name=\"b\"/></auto_offer_list></auto_offers></offer_collections>",
         "data/offer:2: auto-offer list \"l\" is a second list",
         {"l/a"}},
    };
    for (const Case& c : cases) {
        auto offers = read(c.text);
        // A fault inside the document costs an offer or a list, never the whole collection, so
        // even a row that keeps nothing must return an object.
        ASSERT_TRUE(offers) << c.what;
        EXPECT_TRUE(errorsMention(c.fault))
            << c.what << ": " << (errors.empty() ? "no error" : errors.front());
        // Equality checks both halves at once: the damaged entry is gone, and the others are still
        // there in document order.
        EXPECT_EQ(names(*offers), c.kept) << c.what;
    }
}

// A document that is not the offers gives none, with the file named; a misspelt name is reported
// with its line (the reader would otherwise just skip it).
TEST_F(OffersCollectionsTest, ADocumentThatIsNotTheOffersGivesNone) {
    // Two different failures give the same result: this text breaks off inside a tag, while the
    // next document is well formed but has another root element.
    EXPECT_FALSE(read("<offer_collections><timed"));
    EXPECT_TRUE(errorsMention("data/offer:"));
    EXPECT_FALSE(read("<shop_templates/>"));
    EXPECT_TRUE(errorsMention("data/offer:"));

    auto offers = read(
        "<offer_collections>\n<common_date_offer><timed name=\"t\" prize=\"3\"/>"
        "</common_date_offer></offer_collections>");
    ASSERT_TRUE(offers);
    EXPECT_TRUE(errorsMention("data/offer:2:")) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(names(*offers), std::vector<std::string>{"t"});
}

// The shipped offers read without a fault, at a version that reaches a new player, and hold what
// the island sells: every way to pay, a card of daily intervals and a chain, each with a picture, a
// text in every language and, for real money, a store price.
TEST_F(OffersCollectionsTest, TheShippedOffersAreComplete) {
    const std::shared_ptr<OffersCollections> offers = ParseObjects::instance().Offers();
    ASSERT_TRUE(offers);
    // These offers were not loaded through read, so the errors vector says nothing about them and
    // the log has to be searched instead.
    EXPECT_FALSE(log.contains("data error")) << "data/offer has faults";
    EXPECT_GE(offers->Version, 1);

    // The kinds of offer are gathered as pointers to their common base, so one loop can check them
    // all. The pointers share ownership with the collections and nothing is copied.
    std::vector<std::shared_ptr<Offer>> all(offers->CommonDateOffers.begin(), offers->CommonDateOffers.end());
    all.insert(all.end(), offers->Subscriptions.begin(), offers->Subscriptions.end());
    for (const auto& list : offers->AutoOfferLists) {
        all.insert(all.end(), list->IndividualAutoOffers.begin(), list->IndividualAutoOffers.end());
    }
    std::set<Currency> currencies;
    for (const auto& offer : all) {
        currencies.insert(offer->Currency);
        // ASSERT, because the picture and the text are read through this pointer just below.
        ASSERT_TRUE(offer->InterfaceParams) << offer->Name;
        ASSERT_TRUE(offer->TimeParams) << offer->Name << ": the scheduler reads every offer's times";
        EXPECT_TRUE(eng::Resources::Load<eng::Sprite>("icon/" + offer->InterfaceParams->ImagePath))
            << offer->Name;
        for (const char* language : {"RU", "EN", "BR", "TH", "KO"}) {
            Localization::instance().SetLanguage(language, false);
            // A key that comes back unchanged counts as a missing translation, so each language is
            // checked by comparing the result with the key itself.
            EXPECT_NE(Localization::GetText(offer->InterfaceParams->OfferText),
                      offer->InterfaceParams->OfferText)
                << offer->Name << " in " << language;
        }
    }
    // The sets must be equal, so an offer in a fifth currency fails this just as a missing one
    // does.
    EXPECT_EQ(currencies,
              (std::set<Currency>{Currency::GOLD, Currency::SAPPHIRE, Currency::ADS, Currency::REAL}));

    // 86400 seconds make one day, and a quantity above 1 means the card really spans several of
    // them.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& offer) {
        return offer->Card && offer->Card->IntervalDuration == 86400 && offer->Card->Quantity > 1;
    })) << "a card of daily intervals";
    // The chain has to name an offer that exists. The name is looked up among all offers, not just
    // the dated ones, so a chain may follow a list offer or a subscription.
    EXPECT_TRUE(std::any_of(offers->CommonDateOffers.begin(), offers->CommonDateOffers.end(),
                            [&](const auto& offer) {
                                return offer->ChainParams &&
                                       std::any_of(all.begin(), all.end(), [&](const auto& o) {
                                           return o->Name == offer->ChainParams->ChainName;
                                       });
                            }))
        << "a chain behind another offer";

    const auto products = eng::Resources::Load<eng::TextAsset>("data/store_products");
    ASSERT_TRUE(products);
    const std::vector<std::string> real = offers->StoreProducts();
    // Without this the loop below would pass on an empty list and prove nothing.
    EXPECT_FALSE(real.empty());
    for (const std::string& name : real) {
        // The product document is searched as plain text. Both quotes belong to the pattern, so a
        // product whose name merely begins with this one does not count as its price.
        EXPECT_NE(products->text().find("name=\"" + name + "\""), std::string::npos)
            << name << " has no store price";
    }
}

}  // namespace
