/*
 * Tests LocalStoreService, which plays a store with a file behind it. A purchase runs on a worker,
 * passes through a presenter if one is set, ends with the outcome chosen beforehand and is
 * reported to the listener. A paid purchase stays in the file until its receipt is confirmed, and
 * each new service started on that file delivers the unconfirmed ones again. Most tests therefore
 * start a service, act, call waitIdle and compare what the recorder heard; the later ones start
 * further services on the same file to see what was kept.
 */
#include "platform/services/LocalStoreService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using plat::StoreOutcome;

// Every answer as it comes from the worker, with the thread it came on.
struct Recorder : plat::StoreListener {
    void note(std::string what) {
        std::lock_guard guard(lock);
        heard.push_back(std::move(what));
        // Stays true once a single answer has come on the test's own thread, so one check at the
        // end covers them all.
        onMain = onMain || std::this_thread::get_id() == mainThread;
    }
    std::vector<std::string> take() {
        std::lock_guard guard(lock);
        return std::exchange(heard, {});
    }
    // Each id brings its own leading space, so an empty list would give plain "ready".
    void onStoreInitialized(const std::vector<plat::StoreProductDefinition>& products) override {
        std::string ids;
        for (const auto& p : products) {
            ids += " " + p.id;
        }
        note("ready" + ids);
    }
    void onStoreInitializeFailed(plat::StoreInitFailure reason) override {
        note(reason == plat::StoreInitFailure::NoProductsAvailable ? "no products" : "unavailable");
    }
    void onStorePurchase(const plat::StoreTransaction& t) override {
        note("paid " + t.productId);
        // Taken only after note has returned: note locks the same mutex, and a std::mutex must not
        // be locked twice by one thread.
        std::lock_guard guard(lock);
        receipts.push_back(t.receipt);
    }
    void onStorePurchaseFailed(const std::string& id, plat::StorePurchaseFailure reason) override {
        // Indexed by the enum's value, so the order here has to follow the order of
        // StorePurchaseFailure.
        static const char* names[] = {"cancelled", "declined", "unavailable product", "no store"};
        note(std::string(names[static_cast<int>(reason)]) + " " + id);
    }
    void onStorePurchaseDeferred(const std::string& id) override { note("deferred " + id); }

    std::mutex lock;
    std::vector<std::string> heard;
    // Not emptied by take. The tests read it without the lock, which holds only after waitIdle,
    // when the worker adds nothing more.
    std::vector<std::string> receipts;
    // Set where the recorder is built, which must therefore be the test's thread.
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = false;
};

class LocalStoreServiceTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / plat::LocalStoreService::kFileName; }

    // Three kinds of row: a whole price with an id for one shop, a price of 0 that keeps gold_2
    // from being offered, and a price with a fraction in another currency. Answers use the first
    // id, not the shop's.
    static std::vector<plat::StoreProductDefinition> products() {
        return {{"gold_1", plat::StoreProductType::Consumable, {{"GooglePlay", "com.x.gold_1"}}, 149, "RUB"},
                {"gold_2", plat::StoreProductType::Consumable, {}, 0, "RUB"},
                {"gems_1", plat::StoreProductType::Consumable, {}, 2.99, "USD"}};
    }

    // A service started on the folder's file, its Init answered.
    std::shared_ptr<plat::LocalStoreService> start(Recorder& recorder) {
        auto service = std::make_shared<plat::LocalStoreService>(file());
        service->initialize(products(), &recorder);
        // Also lets purchases left in the file arrive, so they are in the recorder when this
        // returns.
        service->waitIdle();
        return service;
    }

    // gtest builds a new fixture for each test, so files do not pass from one test to another,
    // only between services within one.
    test::TempDir folder;
};

TEST_F(LocalStoreServiceTest, InitAnswersOnItsWorkerWithThePricedProductsOrWhyThereIsNoStore) {
    Recorder ready;
    start(ready);
    EXPECT_EQ(ready.take(), std::vector<std::string>{"ready gold_1 gems_1"});
    EXPECT_FALSE(ready.onMain);

    Recorder off;
    auto unavailable = std::make_shared<plat::LocalStoreService>(file());
    unavailable->setAvailable(false);
    unavailable->initialize(products(), &off);
    unavailable->waitIdle();
    // A store that failed to start still answers a purchase, so the game is not left waiting.
    unavailable->purchase("gold_1");
    unavailable->waitIdle();
    EXPECT_EQ(off.take(), (std::vector<std::string>{"unavailable", "no store gold_1"}));

    // Differs from the case above: the store is there, but its only product has no price, which
    // gives the other reason.
    Recorder none;
    auto unpriced = std::make_shared<plat::LocalStoreService>(file());
    unpriced->initialize({{"gold_2", plat::StoreProductType::Consumable, {}, 0, "RUB"}}, &none);
    unpriced->waitIdle();
    EXPECT_EQ(none.take(), std::vector<std::string>{"no products"});
}

