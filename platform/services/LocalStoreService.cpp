/*
 * Simulates a billing service on one worker thread and keeps its held purchases in a tab-separated
 * text file. initialize and purchase only queue tasks; the worker reads the file, calls the
 * presenter if there is one, and answers the listener through tell. A bought or deferred purchase
 * enters held_ and is written to the file before the listener hears of it, and confirm takes a
 * paid one out again. lock_ guards the queue and the store's state, while listenerLock_ guards the
 * listener pointer for the length of a call. A purchase fails until an initialize has succeeded.
 */
#include "platform/services/LocalStoreService.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "platform/text/Numbers.h"

namespace plat {

namespace {

// Compared with the first line exactly, so changing this text makes readFile treat every file
// written before as damaged.
constexpr const char* kHeader = "local store transactions 1";

// The file's marks, one per held state.
constexpr std::array<std::pair<char, int>, 3> kMarks{{{'P', 0}, {'D', 1}, {'X', 2}}};

// Tabs separate fields and line breaks end rows, so text holding either could not be read back as
// the same row.
bool plainField(const std::string& text) {
    return !text.empty() && text.find_first_of("\t\r\n") == std::string::npos;
}

}  // namespace

// worker_ is the last member declared, so the lock, queue and state exist before the thread
// starts, and they outlive the join when the members are destroyed.
LocalStoreService::LocalStoreService(std::filesystem::path file)
    : file_(std::move(file)), worker_([this](std::stop_token stop) { work(stop); }) {}

LocalStoreService::~LocalStoreService() {
    worker_.request_stop();
    // A dialog that ends its purchase on the worker may hold the last reference.
    if (worker_.get_id() == std::this_thread::get_id()) {
        worker_.detach();
    }
}

// The match is exact and case-sensitive; an unknown name gives nullopt rather than a default
// outcome.
std::optional<StoreOutcome> LocalStoreService::outcomeNamed(const std::string& name) {
    static const std::map<std::string, StoreOutcome> kNames{
        {"purchased", StoreOutcome::Purchased},
        {"cancelled", StoreOutcome::Cancelled},
        {"failed", StoreOutcome::Failed},
        {"deferred-purchased", StoreOutcome::DeferredPurchased},
        {"deferred-cancelled", StoreOutcome::DeferredCancelled},
    };
    auto found = kNames.find(name);
    return found == kNames.end() ? std::nullopt : std::optional(found->second);
}

std::string LocalStoreService::priceText(const StoreProductDefinition& product) {
    return formatDouble(product.price) + " " + product.currency;
}

void LocalStoreService::initialize(std::vector<StoreProductDefinition> products, StoreListener* listener) {
    std::vector<StoreProductDefinition> kept;
    for (StoreProductDefinition& product : products) {
        // The file keeps ids as tab-separated fields.
        if (!plainField(product.id)) {
            eng::Log::warning("store: a product id \"" + product.id +
                              "\" that is empty or holds a tab or a line "
                              "break is not registered");
            continue;
        }
        kept.push_back(std::move(product));
    }
    // Set before the task is queued, so the answer to this Init goes to the new listener.
    setListener(listener);
    {
        std::lock_guard guard(lock_);
        products_ = std::move(kept);
    }
    post([this] { initializeOnWorker(); });
}

// Waits on the mutex that tell holds during a call. It is not recursive, so a listener must not
// call this or initialize from inside one of its own answers.
void LocalStoreService::setListener(StoreListener* listener) {
    std::lock_guard guard(listenerLock_);
    listener_ = listener;
}

// Looks at listener_ anew for each answer, so an answer that comes after the listener was cleared
// is dropped, not kept for the next one.
template <class Call>
void LocalStoreService::tell(Call&& call) {
    std::lock_guard guard(listenerLock_);
    if (listener_) {
        call(*listener_);
    }
}

// Decides everything under lock_ and collects what to say, then answers with the lock released, so
// that a listener can call confirm or purchase from its answer.
void LocalStoreService::initializeOnWorker() {
    std::vector<StoreProductDefinition> priced;
    std::vector<StoreTransaction> deliver;
    bool available = false;
    {
        std::lock_guard guard(lock_);
        available = available_;
        if (available) {
            for (const StoreProductDefinition& product : products_) {
                if (product.price > 0) {
                    priced.push_back(product);
                }
            }
        }
        // Also turns a running store off when a later Init finds it unavailable or without a
        // priced product.
        initialized_ = available && !priced.empty();
        if (initialized_) {
            readFile();
            // Approvals that came while the game was away: bought ones are paid now, refused ones go.
            std::vector<Entry> settled;
            bool changed = false;
            for (Entry& entry : held_) {
                // True once an entry was deferred. With rows P, D and X, the first two are
                // delivered as paid, the third is dropped, and the file is rewritten with two P
                // rows; with only P rows it is left alone.
                changed = changed || entry.held != Held::Paid;
                if (entry.held == Held::DeferredCancelled) {
                    eng::Log::info("store: the deferred purchase of " + entry.transaction.productId +
                                   " was refused");
                    continue;
                }
                entry.held = Held::Paid;
                deliver.push_back(entry.transaction);
                settled.push_back(std::move(entry));
            }
            held_ = std::move(settled);
            if (changed) {
                writeFile();
            }
        }
    }
    if (!available) {
        tell([](StoreListener& l) { l.onStoreInitializeFailed(StoreInitFailure::PurchasingUnavailable); });
        return;
    }
    if (priced.empty()) {
        tell([](StoreListener& l) { l.onStoreInitializeFailed(StoreInitFailure::NoProductsAvailable); });
        return;
    }
    // Comes before the deliveries, so the listener knows the products before it is handed a
    // purchase of one.
    tell([&](StoreListener& l) { l.onStoreInitialized(priced); });
    for (const StoreTransaction& transaction : deliver) {
        tell([&](StoreListener& l) { l.onStorePurchase(transaction); });
    }
}

void LocalStoreService::purchase(const std::string& productId, const std::string& title) {
    // The outcome set when the player asked, whatever is set while the request waits.
    StoreOutcome outcome = this->outcome();
    post([this, productId, title, outcome] { purchaseOnWorker(productId, title, outcome); });
}

// The caller must hold lock_, and the pointer is good only while it does, since initialize
// replaces the whole vector. With duplicate ids the first one registered wins.
const StoreProductDefinition* LocalStoreService::product(const std::string& id) const {
    for (const StoreProductDefinition& p : products_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// Checks the request on the worker, then either finishes it at once or hands it to the presenter,
// whose answer comes back as a new task.
void LocalStoreService::purchaseOnWorker(const std::string& productId, const std::string& title,
                                         StoreOutcome outcome) {
    std::unique_lock guard(lock_);
    if (!initialized_) {
        guard.unlock();
        tell([&](StoreListener& l) {
            l.onStorePurchaseFailed(productId, StorePurchaseFailure::PurchasingUnavailable);
        });
        return;
    }
    const StoreProductDefinition* found = product(productId);
    if (!found || found->price <= 0) {
        guard.unlock();
        tell([&](StoreListener& l) {
            l.onStorePurchaseFailed(productId, StorePurchaseFailure::ProductUnavailable);
        });
        return;
    }
    // Copied because the pointer into products_ may dangle once lock_ is released.
    const StoreProductDefinition chosen = *found;
    Presenter presenter = presenter_;
    if (presenter) {
        // Counted while this task still runs, so settled cannot report true between the end of the
        // task and the end of the dialog.
        ++presenting_;
    }
    // Released before the presenter runs, because a presenter may call finish straight away, and
    // that call takes lock_ itself.
    guard.unlock();
    if (!presenter) {
        finishPurchase(chosen, outcome);
        return;
    }
    // A dialog may end from its own thread, late, twice, or after the service is gone.
    auto once = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<LocalStoreService> self = weak_from_this();
    const std::string& shown = title.empty() ? chosen.id : title;
    presenter(shown, priceText(chosen), outcome, [self, once, chosen](StoreOutcome result) {
        // exchange returns the old value: the first call gets false and goes on, any later one
        // gets true and stops here.
        if (once->exchange(true)) {
            return;
        }
        if (auto service = self.lock()) {
            // Queued before the dialog is let go, so that the service never looks settled in between.
            service->post([raw = service.get(), chosen, result] { raw->finishPurchase(chosen, result); });
            std::lock_guard guard(service->lock_);
            --service->presenting_;
        }
    });
}

// Runs on the worker. Cancelled and failed purchases leave no trace in held_; the others must
// reach the file before they are announced.
void LocalStoreService::finishPurchase(const StoreProductDefinition& product, StoreOutcome outcome) {
    const std::string& id = product.id;
    switch (outcome) {
        case StoreOutcome::Cancelled:
            tell([&](StoreListener& l) { l.onStorePurchaseFailed(id, StorePurchaseFailure::UserCancelled); });
            return;
        case StoreOutcome::Failed:
            tell([&](StoreListener& l) {
                l.onStorePurchaseFailed(id, StorePurchaseFailure::PaymentDeclined);
            });
            return;
        case StoreOutcome::DeferredPurchased:
        case StoreOutcome::DeferredCancelled: {
            {
                std::lock_guard guard(lock_);
                const Held held = outcome == StoreOutcome::DeferredPurchased ? Held::DeferredPurchased
                                                                             : Held::DeferredCancelled;
                held_.push_back(Entry{held, StoreTransaction{id, newReceipt()}});
                if (!writeFile()) {
                    // lock_ has been held since the push, so the last entry is still the one added
                    // here.
                    held_.pop_back();
                    tell([&](StoreListener& l) {
                        l.onStorePurchaseFailed(id, StorePurchaseFailure::PurchasingUnavailable);
                    });
                    return;
                }
            }
            tell([&](StoreListener& l) { l.onStorePurchaseDeferred(id); });
            return;
        }
        case StoreOutcome::Purchased:
            break;
    }
    StoreTransaction transaction{id, {}};
    {
        std::lock_guard guard(lock_);
        transaction.receipt = newReceipt();
        held_.push_back(Entry{Held::Paid, transaction});
        // Not kept, not paid: a store that cannot remember a purchase does not take the money.
        if (!writeFile()) {
            held_.pop_back();
            tell([&](StoreListener& l) {
                l.onStorePurchaseFailed(id, StorePurchaseFailure::PurchasingUnavailable);
            });
            return;
        }
        // Remembered only after the write succeeded. Deferred purchases settled at Init do not
        // come through here, so deliverLastAgain does not repeat them.
        lastPaid_ = transaction;
    }
    tell([&](StoreListener& l) { l.onStorePurchase(transaction); });
}

bool LocalStoreService::confirm(const std::string& receipt) {
    std::lock_guard guard(lock_);
    auto found = std::find_if(held_.begin(), held_.end(), [&](const Entry& e) {
        // Deferred entries do not match, so confirming one before the Init that settles it changes
        // nothing and returns true.
        return e.held == Held::Paid && e.transaction.receipt == receipt;
    });
    if (found == held_.end()) {
        return true;
    }
    Entry entry = *found;
    // erase returns the position after the removed entry, and writeFile does not alter held_, so
    // the insert below restores the order. Taking B from A, B, C leaves `at` on C, and B goes back
    // before it.
    const auto at = held_.erase(found);
    if (!writeFile()) {
        held_.insert(at, std::move(entry));
        return false;
    }
    return true;
}

std::vector<StoreTransaction> LocalStoreService::unconfirmed() const {
    std::lock_guard guard(lock_);
    std::vector<StoreTransaction> paid;
    for (const Entry& entry : held_) {
        if (entry.held == Held::Paid) {
            paid.push_back(entry.transaction);
        }
    }
    return paid;
}

void LocalStoreService::setOutcome(StoreOutcome outcome) {
    std::lock_guard guard(lock_);
    outcome_ = outcome;
}

StoreOutcome LocalStoreService::outcome() const {
    std::lock_guard guard(lock_);
    return outcome_;
}

// Read only at Init: a store already initialised goes on selling until the next one.
void LocalStoreService::setAvailable(bool available) {
    std::lock_guard guard(lock_);
    available_ = available;
}

bool LocalStoreService::deliverLastAgain() {
    std::optional<StoreTransaction> last;
    {
        std::lock_guard guard(lock_);
        last = lastPaid_;
    }
    if (!last) {
        eng::Log::warning("store: nothing was bought in this run, so nothing is delivered again");
        return false;
    }
    // Bypasses held_ and the file, so the listener gets the same receipt again and has to
    // recognise it. True means queued, not yet delivered.
    post([this, transaction = *last] { tell([&](StoreListener& l) { l.onStorePurchase(transaction); }); });
    return true;
}

// A purchase takes its copy of the presenter when the worker reaches it, so a change also affects
// requests still queued.
void LocalStoreService::setPresenter(Presenter presenter) {
    std::lock_guard guard(lock_);
    presenter_ = std::move(presenter);
}

// Random, with a count beside it: unique within a run by the count, across runs and installs by chance.
std::string LocalStoreService::newReceipt() {
    static thread_local std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The longest text is 6 + 32 + 1 + 20 = 59 characters and a terminator, which fits. Callers
    // hold lock_, which guards the count; the first receipt of a run ends in "-1".
    char text[64];
    std::snprintf(text, sizeof text, "local-%016llx%016llx-%llu", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()), static_cast<unsigned long long>(++purchases_));
    return text;
}

void LocalStoreService::readFile() {
    // The file replaces what is in memory. The caller holds lock_.
    held_.clear();
    if (file_.empty()) {
        file_ = eng::DataFolder::persistentDataPath() / kFileName;
    }
    // Binary keeps carriage returns in the lines, so a file saved with CRLF endings fails the
    // header check.
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened, as on the first run, counts as holding no transactions.
    if (!in) {
        return;
    }
    std::string line;
    // A bad header means the whole file is not ours; a bad row is skipped alone, so one damaged line
    // does not take the paid rows after it.
    const bool header = std::getline(in, line) && line == kHeader;
    // An existing but empty file has no header either, so it counts as damaged.
    int bad = header ? 0 : 1;
    while (header && std::getline(in, line)) {
        std::istringstream fields(line);
        std::string mark, id, receipt, rest;
        // A row is a mark, an id and a receipt; the fourth read has to find nothing, or the row
        // has too many fields.
        if (!std::getline(fields, mark, '\t') || !std::getline(fields, id, '\t') ||
            !std::getline(fields, receipt, '\t') || std::getline(fields, rest) || mark.size() != 1 ||
            !plainField(id) || !plainField(receipt)) {
            ++bad;
            continue;
        }
        auto known =
            std::find_if(kMarks.begin(), kMarks.end(), [&](const auto& m) { return m.first == mark[0]; });
        if (known == kMarks.end()) {
            ++bad;
            continue;
        }
        held_.push_back(Entry{static_cast<Held>(known->second), StoreTransaction{id, receipt}});
    }
    if (bad == 0) {
        return;
    }
    // The file as it was is set aside for a look, under a name no earlier damage has taken.
    in.close();
    std::error_code error;
    const std::filesystem::path aside = eng::firstFreeNumberedName(file_, ".damaged-");
    // The error_code form reports a failure in the log line below instead of throwing on the
    // worker.
    std::filesystem::rename(file_, aside, error);
    eng::Log::error("store: " + file_.string() + " is damaged (" +
                    (header ? "bad rows: " + std::to_string(bad) : std::string("no store header")) + "); " +
                    (error ? "it could not be set aside (" + error.message() + ")"
                           : "set aside as " + aside.filename().string()) +
                    ", keeping the " + std::to_string(held_.size()) + " transactions that read");
    // Puts the rows that read back under the usual name: with one bad row out of five, the new
    // file holds four.
    writeFile();
}

// Rewrites the whole file from held_, with lock_ held by the caller. On false held_ stays as it
// is, and undoing the change is up to the caller.
bool LocalStoreService::writeFile() {
    if (file_.empty()) {
        file_ = eng::DataFolder::persistentDataPath() / kFileName;
    }
    std::string text = std::string(kHeader) + "\n";
    for (const Entry& entry : held_) {
        // The mark is picked by position, so kMarks must stay in the order of Held:
        // DeferredCancelled is 2 and gives 'X'.
        text += kMarks[static_cast<std::size_t>(entry.held)].first;
        text += "\t" + entry.transaction.productId + "\t" + entry.transaction.receipt + "\n";
    }
    eng::DataFolder::ensure(file_.parent_path());
    if (!eng::writeFileAtomically(file_, text)) {
        eng::Log::error("store: cannot write " + file_.string());
        return false;
    }
    return true;
}

// Takes lock_, so it must not be called with that lock held.
void LocalStoreService::post(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void LocalStoreService::work(std::stop_token stop) {
    std::unique_lock guard(lock_);
    // After a stop request the wait returns whether tasks remain, so those already queued still
    // run before the loop ends.
    while (wake_.wait(guard, stop, [this] { return !tasks_.empty(); })) {
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Set under the same lock as the pop, so no one sees an empty queue and an idle worker
        // while a task is about to run.
        busy_ = true;
        // Tasks take lock_ themselves and may run long, so it is released around them.
        guard.unlock();
        task();
        guard.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

// Does not wait for an open dialog, which settled does count. Called from the worker it would
// never return, as busy_ stays true during a task.
void LocalStoreService::waitIdle() {
    std::unique_lock guard(lock_);
    idle_.wait(guard, [this] { return tasks_.empty() && !busy_; });
}

bool LocalStoreService::settled() const {
    std::lock_guard guard(lock_);
    return tasks_.empty() && !busy_ && presenting_ == 0;
}

}  // namespace plat
