// The player's offer state: its file, its load with the version merge, and its save.

#include "game/economy/OfferState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Resources.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/economy/CurrentUserOffers.h"
#include "game/economy/OffersCollections.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardPanel.h"
#include "game/persistence/SaveGeneration.h"
#include "game/quests/ActionEntityWhereFromOffer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Veldrin::Interface::Game::Offer;

const plat::DateTime kNow{2030, 5, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped content with a data/offer of the test's own: every other file is the real one.
class OfferStateTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        content_.linkContentWithout("data", "offer.xml");
        definitions(1, kCardPrice, 3);
        HeadlessTest::SetUp();
        MyNetworkTime::useForTests(kNow);
    }
    void TearDown() override {
        QualityManager::isLow = false;
        HeadlessTest::TearDown();
    }
    std::optional<fs::path> contentDir() const override { return content_.path(); }

    static constexpr float kCardPrice = 5;

    // Version `version`: a dated card offer at `cardPrice` sapphires with ads limits of `count` uses,
    // a second dated offer, an auto-offer list of one offer, and a subscription.
    void definitions(int version, float cardPrice, int count, const std::string& extra = {}) const {
        content_.write("data/offer.xml", R"(<offer_collections version=")" + std::to_string(version) + R"(">
  <auto_offers><auto_offer_list Name="deals" Down_time_min="60">
    <Offer name="deal" currency="GOLD" cost="10"><times duration="60"/></Offer>
  </auto_offer_list></auto_offers>
  <common_date_offer>
    <timed name="card" currency="SAPPHIRE" cost=")" +
                                             plat::formatFloat(cardPrice) + R"(">
      <interface ui="Common_Div" icon="SAPPHIRE" text="#OfferDailyCard"/>
      <period count=")" + std::to_string(count) +
                                             R"(" delay="5" delay_max="9"/>
      <times duration="0"/>
      <card interval="86400" quantity="7"><add_money currency="GOLD" amount="10" int_number="1"/></card>
    </timed>
    <timed name="plain" currency="GOLD" cost="1"><times duration="60"/></timed>)" +
                                             extra + R"(
  </common_date_offer>
  <subscriptions><subscription name="sub" currency="REAL"><times/></subscription></subscriptions>
</offer_collections>)");
    }

    // A new process over the same data folder.
    void restart() {
        restartEngine();
        MyNetworkTime::useForTests(kNow);
    }
    std::unique_ptr<OfferState> loaded() {
        auto state = std::make_unique<OfferState>();
        state->LoadOffers();
        return state;
    }
    static fs::path saves() { return eng::DataFolder::persistentDataPath(); }
    static fs::path stateFile() { return saves() / "data" / "currentOffers.xml"; }

    test::TempDir content_;
};

// A first start writes the empty state and reads it back: version 0, no first launch, four empty
// lists (the registry supplies the others); each world type has its own file.
TEST_F(OfferStateTest, AFirstStartWritesTheEmptyStatePerWorldType) {
    const auto state = ParseObjects::instance().CurrentUserOffers();
    ASSERT_TRUE(fs::exists(stateFile()));
    const std::string text = readFile(stateFile());
    EXPECT_NE(text.find("<current_user_offers"), std::string::npos);
    EXPECT_NE(text.find("version=\"0\""), std::string::npos);
    EXPECT_NE(text.find("<first_launch>0001-01-01T00:00:00</first_launch>"), std::string::npos) << text;
    for (const char* list :
         {"<buyed_offers />", "<looked_offers />", "<active_auto_offers />", "<expired_offers />"}) {
        EXPECT_NE(text.find(list), std::string::npos) << list;
    }
    EXPECT_EQ(text.find("<current_offers"), std::string::npos);
    ASSERT_TRUE(state->CurrentTimedOffers && state->CachedAutoOfferLists && state->CachedSubscriptions);
    EXPECT_TRUE(state->CachedTimedOffers->empty());

    QualityManager::isLow = true;
    EXPECT_NE(ParseObjects::instance().CurrentUserOffers(), state) << "the pixel world reads its own";
    EXPECT_TRUE(fs::exists(saves() / "data-Low" / "currentOffers.xml"));
}