TEST_F(LocalStoreServiceTest, EachPurchaseEndsAsTheOutcomeSetSaysWithAReceiptOfItsOwn) {
    struct Case {
        StoreOutcome outcome;
        const char* product;
        std::vector<std::string> heard;
        // Only a paid purchase waits for a confirmation. A deferred one counts 0 here, as it has
        // not been paid yet.
        std::size_t unconfirmed;  // after the purchase
    };
    const std::vector<Case> cases = {
        {StoreOutcome::Purchased, "gold_1", {"paid gold_1"}, 1},
        {StoreOutcome::Cancelled, "gold_1", {"cancelled gold_1"}, 0},
        {StoreOutcome::Failed, "gold_1", {"declined gold_1"}, 0},
        {StoreOutcome::DeferredPurchased, "gold_1", {"deferred gold_1"}, 0},
        {StoreOutcome::DeferredCancelled, "gold_1", {"deferred gold_1"}, 0},
        {StoreOutcome::Purchased, "gold_2", {"unavailable product gold_2"}, 0},  // price 0: not offered
        {StoreOutcome::Purchased, "gold_9", {"unavailable product gold_9"}, 0},  // never registered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product + std::string(" ") + c.heard.front());
        // Without this the unconfirmed purchase of the first case would be delivered again to the
        // next ones.
        std::filesystem::remove(file());
        Recorder recorder;
        auto service = start(recorder);
        // Drops the answer to Init, so the comparison below sees the purchase alone.
        recorder.take();
        service->setOutcome(c.outcome);
        service->purchase(c.product);
        service->waitIdle();
        EXPECT_EQ(recorder.take(), c.heard);
        EXPECT_EQ(service->unconfirmed().size(), c.unconfirmed);
    }

    Recorder recorder;
    auto service = start(recorder);
    // Queued without waiting in between, so receipts must differ even for purchases made in quick
    // succession. A set drops duplicates, so 20 entries mean 20 different receipts.
    for (int n = 0; n < 20; ++n) {
        service->purchase("gold_1");
    }
    service->waitIdle();
    EXPECT_EQ(std::set<std::string>(recorder.receipts.begin(), recorder.receipts.end()).size(), 20u);
}

// The dialog names the product as the game asked, or by its id when the game gave no title, and ends
// the purchase as the dialog ends it.
TEST_F(LocalStoreServiceTest, TheDialogShowsTheTitleTheGameGaveAndThePrice) {
    Recorder recorder;
    auto service = start(recorder);
    recorder.take();
    std::vector<std::string> shown;
    service->setPresenter([&shown](const std::string& title, const std::string& price, StoreOutcome outcome,
                                   std::function<void(StoreOutcome)> finish) {
        shown.push_back(title + " | " + price);
        // Called before the presenter has returned, so the service must accept an answer from
        // inside its own call.
        finish(outcome);
    });
    service->purchase("gold_1", "600 Gold");
    service->waitIdle();
    service->purchase("gems_1");
    service->waitIdle();
    // The presenter refers to shown, which is destroyed before the service.
    service->setPresenter(nullptr);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"600 Gold | " + plat::LocalStoreService::priceText(products()[0]),
                                        "gems_1 | " + plat::LocalStoreService::priceText(products()[2])}));
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"paid gold_1", "paid gems_1"}));
}

// Four purchases cover the ways to end: gold_1 is paid and confirmed, gems_1 is paid only, a
// second gold_1 is deferred and later approved, a second gems_1 is deferred and later refused. The
// next start must deliver the two in the middle.
TEST_F(LocalStoreServiceTest, WhatIsNotConfirmedIsDeliveredAgainAtTheNextInitAndDeferralsSettleThere) {
    std::string confirmedReceipt;
    {
        Recorder recorder;
        auto service = start(recorder);
        service->purchase("gold_1");
        service->purchase("gems_1");
        // Set without waiting for the purchases before it, which must still end as paid: an
        // outcome applies only to purchases asked for after it.
        service->setOutcome(StoreOutcome::DeferredPurchased);
        service->purchase("gold_1");
        service->setOutcome(StoreOutcome::DeferredCancelled);
        service->purchase("gems_1");
        service->waitIdle();
        ASSERT_EQ(recorder.take(),
                  (std::vector<std::string>{"ready gold_1 gems_1", "paid gold_1", "paid gems_1",
                                            "deferred gold_1", "deferred gems_1"}));
        confirmedReceipt = recorder.receipts.at(0);
        EXPECT_TRUE(service->confirm(confirmedReceipt));
        // An unknown receipt is answered like a known one, so confirming twice is not an error for
        // the game.
        EXPECT_TRUE(service->confirm("a receipt the store never gave"));
    }
    // A later start: the unconfirmed purchase again, the approved deferral as bought, the refused one gone.
    Recorder later;
    auto service = start(later);
    EXPECT_EQ(later.take(), (std::vector<std::string>{"ready gold_1 gems_1", "paid gems_1", "paid gold_1"}));
    // Compared by receipt because the product id cannot tell: gold_1 is delivered here too, but
    // for the deferred purchase.
    EXPECT_EQ(std::count(later.receipts.begin(), later.receipts.end(), confirmedReceipt), 0);
    EXPECT_EQ(service->unconfirmed().size(), 2u);
    for (const std::string& receipt : later.receipts) {
        service->confirm(receipt);
    }
    Recorder third;
    // The earlier service still exists at this point, so the confirmations must already be in the
    // file for this start to see none left.
    start(third);
    EXPECT_EQ(third.take(), std::vector<std::string>{"ready gold_1 gems_1"});
}

