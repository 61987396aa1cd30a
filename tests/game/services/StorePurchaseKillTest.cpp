// A real-money purchase is killed with SIGKILL right after each fsync of its way through the store, the
// receipt ledger, the grant's own save and the store's confirmation (so before and after every rename),
// and in a buy loop at random moments. The grant is a test listener that commits its gold and the
// receipt in one save generation and only then says granted. After each kill a restart (the store
// delivers again at Init, the re-issue pass runs) must leave every purchase granted exactly once and
// confirmed, or never paid: nothing confirmed without its grant, nothing granted twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveGeneration.h"
#include "game/services/LocalData.h"
#include "game/services/MyIAP.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/KillMidSave.h"
#include "tests/support/SoakCount.h"

namespace {

namespace fs = std::filesystem;
using TRV::IAP::LocalData::LocalData;
using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;
using Veldrin::SaveGeneration;

const int kKills = test::soakCount(200, 20);
constexpr int kGold = 100;  // what one pack grants
// More syncs than one purchase makes.
constexpr int kMaxSyncs = 60;

// What the grant has committed: its gold and the receipt of every purchase it paid for.
struct GrantRecord {
    int gold = 0;
    std::vector<std::string> receipts;

    static constexpr const char* xmlType = "grants";
    static constexpr const char* kPath = "data/store_grants";
    static void xml(plat::XmlMap<GrantRecord>& m) {
        m.attribute("gold", &GrantRecord::gold);
        m.flatList("receipt", &GrantRecord::receipts);
    }
    static GrantRecord read() {
        auto stored = LoadSaveHelper::LoadExisting<GrantRecord>(kPath, Encipher::Yes);
        return stored ? *stored : GrantRecord{};
    }
};

// The shop's grant as a test stands it in: the gold and the receipt in one commit, granted only once
// that commit reads back, and the receipts it committed answered when asked.
struct Grant {
    void OnBuy(EventBuyItem& e) {
        GrantRecord next = record;
        next.gold += kGold;
        next.receipts.push_back(e.receipt);
        {
            SaveGeneration generation;
            LoadSaveHelper::SaveWithBackup(GrantRecord::kPath, next, GrantRecord::xmlType, Encipher::Yes);
        }
        const GrantRecord stored = GrantRecord::read();
        if (std::find(stored.receipts.begin(), stored.receipts.end(), e.receipt) != stored.receipts.end()) {
            record = stored;
            e.granted = true;
        }
    }
    void OnAsk(EventReceiptCommitted& e) {
        e.committed |=
            std::find(record.receipts.begin(), record.receipts.end(), e.receipt) != record.receipts.end();
    }
    GrantRecord record;
};

class StorePurchaseKillTest : public test::HeadlessTest {
protected:
    std::optional<fs::path> contentDir() const override { return content.path(); }

    void SetUp() override {
        content.write(
            "data/store_products.xml",
            "<store_products><product name=\"gold_1\" price=\"149\" currency=\"RUB\"/></store_products>\n");
        HeadlessTest::SetUp();
    }
    void TearDown() override {
        stopStore();
        HeadlessTest::TearDown();
    }

    // The store's worker ends before a fork, and before the next start takes its files.
    void stopStore() {
        Events::instance().RemoveListener(&grant, &Grant::OnBuy);
        Events::instance().RemoveListener(&grant, &Grant::OnAsk);
        MyIAP::SetService(nullptr);
        service.reset();
    }

    // The game as a new process finds it: the files, the store's held transactions, the grant's record.
    void start() {
        stopStore();
        restartEngine();
        SaveGeneration::reset();
        engine().scenes().CreateScene("Main");
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        grant = Grant{GrantRecord::read()};
        Events::instance().AddListener(&grant, &Grant::OnBuy);
        Events::instance().AddListener(&grant, &Grant::OnAsk);
        MyIAP::SetOfferProducts([] { return std::vector<std::string>{"gold_1"}; });
        service =
            std::make_shared<plat::LocalStoreService>(eng::DataFolder::persistentDataPath() / "store.txt");
        MyIAP::SetService(service);
        MyIAP::instance().Init({});
        settle();
    }
    void settle() {
        for (int n = 0; n < 4; ++n) {
            service->waitIdle();
            step(0.1f);
        }
    }
    void buy() {
        MyIAP::instance().Buy("gold_1");
        settle();
    }

