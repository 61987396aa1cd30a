#include "game/services/MyIAP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/services/LocalData.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using TRV::IAP::LocalData::LocalData;
using TRV::IAP::LocalData::PaymentsInfo;

// Stands in for the shop's grant: takes the purchases it is told to, and counts the rest.
struct GrantListener {
    void OnBuy(EventBuyItem& e) {
        heard.push_back(e.name + (e.receipt.empty() ? " without receipt" : ""));
        if (grant) {
            granted.push_back(e.name);
            committed.push_back(e.receipt);
            e.granted = true;
        }
    }
    void OnAsk(EventReceiptCommitted& e) {
        e.committed |= std::find(committed.begin(), committed.end(), e.receipt) != committed.end();
    }
    void OnStart(EventStartLoading&) { ++starts; }
    void OnEnd(EventEndLoading&) { ++ends; }

    bool grant = true;
    std::vector<std::string> heard;
    std::vector<std::string> granted;
    // The receipts its grants committed: what the grant's own save records.
    std::vector<std::string> committed;
    int starts = 0;
    int ends = 0;
};

class MyIAPTest : public test::HeadlessTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    void SetUp() override {
        content.write("data/store_products.xml",
                      "<store_products>\n"
                      "  <product name=\"gold_1\" price=\"149\" currency=\"RUB\"/>\n"
                      "  <product name=\"gold_2\" price=\"0\" currency=\"RUB\"/>\n"
                      "  <product name=\"pack_3\" price=\"2.99\" currency=\"USD\"/>\n"
                      "</store_products>\n");
        HeadlessTest::SetUp();
        startStore();
    }

    void TearDown() override {
        Events::instance().RemoveListener(&listener, &GrantListener::OnBuy);
        Events::instance().RemoveListener(&listener, &GrantListener::OnAsk);
        Events::instance().RemoveListener(&listener, &GrantListener::OnStart);
        Events::instance().RemoveListener(&listener, &GrantListener::OnEnd);
        HeadlessTest::TearDown();
    }

    // The game and its store as a new process finds them: the same files, the transactions the store
    // still holds, the same grant listener.
    void startStore() {
        service.reset();
        restartEngine();
        engine().scenes().CreateScene("Main");
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        Events::instance().AddListener(&listener, &GrantListener::OnBuy);
        Events::instance().AddListener(&listener, &GrantListener::OnAsk);
        Events::instance().AddListener(&listener, &GrantListener::OnStart);
        Events::instance().AddListener(&listener, &GrantListener::OnEnd);
        MyIAP::SetOfferProducts([] { return std::vector<std::string>{"gold_1", "gold_2", "pack_3"}; });
        service = std::make_shared<plat::LocalStoreService>(dataDir() / "store.txt");
        MyIAP::SetService(service);
        iap().Init({});
        settle();
    }
    static MyIAP& iap() { return MyIAP::instance(); }
    void settle() {
        for (int n = 0; n < 3; ++n) {
            service->waitIdle();
            step(0.15f);
        }
    }
    void buy(const std::string& id) {
        iap().Buy(id);
        settle();
    }
    static const PaymentsInfo* row(const std::string& product) {
        static LocalData ledger;
        ledger = LocalData::Load();
        for (const PaymentsInfo& r : ledger.buyList) {
            if (r.productName == product) {
                return &r;
            }
        }
        return nullptr;
    }

    // The store's file as a new start finds it, holding these paid transactions; then that start.
    void storeHolds(const std::vector<std::pair<std::string, std::string>>& paid) {
        std::ofstream out(dataDir() / "store.txt", std::ios::binary | std::ios::trunc);
        out << "local store transactions 1\n";
        for (const auto& [product, receipt] : paid) {
            out << "P\t" << product << "\t" << receipt << "\n";
        }
        out.close();
        startStore();
    }

    std::size_t logged(std::string_view fragment) const {
        const auto lines = log.lines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(),
            [&](const eng::Log::Line& l) { return l.text.find(fragment) != std::string::npos; }));
    }

    test::TempDir content;
    GrantListener listener;
    std::shared_ptr<plat::LocalStoreService> service;
};