// What is saved reads back as it was, the kinds of the mixed lists included, byte for byte.
TEST_F(OfferStateTest, TheStateReadsBackAsSaved) {
    {
        auto state = loaded();
        EXPECT_EQ(state->CachedTimedOffers.size(), 2u) << "a fresh state takes every definition";
        std::shared_ptr<TimedOffer> card = state->CachedTimedOffers.at(0);
        card->Card->CardStart = kNow;
        card->Card->ClaimedIntervals = std::vector<int>{0, 1};
        card->TimeParams->ActualStartTime = kNow;
        card->ActiveNow = true;
        state->CurrentTimedOffers.push_back(card);
        state->BuyedOffers->Add(card);
        state->BuyedOffers->Add(state->CachedAutoOfferLists.at(0)->IndividualAutoOffers.at(0));
        state->LookedOffers.push_back(state->CachedSubscriptions.at(0));
        state->CachedAutoOfferLists.at(0)->NextStart = kNow;
        state->SaveAllOffers();
    }
    const std::string saved = readFile(stateFile());
    EXPECT_NE(saved.find("xsi:type=\"timed\""), std::string::npos);
    EXPECT_NE(saved.find("xsi:type=\"auto\""), std::string::npos);
    EXPECT_NE(saved.find("xsi:type=\"subscription\""), std::string::npos);

    restart();
    auto state = loaded();
    ASSERT_EQ(state->BuyedOffers->count(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<TimedOffer>((*state->BuyedOffers)[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<AutoOffer>((*state->BuyedOffers)[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<Subscription>(state->LookedOffers.at(0)));
    EXPECT_EQ(state->CurrentTimedOffers.at(0)->Card->ClaimedIntervals, (std::vector<int>{0, 1}));
    EXPECT_NE(state->CurrentTimedOffers.at(0), state->CachedTimedOffers.at(0))
        << "each saved list reads as objects of its own";
    EXPECT_EQ(state->CachedAutoOfferLists.at(0)->NextStart, kNow);
    state->SaveAllOffers();
    EXPECT_EQ(readFile(stateFile()), saved);
}

// The merge runs only when the definitions' version is higher than the saved one: a bump refreshes
// prices and limits, keeps every piece of the player's state (a bought card's start and claims, a
// running offer's start, the uses left) and keeps what the new definition lacks.
TEST_F(OfferStateTest, AVersionBumpRefreshesDefinitionsAndKeepsWhatWasBought) {
    {
        auto state = loaded();
        std::shared_ptr<TimedOffer> card = state->CachedTimedOffers.at(0);
        card->Card->CardStart = kNow;
        card->Card->ClaimedIntervals = std::vector<int>{0, 1, 2};
        card->TimeParams->ActualStartTime = kNow;
        card->AdsProperty->CurrentCount = 2;
        card->AdsProperty->DelayMax = 4;
        state->CurrentTimedOffers.push_back(card);
        state->BuyedOffers->Add(card);
        state->SaveAllOffers();
    }
    struct Case {
        const char* what;
        int version;
        float price;
        bool merged;
    };
    const Case cases[] = {
        {"the same version with a new price is not picked up", 1, 8, false},
        {"a lower version is not merged", 0, 8, false},
        {"a higher version is", 2, 8, true},
    };
    for (const Case& c : cases) {
        definitions(c.version, c.price, 5);
        restart();
        auto state = loaded();
        ASSERT_EQ(state->CurrentTimedOffers.size(), 1u) << c.what;
        const TimedOffer& running = *state->CurrentTimedOffers.at(0);
        EXPECT_FLOAT_EQ(running.Cost, c.merged ? c.price : kCardPrice) << c.what;
        EXPECT_FLOAT_EQ(running.AdsProperty->Count, c.merged ? 5 : 3) << c.what;
        EXPECT_FLOAT_EQ(running.AdsProperty->CurrentCount, 2) << c.what;
        EXPECT_FLOAT_EQ(running.AdsProperty->DelayMax, 4)
            << c.what << ": a stored limit record keeps its own";
        EXPECT_EQ(running.Card->CardStart, kNow) << c.what;
        EXPECT_EQ(running.Card->ClaimedIntervals, (std::vector<int>{0, 1, 2})) << c.what;
        EXPECT_EQ(running.TimeParams->ActualStartTime, kNow) << c.what;
        // The cached entry of a running offer is not taken twice; its claims are kept as well.
        ASSERT_EQ(state->CachedTimedOffers.size(), c.merged ? 3u : 2u) << c.what << ": \"plain\" once more";
        EXPECT_EQ(state->CachedTimedOffers.at(0)->Card->ClaimedIntervals, (std::vector<int>{0, 1, 2}))
            << c.what;
    }

    // A definition that drops its card, limits and times leaves the stored ones in place.
    content_.write("data/offer.xml", R"(<offer_collections version="3"><common_date_offer>
      <timed name="card" currency="SAPPHIRE" cost="9"/></common_date_offer></offer_collections>)");
    restart();
    auto state = loaded();
    const TimedOffer& running = *state->CurrentTimedOffers.at(0);
    EXPECT_FLOAT_EQ(running.Cost, 9);
    ASSERT_TRUE(running.Card && running.AdsProperty && running.TimeParams && running.InterfaceParams);
    EXPECT_EQ(running.Card->ClaimedIntervals, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(state->CachedAutoOfferLists.size(), 1u) << "a list whose definition is gone stays";
}

// A dated offer that is cached and not running gets a second, fresh cache entry at a bump; the older
// one is refreshed. A new offer of a known list joins it.
TEST_F(OfferStateTest, ABumpAppendsWhatIsNew) {
    loaded()->SaveAllOffers();
    definitions(2, 7, 3, R"(<timed name="new" currency="GOLD"><times/></timed>)");
    content_.write("data/offer.xml",
                   readFile(content_.path() / "data/offer.xml")
                       .replace(readFile(content_.path() / "data/offer.xml").find("</auto_offer_list>"), 0,
                                R"(<Offer name="deal2" currency="GOLD"><times/></Offer>)"));
    restart();
    auto state = loaded();
    std::vector<std::string> cached;
    for (const auto& offer : state->CachedTimedOffers) {
        cached.push_back(offer->Name);
    }
    EXPECT_EQ(cached, (std::vector<std::string>{"card", "plain", "card", "plain", "new"}));
    EXPECT_FLOAT_EQ(state->CachedTimedOffers.at(0)->Cost, 7);
    ASSERT_EQ(state->CachedAutoOfferLists.size(), 1u);
    EXPECT_EQ(state->CachedAutoOfferLists.at(0)->IndividualAutoOffers.size(), 2u);
    EXPECT_EQ(state->CachedSubscriptions.size(), 2u);

    const std::shared_ptr<OffersCollections> definitions = ParseObjects::instance().Offers();
    EXPECT_NE(state->CachedTimedOffers.back(), definitions->CommonDateOffers.back())
        << "the state holds copies: running an offer never changes its definition";
}

// The first launch is the first check that has network time, never the clock's 1900 of a start
// without it; once set it stays through later starts.
TEST_F(OfferStateTest, TheFirstLaunchIsStampedAtTheFirstCheckWithNetworkTime) {
    MyNetworkTime::useForTests(NISTDate::UTC_TIME);
    auto state = loaded();
    EXPECT_EQ(state->FirstTimeLaunch, plat::DateTime::minValue());
    EXPECT_FALSE(state->StampFirstLaunch());
    state->SaveAllOffers();

    MyNetworkTime::useForTests(kNow);
    EXPECT_TRUE(state->StampFirstLaunch());
    EXPECT_EQ(state->FirstTimeLaunch, kNow);
    state->SaveAllOffers();

    restart();
    MyNetworkTime::useForTests(kNow.addDays(3));
    auto later = loaded();
    EXPECT_EQ(later->FirstTimeLaunch, kNow);
    EXPECT_FALSE(later->StampFirstLaunch());
}

// A file that is no state is set aside, with a line naming it, and the Old copy or an empty state
// takes its place; a state with damaged offers keeps the others.
TEST_F(OfferStateTest, ABadStateFileIsSetAsideAndWhatReadsIsKept) {
    struct Case {
        const char* what;
        const char* current;
        bool old;
        std::size_t bought;
    };
    const Case cases[] = {
        {"a wrong root, no Old copy", "<current_sales version=\"1\"/>", false, 0},
        {"malformed, no Old copy", "<current_user_offers><buyed_", false, 0},
        {"a wrong root, with a good Old copy", "<shop_templates/>", true, 1},
    };
    for (const Case& c : cases) {
        fs::remove_all(saves() / "data");
        fs::create_directories(saves() / "data");
        if (c.old) {
            std::ofstream(saves() / "data" / "currentOffersOld.xml")
                << R"(<current_user_offers version="1"><buyed_offers><Offer xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="timed" name="card"/></buyed_offers></current_user_offers>)";
        }
        std::ofstream(stateFile()) << c.current;
        restart();
        log.clear();
        auto state = loaded();
        EXPECT_EQ(state->BuyedOffers->count(), static_cast<int>(c.bought)) << c.what;
        if (!c.old) {
            EXPECT_TRUE(log.contains("currentOffers.xml")) << c.what;
            bool setAside = false;
            for (const auto& entry : fs::directory_iterator(saves() / "data")) {
                setAside |= entry.path().filename().string().starts_with("currentOffersCorrupt");
            }
            EXPECT_TRUE(setAside) << c.what;
        }
    }

    // One damaged offer among good ones: it is named with its line and left out, the rest is kept
    // and saved whole, so the next start reads it without a word.
    fs::remove_all(saves() / "data");
    fs::create_directories(saves() / "data");
    std::ofstream(stateFile())
        << "<current_user_offers xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "version=\"1\">\n<buyed_offers>\n"
           "<Offer xsi:type=\"timed\" name=\"card\"/>\n"
           "<Offer xsi:type=\"timed\" name=\"broken\" cost=\"lots\"/>\n"
           "<Offer name=\"kindless\"/>\n"
           "</buyed_offers>\n<cached_timed_offers><timed name=\"card\"/></cached_timed_offers>\n"
           "</current_user_offers>";
    restart();
    log.clear();
    auto state = loaded();
    ASSERT_EQ(state->BuyedOffers->count(), 1);
    EXPECT_EQ((*state->BuyedOffers)[0]->Name, "card");
    EXPECT_EQ(state->CachedTimedOffers.size(), 1u);
    EXPECT_TRUE(log.contains("currentOffers.xml:4:")) << "the damaged offer's line";
    EXPECT_TRUE(log.contains("currentOffers.xml:5:")) << "the offer without a kind";
    restart();
    log.clear();
    EXPECT_EQ(loaded()->BuyedOffers->count(), 1);
    EXPECT_FALSE(log.contains("offer state"));
}

// The state commits with the pending reward of its purchase, or not at all: a save that does not
// commit leaves neither on disk, and the memory follows the disk.
TEST_F(OfferStateTest, TheStateCommitsWithThePurchasesReward) {
    auto buy = [](OfferState& state) {
        Veldrin::SaveGeneration generation;
        std::shared_ptr<TimedOffer> card = state.CachedTimedOffers.at(0);
        RewardPanel::Show(card->Card->Items, card->Card->Money, card->Card->Pet, Currency::SAPPHIRE,
                          Veldrin::Incendent::ActionEntityWhereFromOffer(card->Name));
        state.BuyedOffers->Add(card);
        state.SaveAllOffers();
    };
    auto state = loaded();
    state->SaveAllOffers();

    Veldrin::SaveGeneration::stopCommitsAfterForTests(0);
    buy(*state);
    Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
    restart();
    EXPECT_TRUE(PendingRewards::instance().Rewards.empty());
    state = loaded();
    EXPECT_EQ(state->BuyedOffers->count(), 0);

    {
        Veldrin::SaveGeneration generation;
        state->BuyedOffers->Add(state->CachedTimedOffers.at(1));
        state->SaveAllOffers();
        Veldrin::SaveGeneration::fail();
    }
    EXPECT_EQ(state->BuyedOffers->count(), 0) << "the failed save is undone in memory";

    buy(*state);
    restart();
    EXPECT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    EXPECT_EQ(loaded()->BuyedOffers->count(), 1);
}

}  // namespace
