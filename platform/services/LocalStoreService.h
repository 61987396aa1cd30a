#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace plat {

// How the billing service bills a product.
enum class StoreProductType { Consumable, NonConsumable, Subscription };

// One product the game sells: its plain id, its id in each store ("GooglePlay" -> "com.x.gold_1") and
// the price from the game's product table (0: not ready, the store does not offer it).
struct StoreProductDefinition {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    std::map<std::string, std::string> storeIds;
    double price = 0;
    std::string currency;  // ISO 4217, "RUB"
};

// How the next purchases end. The deferred kinds wait for someone's approval: the purchase is told
// deferred now, and the next Init delivers it as bought or drops it.
enum class StoreOutcome { Purchased, Cancelled, Failed, DeferredPurchased, DeferredCancelled };

// Why Init found no store.
enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable };

// Why a purchase did not happen.
enum class StorePurchaseFailure { UserCancelled, PaymentDeclined, ProductUnavailable, PurchasingUnavailable };

// A purchase the store holds as paid: delivered until the game confirms it.
struct StoreTransaction {
    std::string productId;
    std::string receipt;
};

// The service's answers, on its worker thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    // The products with a price, in the order they were registered.
    virtual void onStoreInitialized(const std::vector<StoreProductDefinition>& products) = 0;
    virtual void onStoreInitializeFailed(StoreInitFailure reason) = 0;
    // Paid; the store delivers it again at each Init until confirm(receipt).
    virtual void onStorePurchase(const StoreTransaction& transaction) = 0;
    virtual void onStorePurchaseFailed(const std::string& productId, StorePurchaseFailure reason) = 0;
    virtual void onStorePurchaseDeferred(const std::string& productId) = 0;
};

// The billing service of our own: nothing leaves the machine. Products come from the game with their
// prices; each purchase ends as the outcome set says (the window's dialog shows it first); every paid
// purchase gets a receipt of its own and is kept, with the deferred ones, in the service's file until
// the game confirms it, so a game that dies before its grant hears of it again at the next Init.
// Answers come on a worker thread of its own. Hold it in a shared_ptr: a dialog may end after it is gone.
class LocalStoreService : public std::enable_shared_from_this<LocalStoreService> {
public:
    // Shows the purchase of the product named `title` at `price` ("149 RUB") and calls `finish` once,
    // from any thread, with how it ended.
    using Presenter = std::function<void(const std::string& title, const std::string& price,
                                         StoreOutcome outcome, std::function<void(StoreOutcome)> finish)>;

    static constexpr const char* kFileName = "LocalStoreTransactions.txt";

    // `file` keeps the transactions not yet confirmed; empty: kFileName in the data folder at Init.
    explicit LocalStoreService(std::filesystem::path file = {});
    ~LocalStoreService();
    LocalStoreService(const LocalStoreService&) = delete;
    LocalStoreService& operator=(const LocalStoreService&) = delete;

    // Registers the products and answers on the worker: initialised with the priced ones, or failed;
    // then delivers every transaction still unconfirmed, and settles the deferred ones. The listener
    // stays for the later answers; null stops them (returning once none runs).
    void initialize(std::vector<StoreProductDefinition> products, StoreListener* listener);
    void setListener(StoreListener* listener);
    // Starts a purchase of a ready product; the answer comes on the worker. The dialog names it
    // `title`, what the game's card calls it in the player's language; its id when empty.
    void purchase(const std::string& productId, const std::string& title = {});
    // The game has granted the purchase of this receipt: the store forgets it. Unknown receipts are
    // ignored. False, with a log line, when the file could not be written (it is delivered again).
    bool confirm(const std::string& receipt);
    // Transactions delivered and not yet confirmed, deferred ones excluded.
    std::vector<StoreTransaction> unconfirmed() const;

    // How the next purchases end (Purchased at first).
    void setOutcome(StoreOutcome outcome);
    StoreOutcome outcome() const;
    // Off: Init answers that purchasing is unavailable.
    void setAvailable(bool available);
    // Tests and the script: delivers the last paid transaction once more, confirmed or not, as a store
    // does when its acknowledgement was lost. False when nothing was paid in this process.
    bool deliverLastAgain();
    // The window's dialog; null answers at once.
    void setPresenter(Presenter presenter);
    // Blocks until the worker has nothing left to do.
    void waitIdle();
    // Nothing queued, running or waiting on a dialog: every answer asked for has been given.
    bool settled() const;

    static std::string priceText(const StoreProductDefinition& product);
    static std::optional<StoreOutcome> outcomeNamed(const std::string& name);

private:
    enum class Held { Paid, DeferredPurchased, DeferredCancelled };
    struct Entry {
        Held held = Held::Paid;
        StoreTransaction transaction;
    };

    void post(std::function<void()> task);
    void work(std::stop_token stop);
    void initializeOnWorker();
    void purchaseOnWorker(const std::string& productId, const std::string& title, StoreOutcome outcome);
    void finishPurchase(const StoreProductDefinition& product, StoreOutcome outcome);
    const StoreProductDefinition* product(const std::string& id) const;
    std::string newReceipt();
    // The file, read once per Init; damage is set aside and logged.
    void readFile();
    bool writeFile();
    template <class Call>
    void tell(Call&& call);

    mutable std::mutex lock_;
    std::condition_variable_any wake_;
    std::condition_variable_any idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    int presenting_ = 0;  // dialogs shown and not yet ended

    std::filesystem::path file_;
    std::vector<StoreProductDefinition> products_;
    std::vector<Entry> held_;
    bool initialized_ = false;
    bool available_ = true;
    StoreOutcome outcome_ = StoreOutcome::Purchased;
    std::optional<StoreTransaction> lastPaid_;
    std::uint64_t purchases_ = 0;
    Presenter presenter_;

    std::mutex listenerLock_;
    StoreListener* listener_ = nullptr;

    std::jthread worker_;
};

}  // namespace plat