TEST_F(LocalStoreServiceTest, TheTestHookDeliversTheLastPurchaseOnceMoreWithTheSameReceipt) {
    Recorder recorder;
    auto service = start(recorder);
    // With no purchase made there is nothing to repeat, and the hook says so.
    EXPECT_FALSE(service->deliverLastAgain());
    service->purchase("gold_1");
    service->waitIdle();
    // Confirmed first on purpose: the hook must repeat a purchase that no longer waits in the
    // file, as a game has to recognise a receipt it has already handled.
    service->confirm(recorder.receipts.at(0));
    EXPECT_TRUE(service->deliverLastAgain());
    service->waitIdle();
    ASSERT_EQ(recorder.receipts.size(), 2u);
    EXPECT_EQ(recorder.receipts[0], recorder.receipts[1]);
}

// A bad row is skipped alone (the paid rows after it stay), and each damage is kept under a name of its
// own: a second one must not overwrite the first.
TEST_F(LocalStoreServiceTest, ADamagedFileIsSetAsideUnderItsOwnNumberKeepingTheRowsThatRead) {
    {
        Recorder recorder;
        auto service = start(recorder);
        service->purchase("gold_1");
        service->waitIdle();
        service->purchase("gems_1");
        service->waitIdle();
    }
    std::string whole;
    {
        std::ifstream in(file(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Finds the line break before the second purchase's row. Cutting one past it keeps that break
    // with the first part, so the bad row lands on a line of its own between two good ones.
    const std::size_t second = whole.find("\nP\tgems_1");
    ASSERT_NE(second, std::string::npos);
    const std::string firstDamage = whole.substr(0, second + 1) + "Q\tnonsense\n" + whole.substr(second + 1);
    // The temporary stream closes at the end of the statement, so the damaged text is on disk
    // before the next start reads it.
    std::ofstream(file(), std::ios::trunc | std::ios::binary) << firstDamage;
    eng::Log::Capture log;
    Recorder recorder;
    auto service = start(recorder);
    EXPECT_EQ(recorder.take(),
              (std::vector<std::string>{"ready gold_1 gems_1", "paid gold_1", "paid gems_1"}));
    EXPECT_TRUE(log.contains(file().string() + " is damaged (bad rows: 1)"));
    EXPECT_TRUE(log.contains("set aside as " + file().filename().string() + ".damaged-1"));

    // Without the header no row is taken, so this start reports the products and no purchase.
    std::ofstream(file(), std::ios::trunc) << "not a store file at all";
    Recorder empty;
    start(empty);
    EXPECT_EQ(empty.take(), std::vector<std::string>{"ready gold_1 gems_1"});
    EXPECT_TRUE(log.contains("no store header"));
    std::ifstream first(file().string() + ".damaged-1", std::ios::binary);
    // Compared byte for byte: the file set aside is the damaged one as it was, bad row included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), firstDamage);
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".damaged-2"));
}

TEST_F(LocalStoreServiceTest, TheDialogEndsThePurchaseFromItsOwnThreadOnceEvenAfterTheServiceIsGone) {
    Recorder recorder;
    auto service = start(recorder);
    recorder.take();
    std::function<void(StoreOutcome)> finish;
    std::string shown;
    // Keeps the callback for later, so the purchase stays open after the presenter has returned.
    // The outcome it is given is the one set on the service, here the default.
    service->setPresenter([&](const std::string& id, const std::string& price, StoreOutcome outcome,
                              std::function<void(StoreOutcome)> done) {
        shown = id + " " + price + (outcome == StoreOutcome::Purchased ? " purchased" : " other");
        finish = std::move(done);
    });
    EXPECT_TRUE(service->settled());
    service->purchase("gold_1");
    service->waitIdle();
    EXPECT_EQ(shown, "gold_1 149 RUB purchased");
    // While the dialog is open the listener hears nothing, although waitIdle has returned.
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_FALSE(service->settled()) << "the dialog still shows";
    // The first call decides and the second is ignored, so the purchase is cancelled once and
    // never paid.
    std::thread([&] {
        finish(StoreOutcome::Cancelled);
        finish(StoreOutcome::Purchased);
    }).join();
    service->waitIdle();
    EXPECT_TRUE(service->settled());
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"cancelled gold_1"});

    service->purchase("gold_1");
    service->waitIdle();
    // Cleared before the service goes, and finish by now belongs to the second purchase, whose
    // dialog is still open.
    service->setListener(nullptr);
    service.reset();
    finish(StoreOutcome::Purchased);  // nothing left to answer
}

}  // namespace