    // A restart after the kill, and what it must find. Returns how many purchases were granted.
    std::size_t restartAndCheck() {
        start();
        MyIAP::instance().UpdateIssuePurchase();  // the bank tab's pass
        settle();
        const GrantRecord got = GrantRecord::read();
        const std::set<std::string> granted(got.receipts.begin(), got.receipts.end());
        EXPECT_EQ(granted.size(), got.receipts.size()) << "a receipt granted twice";
        EXPECT_EQ(got.gold, kGold * static_cast<int>(got.receipts.size())) << "gold without its receipt";
        // Every purchase the game heard of is granted and issued; nothing stays with the store.
        for (const auto& row : LocalData::Load().buyList) {
            EXPECT_TRUE(row.isIssued) << row.receipt << " paid and not granted";
            EXPECT_TRUE(granted.contains(row.receipt)) << row.receipt << " issued without its grant";
        }
        EXPECT_EQ(LocalData::Load().buyList.size(), got.receipts.size())
            << "a grant the ledger does not hold";
        EXPECT_TRUE(service->unconfirmed().empty()) << "a paid purchase still waits after the restart";
        return got.receipts.size();
    }

    // Forks the game, lets it start and buy `purchases` packs one after another, and kills it right
    // after its `syncPoint`-th fsync from the first purchase on (0: after `delay`). False when the
    // child bought everything before the point.
    bool killDuring(int syncPoint, std::chrono::microseconds delay, int purchases) {
        stopStore();
        restartEngine();
        return test::killAfterSync(
            syncPoint, delay, [this] { start(); },
            [this, purchases] {
                for (int n = 0; n < purchases; ++n) {
                    buy();
                }
            });
    }

    test::TempDir content;
    Grant grant;
    std::shared_ptr<plat::LocalStoreService> service;
};

TEST_F(StorePurchaseKillTest, AKillAfterAnyFsyncOfAPurchaseLeavesItGrantedOnceOrNeverPaid) {
    // One whole purchase, watched: the money is taken once the store's file holds it, that is once
    // the temporary synced first (the store's) is renamed into place, before the next fsync.
    fs::remove_all(eng::DataFolder::persistentDataPath());
    start();
    std::vector<std::string> synced;
    eng::setSyncObserverForTests([&](eng::SyncKind kind, const fs::path& what) {
        synced.push_back((kind == eng::SyncKind::File ? "file " : "folder ") + what.filename().string());
    });
    buy();
    eng::setSyncObserverForTests({});
    ASSERT_FALSE(synced.empty());
    ASSERT_TRUE(synced[0].starts_with("file store.txt")) << synced[0];
    constexpr int kPaidAfter = 1;

    int syncPoint = 1;
    for (; syncPoint <= kMaxSyncs; ++syncPoint) {
        const bool paid = syncPoint > kPaidAfter;
        SCOPED_TRACE("killed after fsync " + std::to_string(syncPoint) + " (" +
                     synced[std::min<std::size_t>(syncPoint, synced.size()) - 1] + ")" +
                     (paid ? ", paid" : ", not paid"));
        fs::remove_all(eng::DataFolder::persistentDataPath());
        if (!killDuring(syncPoint, {}, 1)) {
            break;
        }
        EXPECT_EQ(restartAndCheck(), paid ? 1u : 0u);
        // A second restart finds it all settled: nothing more is granted.
        EXPECT_EQ(restartAndCheck(), paid ? 1u : 0u);
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(syncPoint), synced.size() + 1)
        << "the killed purchases synced otherwise";
}

TEST_F(StorePurchaseKillTest, RandomKillsInABuyLoopNeverLoseOrDoubleAPurchase) {
    // How long the child takes to start and buy once, to spread the kills over the buying.
    fs::remove_all(eng::DataFolder::persistentDataPath());
    const auto begin = std::chrono::steady_clock::now();
    start();
    buy();
    const auto once =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    std::mt19937 random(33);
    std::uniform_int_distribution<long> delay(0, std::max<long>(4 * once.count(), 2000));
    std::size_t granted = restartAndCheck();
    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        killDuring(0, std::chrono::microseconds(delay(random)), 1000);
        const std::size_t now = restartAndCheck();
        EXPECT_GE(now, granted) << "a granted purchase was lost";
        granted = now;
    }
    EXPECT_GT(granted, 1u) << "no kill let a purchase through";
}

}  // namespace