TEST_F(MyIAPTest, AReadyStorePricesWhatTheProductTableSellsAndAnUnreadyOneIgnoresPurchases) {
    ASSERT_TRUE(iap().isInitialize);
    struct Case {
        const char* id;
        const char* price;
    };
    for (const Case& c :
         {Case{"gold_1", "149 RUB"}, Case{"pack_3", "2.99 USD"}, Case{"gold_2", ""}, Case{"gold_9", ""}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(iap().GetLocalizedPriceString(c.id), c.price);
        EXPECT_EQ(iap().GetProductIsInit(c.id), *c.price != 0);
    }
    // Price 0: the store knows the product, but it is not ready.
    ASSERT_NE(iap().GetProduct("gold_2"), nullptr);
    EXPECT_EQ(iap().GetProduct("gold_2")->definition.storeSpecificId,
              BuildSettings::IAPBundleGoogle() + ".gold_2");

    // A second answer changes nothing.
    iap().Init({});
    settle();
    EXPECT_TRUE(iap().isInitialize);
    EXPECT_EQ(iap().GetLocalizedPriceString("gold_1"), "149 RUB");

    iap().isInitialize = false;
    buy("gold_1");
    EXPECT_EQ(listener.starts, 0);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(iap().GetLocalizedPriceString("gold_1"), "");
}

TEST_F(MyIAPTest, EveryOutcomeEndsTheWaitPanelAndOnlyAPaidOneIsGrantedIssuedAndConfirmed) {
    struct Case {
        plat::StoreOutcome outcome;
        std::size_t granted;
    };
    for (const Case& c : {Case{plat::StoreOutcome::Purchased, 1}, Case{plat::StoreOutcome::Cancelled, 0},
                          Case{plat::StoreOutcome::Failed, 0}, Case{plat::StoreOutcome::DeferredPurchased, 0},
                          Case{plat::StoreOutcome::DeferredCancelled, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        LocalData::Clear();
        listener = GrantListener{};
        service->setOutcome(c.outcome);
        buy("gold_1");
        EXPECT_EQ(listener.starts, 1);
        EXPECT_EQ(listener.ends, 1);
        EXPECT_EQ(listener.granted.size(), c.granted);
        const PaymentsInfo* paid = row("gold_1");
        EXPECT_EQ(paid != nullptr, c.granted == 1);
        EXPECT_TRUE(!paid || paid->isIssued);
        EXPECT_TRUE(service->unconfirmed().empty());
    }
    // The deferred purchase approved meanwhile arrives at the next start, and is granted there.
    listener = GrantListener{};
    startStore();
    EXPECT_EQ(listener.granted, std::vector<std::string>{"gold_1"});
    EXPECT_TRUE(service->unconfirmed().empty());
}

TEST_F(MyIAPTest, OneReceiptDeliveredTwiceIsGrantedOnce) {
    buy("gold_1");
    ASSERT_TRUE(service->deliverLastAgain());
    settle();
    iap().UpdateIssuePurchase();
    EXPECT_EQ(listener.granted, std::vector<std::string>{"gold_1"});
    EXPECT_EQ(LocalData::Load().buyList.size(), 1u);
}

// The grant committed, but the ledger never heard (its write failed, or a kill came first): the row
// still reads not issued. Neither a second delivery nor the re-issue pass may grant it again.
TEST_F(MyIAPTest, AGrantTheLedgerLostIsOnlyMarkedIssuedAndConfirmed) {
    auto loseTheMark = [] {
        LocalData ledger = LocalData::Load();
        ASSERT_EQ(ledger.buyList.size(), 1u);
        ledger.buyList[0].isIssued = false;
        ASSERT_TRUE(LocalData::Save(ledger));
    };
    buy("gold_1");
    ASSERT_EQ(listener.granted.size(), 1u);
    for (const char* path : {"delivered again", "re-issue pass"}) {
        SCOPED_TRACE(path);
        loseTheMark();
        if (std::string(path) == "delivered again") {
            ASSERT_TRUE(service->deliverLastAgain());
            settle();
        } else {
            iap().UpdateIssuePurchase();
        }
        EXPECT_EQ(listener.heard.size(), 1u) << "the grant was raised again";
        ASSERT_NE(row("gold_1"), nullptr);
        EXPECT_TRUE(row("gold_1")->isIssued);
        EXPECT_TRUE(service->unconfirmed().empty());
    }
}

TEST_F(MyIAPTest, APurchaseNobodyGrantedWaitsUnconfirmedAndIsGrantedByALaterPassOrStart) {
    listener.grant = false;
    buy("gold_1");
    buy("pack_3");
    EXPECT_TRUE(listener.granted.empty());
    ASSERT_NE(row("gold_1"), nullptr);
    EXPECT_FALSE(row("gold_1")->isIssued);
    EXPECT_EQ(service->unconfirmed().size(), 2u);
    EXPECT_EQ(listener.ends, 2);  // the wait panel still goes

    // A later start delivers both again, and a grant listener takes them then, once each.
    listener.grant = true;
    startStore();
    iap().UpdateIssuePurchase();
    EXPECT_EQ(listener.granted, (std::vector<std::string>{"gold_1", "pack_3"}));
    EXPECT_TRUE(row("gold_1")->isIssued);
    EXPECT_TRUE(service->unconfirmed().empty());

    // Recorded and not issued (a kill before the grant), the store still holding it: the pass grants
    // it and confirms it.
    listener.grant = false;
    buy("pack_3");
    listener.grant = true;
    iap().UpdateIssuePurchase();
    iap().UpdateIssuePurchase();
    EXPECT_EQ(listener.granted, (std::vector<std::string>{"gold_1", "pack_3", "pack_3"}));
}

TEST_F(MyIAPTest, AProductTheGameDoesNotSellIsRefusedAndNeverConfirmed) {
    storeHolds({{"retired_pack", "receipt-1"}});
    iap().UpdateIssuePurchase();
    iap().UpdateIssuePurchase();
    EXPECT_TRUE(listener.heard.empty());
    // The row stays as it was: a start with a damaged catalogue must not lose a paid purchase for good.
    EXPECT_TRUE(LocalData::IsValid("receipt-1"));
    EXPECT_FALSE(LocalData::Issue("receipt-1"));
    EXPECT_EQ(logged("\"retired_pack\", which this game does not sell"), 1u) << "told once a start";
    EXPECT_EQ(service->unconfirmed().size(), 1u) << "the store keeps the paid row";
    EXPECT_EQ(iap().IssuePurchase("gold_1", ""), MyIAP::Issue::Refused);
    EXPECT_EQ(iap().IssuePurchase("gold_1", "never recorded"), MyIAP::Issue::Refused);
}

TEST_F(MyIAPTest, ALedgerThatCannotBeWrittenLeavesThePurchaseWithTheStore) {
    std::filesystem::create_directories(LocalData::FilePath());  // a folder where the file goes
    buy("gold_1");
    EXPECT_TRUE(listener.granted.empty());
    EXPECT_EQ(service->unconfirmed().size(), 1u);
    EXPECT_TRUE(log.contains("could not be recorded in the receipt ledger"));

    std::filesystem::remove(LocalData::FilePath());
    startStore();
    EXPECT_EQ(listener.granted, std::vector<std::string>{"gold_1"});
    EXPECT_TRUE(service->unconfirmed().empty());
}

TEST_F(MyIAPTest, TheLedgerKeepsOneRowAReceiptAndTheFirstRowWins) {
    using R = LocalData::AddResult;
    using namespace std::string_literals;
    EXPECT_EQ(LocalData::Add("gold_1", "r1"), R::Added);
    EXPECT_EQ(LocalData::Add("gold_1", "r2"), R::Added);    // bought twice: two receipts, two rows
    EXPECT_EQ(LocalData::Add("gold_1", "r1"), R::Present);  // the same delivery again
    EXPECT_EQ(LocalData::Add("pack_3", "r1"), R::Added);    // one receipt under two names
    EXPECT_EQ(LocalData::Add("gold_1", ""), R::NoReceipt);
    EXPECT_TRUE(LocalData::IssueSet("r1", true));
    const LocalData ledger = LocalData::Load();
    ASSERT_EQ(ledger.buyList.size(), 3u);
    EXPECT_TRUE(ledger.buyList[0].isIssued);
    EXPECT_FALSE(ledger.buyList[2].isIssued);  // only the first row of the receipt
    EXPECT_TRUE(LocalData::Issue("r1"));
    EXPECT_FALSE(LocalData::Issue("r2"));
    EXPECT_TRUE(LocalData::Issue("unknown"));
    EXPECT_FALSE(LocalData::IsValid(""));

    // Any text survives the round trip, and the bytes are stable.
    LocalData odd;
    odd.buyList.emplace_back("a b\n:c", std::string("x\0y", 3));
    odd.buyList.back().isValid = false;
    EXPECT_EQ(LocalData::Encode(odd), "LocalPaymentsInfoV2 1\n00 6:a b\n:c 3:x\0y\n"s);
    ASSERT_TRUE(LocalData::Parse(LocalData::Encode(odd)).has_value());
    EXPECT_EQ(LocalData::Parse(LocalData::Encode(odd))->buyList, odd.buyList);
}

TEST_F(MyIAPTest, ADamagedLedgerIsSetAsideAndReadAsEmpty) {
    ASSERT_EQ(LocalData::Add("gold_1", "r1"), LocalData::AddResult::Added);
    const std::string whole = *LocalData::LoadByte(LocalData::FilePath());
    for (const std::string& damaged :
         {whole.substr(0, whole.size() - 3), std::string("garbage"), whole + "11 999:x\n"}) {
        {
            std::ofstream out(LocalData::FilePath(), std::ios::binary | std::ios::trunc);
            out << damaged;
        }
        log.clear();
        EXPECT_TRUE(LocalData::Load().buyList.empty());
        EXPECT_TRUE(log.contains("LocalPaymentsInfoV2.bin does not read"));
        EXPECT_FALSE(std::filesystem::exists(LocalData::FilePath()));
    }
    EXPECT_TRUE(std::filesystem::exists(LocalData::FilePath().string() + ".damaged-3"));
    // The store still holds what the lost rows granted: nothing paid is lost with them.
    EXPECT_EQ(LocalData::Add("gold_1", "r1"), LocalData::AddResult::Added);
}

// The ledger is a file in the player's folder: only what the store delivers is granted, and as the
// product the store names, whatever rows the ledger holds beside it.
TEST_F(MyIAPTest, OnlyWhatTheStoreDeliversIsGrantedAsTheProductItNames) {
    struct Case {
        const char* name;
        std::vector<PaymentsInfo> ledger;
        std::vector<std::pair<std::string, std::string>> store;
        std::vector<std::string> granted;
        // The ledger's issued marks afterwards, row by row.
        std::vector<bool> issued;
    };
    const std::vector<Case> cases = {
        {"a row written by hand", {{"gold_1", "local-hand-1"}}, {}, {}, {false}},
        // The receipt is spent once granted: its other row is closed with it, never granted.
        {"one receipt on two rows",
         {{"pack_3", "R"}, {"gold_1", "R"}},
         {{"gold_1", "R"}},
         {"gold_1"},
         {true, true}},
        {"one row written twice",
         {{"gold_1", "R"}, {"gold_1", "R"}},
         {{"gold_1", "R"}},
         {"gold_1"},
         {true, true}},
        {"a delivery the ledger lost", {}, {{"pack_3", "R"}}, {"pack_3"}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener.granted.clear();
        listener.committed.clear();
        LocalData ledger;
        ledger.buyList = c.ledger;
        ASSERT_TRUE(LocalData::Save(ledger));
        // The store delivers at its start, with no grant listener that takes it; then the pass runs.
        listener.grant = false;
        storeHolds(c.store);
        listener.grant = true;
        iap().UpdateIssuePurchase();
        iap().UpdateIssuePurchase();
        EXPECT_EQ(listener.granted, c.granted);
        std::vector<bool> issued;
        for (const PaymentsInfo& row : LocalData::Load().buyList) {
            issued.push_back(row.isIssued);
        }
        EXPECT_EQ(issued, c.issued);
        EXPECT_TRUE(service->unconfirmed().empty());
    }
    EXPECT_TRUE(log.contains("holds a purchase of \"gold_1\" that the store does not deliver"));
}

TEST_F(MyIAPTest, ALedgerRowWithoutAReceiptIsDroppedWithALogLine) {
    using namespace std::string_literals;
    {
        std::ofstream out(LocalData::FilePath(), std::ios::binary | std::ios::trunc);
        out << "LocalPaymentsInfoV2 1\n01 6:gold_1 0:\n01 6:gold_1 2:r1\n"s;
    }
    EXPECT_EQ(LocalData::Load().buyList, (std::vector<PaymentsInfo>{{"gold_1", "r1"}}));
    EXPECT_TRUE(log.contains("1 rows without a receipt"));
    EXPECT_EQ(*LocalData::LoadByte(LocalData::FilePath()), "LocalPaymentsInfoV2 1\n01 6:gold_1 2:r1\n"s);
}

// Rows the store cannot sell from are told, with the file and the line.
TEST_F(MyIAPTest, AProductRowWithoutAPriceOrForNothingTheGameSellsIsLogged) {
    content.write("data/store_products.xml",
                  "<store_products>\n"
                  "  <product name=\"gold_1\" currency=\"RUB\"/>\n"
                  "  <product name=\"gold_2\" price=\"NaN\" currency=\"RUB\"/>\n"
                  "  <product name=\"pack_3\" price=\"2.99\" currency=\"USD\"/>\n"
                  "  <product name=\"old_pack\" price=\"9\" currency=\"USD\"/>\n"
                  "</store_products>\n");
    log.clear();
    startStore();
    EXPECT_TRUE(log.contains("data/store_products:2: store product \"gold_1\" has no price"));
    EXPECT_TRUE(log.contains("data/store_products:3: store product \"gold_2\" has the price \"NaN\""));
    EXPECT_TRUE(log.contains("data/store_products:5: store product \"old_pack\" is for no real-money entry"));
    EXPECT_FALSE(log.contains("\"pack_3\""));
    EXPECT_EQ(iap().GetLocalizedPriceString("pack_3"), "2.99 USD");
    EXPECT_EQ(iap().GetInfo("gold_1"), nullptr);
}

}  // namespace
