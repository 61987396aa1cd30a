/*
 * Sells real-money products through the platform's store and grants each purchase against a
 * receipt ledger. Init gathers the products from the offers and the shop, prices them from a table
 * and hands them to the store service, whose answers come back through onMain to the MyIAP held in
 * the shared State. A purchase is first written to the ledger, then granted by raising an event,
 * then marked issued, and only after that confirmed with the store. This order lets an interrupted
 * purchase be taken up again, since the store keeps delivering what was not confirmed.
 * UpdateIssuePurchase makes that second attempt whenever the island's interface loads.
 */
#include "game/services/MyIAP.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Balance.h"
#include "game/core/BuildSettings.h"
#include "game/core/DesignDocument.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MyDebug.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopTemplate.h"
#include "game/services/LocalData.h"
#include "game/world/SceneIsland.h"
#include "platform/xml/XmlSerializer.h"

using TRV::IAP::IAPProduct;
using TRV::IAP::LocalData::LocalData;

namespace {

// One row of the store's product table: the price the store asks for a product (0: not offered).
struct ProductPrice {
    std::string name;
    double price = 0;
    std::string currency;
    // "data/store_products:5: ", for the log lines about the row.
    std::string where;

    static void xml(plat::XmlMap<ProductPrice>& m) {
        m.attribute("name", &ProductPrice::name);
        m.attribute("price", &ProductPrice::price);
        m.attribute("currency", &ProductPrice::currency);
    }
};

struct ProductTable {
    static constexpr const char* kRoot = "store_products";
    std::vector<ProductPrice> products;

    // Reads the table row by row: a row without a name or with an unusable price is dropped with
    // an error, and the rest still load. A price of -1 loses the row, while an absent price keeps
    // it at 0, which GetInfo treats as not offered.
    static std::shared_ptr<ProductTable> LoadFromText(std::string_view text, const std::string& source,
                                                      std::vector<std::string>& errors) {
        static const DesignNames kNames{{
            {"store_products", {}, {"product"}},
            {"product", {"name", "price", "currency"}, {}},
        }};
        return DesignDocument::Read<ProductTable>(
            text, source, kNames, errors, [&](ProductTable& table, const pugi::xml_node& root) {
                DesignDocument::ReadEntries<ProductPrice>(
                    root, "product", errors, [&](ProductPrice&& row, const pugi::xml_node& node) {
                        row.where = DesignDocument::Where(node);
                        if (row.name.empty()) {
                            errors.push_back(row.where + "a store product without a name; skipped");
                            return;
                        }
                        const std::string said = "store product \"" + row.name + "\"";
                        if (node.attribute("price").empty()) {
                            // Not ready, as a price of 0 says, but an absent price is more likely a slip.
                            errors.push_back(row.where + said + " has no price; it is not offered");
                        } else if (!std::isfinite(row.price) || row.price < 0) {
                            errors.push_back(row.where + said + " has the price \"" +
                                             node.attribute("price").value() +
                                             "\", which is not a price; skipped");
                            return;
                        }
                        table.products.push_back(std::move(row));
                    });
            });
    }
};

struct State {
    std::unique_ptr<MyIAP> iap = std::make_unique<MyIAP>();
    std::shared_ptr<plat::LocalStoreService> service;
    // Which service an answer came from: a replaced service's late answers are dropped.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
    MyIAP::OfferProducts offers;

    ~State() { detach(); }
    // The service has the current MyIAP as its listener and, being shared, may live longer than
    // it, so the listener is cleared before either is let go.
    void detach() {
        if (service) {
            service->setListener(nullptr);
        }
    }
    void reset() {
        detach();
        service.reset();
        generation = std::make_shared<int>(0);
        offers = nullptr;
        // The listener was registered with this object's address, so it has to be removed before
        // the next line destroys the object.
        Events::instance().RemoveListener(iap.get(), &MyIAP::UpdateIssuePurchaseOnIsland);
        iap = std::make_unique<MyIAP>();
    }
};

State& state() {
    static State instance;
    return instance;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { state().reset(); }), true);

// Runs on the main thread unless the service was replaced meanwhile.
void onMain(std::function<void(MyIAP&)> action) {
    // Held weakly, so the token lives only as long as State keeps it. SetService and reset put a
    // new one in its place, after which lock() fails for actions queued earlier and they do
    // nothing.
    std::weak_ptr<int> generation = state().generation;
    DoOnMainThread::AddAction([generation, action = std::move(action)] {
        if (generation.lock()) {
            // The instance is looked up when the action runs, not when it is queued, so no pointer
            // to a replaced MyIAP is kept.
            action(*state().iap);
        }
    });
}

// Joins the store's bundle and the product name with a dot: bundle "com.example" and name "pack1"
// give "com.example.pack1". Init builds its storeIds by the same rule, so the two must change
// together.
std::string storeSpecificId(TRV::IAP::TargetStore store, const std::string& name) {
    switch (store) {
        case TRV::IAP::TargetStore::appstore:
            return BuildSettings::bundleIOS() + "." + name;
        case TRV::IAP::TargetStore::amazon:
            return BuildSettings::bundleAmazon() + "." + name;
        case TRV::IAP::TargetStore::playmarket:
            break;
    }
    return BuildSettings::IAPBundleGoogle() + "." + name;
}

// What the store's dialog calls a product: what its card says, in the player's language. A bank
// pack's card shows its amount beside the currency's icon, so the dialog names the currency; a
// product no shop entry sells (an offer's) goes by its id.
std::string dialogTitle(const std::string& productId) {
    const auto shop = ParseObjects::instance().shop();
    const std::shared_ptr<ShopTemplate> entry = shop ? shop->GetTemplate(productId) : nullptr;
    if (!entry) {
        return {};
    }
    // The same field serves two purposes: for a special entry properties.name is a key to
    // translate, for a bank pack it is the amount as text, so "500" becomes "500" followed by the
    // currency's name.
    if (entry->type == ShopItemType::SPECIAL) {
        return Localization::GetText(entry->properties.name);
    }
    const bool bank = entry->type == ShopItemType::GOLD || entry->type == ShopItemType::SAPPHIRE;
    // The emptiness check guards front(); a bank pack without money falls through to the plain
    // name.
    if (bank && !entry->money.empty()) {
        return entry->properties.name + " " + Balance::GetNameLocalization(entry->money.front().currency);
    }
    return entry->GetName();
}

const char* failureName(plat::StorePurchaseFailure reason) {
    switch (reason) {
        case plat::StorePurchaseFailure::UserCancelled:
            return "UserCancelled";
        case plat::StorePurchaseFailure::PaymentDeclined:
            return "PaymentDeclined";
        case plat::StorePurchaseFailure::ProductUnavailable:
            return "ProductUnavailable";
        case plat::StorePurchaseFailure::PurchasingUnavailable:
            break;
    }
    return "PurchasingUnavailable";
}

}  // namespace

MyIAP& MyIAP::instance() {
    return *state().iap;
}

// Answers the old service has already queued are dropped by the new token. The new service gets
// its products and its listener from Init, not here.
void MyIAP::SetService(std::shared_ptr<plat::LocalStoreService> service) {
    State& s = state();
    s.detach();
    s.service = std::move(service);
    s.generation = std::make_shared<int>(0);
}

plat::LocalStoreService& MyIAP::Service() {
    State& s = state();
    if (!s.service) {
        s.service = std::make_shared<plat::LocalStoreService>();
    }
    return *s.service;
}

// The function is stored and called each time Collect runs, so it has to be set before Init for
// the offers to be registered.
void MyIAP::SetOfferProducts(OfferProducts offers) {
    state().offers = std::move(offers);
}

// Offers come first, then the shop's real-money entries; a name found in both is added once, so
// the store is not given the same id twice. Every product is a consumable, which can be bought
// again.
std::vector<IAPProduct> MyIAP::Collect() const {
    std::vector<IAPProduct> products;
    auto add = [&](const std::string& name) {
        const bool known = std::any_of(products.begin(), products.end(),
                                       [&](const IAPProduct& p) { return p.name == name; });
        if (!known) {
            products.emplace_back(name, plat::StoreProductType::Consumable);
        }
    };
    // No offer document means no offers: the shop's own packs still sell.
    if (state().offers) {
        for (const std::string& name : state().offers()) {
            add(name);
        }
    }
    if (auto shop = ParseObjects::instance().shop()) {
        for (const auto& entry : shop->Templates) {
            if (entry->currency == Currency::REAL) {
                add(entry->name);
            }
        }
    }
    return products;
}

// Any exception is caught and logged, so a damaged catalogue costs the player the store but not
// the start of the game. isInitialize then stays as it was, and InitIfNotReady can try again.
void MyIAP::Init(const TRV::IAP::PlatformConfiguration& configuration) {
    try {
        configuration_ = configuration;
        Events::instance().AddListener(this, &MyIAP::UpdateIssuePurchaseOnIsland);
        std::vector<IAPProduct> products = Collect();
        std::erase_if(products, [](const IAPProduct& p) { return p.isDebug && !BuildSettings::isDebug(); });
        // Nothing to price, nothing to read: a catalogue without real-money entries needs no table.
        const auto table =
            products.empty() ? nullptr : DesignDocument::LoadAsset<ProductTable>(kProductTable);
        std::vector<plat::StoreProductDefinition> definitions;
        for (const IAPProduct& product : products) {
            plat::StoreProductDefinition definition;
            definition.id = product.name;
            definition.type = product.type;
            definition.storeIds = {{"GooglePlay", BuildSettings::IAPBundleGoogle() + "." + product.name},
                                   {"AmazonApps", BuildSettings::bundleAmazon() + "." + product.name},
                                   {"AppleAppStore", BuildSettings::bundleIOS() + "." + product.name}};
            // The conditional yields a copy of the rows, which the reference keeps alive to the
            // end of this pass; the iterator found below depends on that.
            const auto& rows = table ? table->products : std::vector<ProductPrice>{};
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const ProductPrice& r) { return r.name == product.name; });
            // The first row of that name wins. Without a row the definition keeps its default
            // price and currency.
            if (row != rows.end()) {
                definition.price = row->price;
                definition.currency = row->currency;
            }
            definitions.push_back(std::move(definition));
        }
        if (table) {
            for (const ProductPrice& row : table->products) {
                if (std::none_of(products.begin(), products.end(),
                                 [&](const IAPProduct& p) { return p.name == row.name; })) {
                    eng::Log::warning(
                        row.where + "store product \"" + row.name +
                        "\" is for no real-money entry of the shop or the offers; nothing sells it");
                }
            }
        }
        // Moved only now, because the loops above still read products. It must be set before
        // initialize, since OnInitialized builds its list from registered_.
        registered_ = std::move(products);
        // A new catalogue may sell what the last one did not, so purchases still refused are
        // reported afresh.
        refusedNames_.clear();
        MyDebug::Log("MyIAP Init: " + std::to_string(definitions.size()) + " products");
        Service().initialize(std::move(definitions), this);
    } catch (const std::exception& error) {
        eng::Log::error(std::string("store purchase flow: initialisation failed: ") + error.what());
    }
}

// Also serves as a retry, since a failed initialisation leaves isInitialize false.
void MyIAP::InitIfNotReady() {
    if (!isInitialize) {
        Init(TRV::IAP::PlatformConfiguration::ForMarket(BuildSettings::Market()));
    }
}

void MyIAP::Buy(const std::string& productId) {
    // Checked here as well as in InitiatePurchase: that method returns silently, and a loading
    // state begun before it would have no answer to end it.
    if (!controller_ || !isInitialize) {
        return;
    }
    // Ended by Settle, OnPurchaseFailed or OnDeferred, whichever answer the store gives.
    WorldEvents::EventStartLoading();
    InitiatePurchase(productId);
}

void MyIAP::InitiatePurchase(const std::string& productId) {
    if (!controller_ || !isInitialize) {
        return;
    }
    Service().purchase(productId, dialogTitle(productId));
}

void MyIAP::SetPlace(std::string place) {
    instance().place = std::move(place);
}

const std::string& MyIAP::GetPlace() {
    return instance().place;
}

// Finds a product that can be shown for sale; a price of 0 counts as not offered and gives null.
// The pointer leads into products_, so don't keep it past a reset or a rebuild of that list.
const Product* MyIAP::GetInfo(const std::string& productId) const {
    if (!controller_ || !isInitialize) {
        return nullptr;
    }
    for (const Product& product : products_) {
        if (product.metadata.localizedPrice != 0 && product.definition.id == productId) {
            return &product;
        }
    }
    return nullptr;
}

bool MyIAP::GetProductIsInit(const std::string& productId) const {
    return GetInfo(productId) != nullptr;
}

std::string MyIAP::GetLocalizedPriceString(const std::string& productId) const {
    const Product* product = GetInfo(productId);
    if (!product) {
        return {};
    }
    char number[32];
    // Narrowing to float and printing seven significant digits drops trailing zeros and binary
    // noise: 4.99 gives "4.99", 4.50 gives "4.5", and 1234567.89 is rounded to "1234568". The
    // currency code follows after a space.
    std::snprintf(number, sizeof number, "%.7g",
                  static_cast<double>(static_cast<float>(product->metadata.localizedPrice)));
    return std::string(number) + " " + product->metadata.isoCurrencyCode;
}

// Unlike GetInfo, this asks for neither a price nor a finished initialisation, because a purchase
// already paid for must be found even when the product is no longer offered.
const Product* MyIAP::GetProduct(const std::string& productId) const {
    for (const Product& product : products_) {
        if (product.definition.id == productId) {
            return &product;
        }
    }
    return nullptr;
}

void MyIAP::OnInitialized(const std::vector<plat::StoreProductDefinition>& products) {
    // Set on success and on failure alike: it says that the store has answered, while isInitialize
    // says that it can sell.
    isInitializeComplete = true;
    if (controller_) {
        return;  // a second answer: the first controller stays
    }
    controller_ = true;
    products_.clear();
    // The list follows registered_, not the store's answer, so a product the store left out still
    // has an entry, with default metadata. An offered id that was never registered is ignored.
    for (const IAPProduct& registered : registered_) {
        Product product;
        product.definition = {registered.name, storeSpecificId(configuration_.store, registered.name),
                              registered.type};
        for (const plat::StoreProductDefinition& offered : products) {
            if (offered.id == registered.name) {
                product.metadata = {offered.price, offered.currency};
            }
        }
        products_.push_back(std::move(product));
    }
    // Set last, so that the getters open only once products_ is filled.
    isInitialize = true;
}

void MyIAP::OnInitializeFailed(plat::StoreInitFailure reason) {
    isInitialize = false;
    isInitializeComplete = true;
    MyDebug::Log("Billing failed to initialize!");
    switch (reason) {
        case plat::StoreInitFailure::PurchasingUnavailable:
            MyDebug::Log("Billing disabled!");
            break;
        case plat::StoreInitFailure::NoProductsAvailable:
            MyDebug::Log("No products available for purchase!");
            break;
    }
}

// Works on a copy, so the receipt of one purchase does not stick to the entry in products_. An
// unknown product goes on with just its id and receipt, and IssuePurchase decides about it.
MyIAP::Issue MyIAP::Deliver(const plat::StoreTransaction& transaction) {
    Product product;
    if (const Product* known = GetProduct(transaction.productId)) {
        product = *known;
    }
    product.definition.id = transaction.productId;
    product.receipt = transaction.receipt;
    return BuyProduct(product);
}

void MyIAP::ProcessPurchase(const plat::StoreTransaction& transaction) {
    Settle(transaction.receipt, Deliver(transaction));
}

void MyIAP::OnPurchaseFailed(const std::string& productId, plat::StorePurchaseFailure reason) {
    MyDebug::Log("Purchase failed: " + productId + " FailureReason: " + failureName(reason));
    WorldEvents::EventEndLoading();
}

void MyIAP::OnDeferred(const std::string& productId) {
    MyDebug::Log("Purchase deferred: " + productId);
    WorldEvents::EventEndLoading();
}

// Recording comes before granting. Any result but NotWritten goes on, so a receipt delivered again
// reaches IssuePurchase, which sees from its row whether it was issued.
MyIAP::Issue MyIAP::BuyProduct(const Product& product) {
    const std::string& name = product.definition.id;
    if (LocalData::Add(name, product.receipt) == LocalData::AddResult::NotWritten) {
        // Without its row the purchase could be granted again: the store keeps it for a later start.
        eng::Log::error("store purchase flow: the purchase of " + name +
                        " could not be recorded in the receipt ledger; it stays with the store");
        return Issue::Waiting;
    }
    return IssuePurchase(name, product.receipt);
}

// Decides from the ledger what becomes of one purchase, and the caller confirms it with the store
// only on Granted or AlreadyIssued. Refused and Waiting leave it unconfirmed, so it can be tried
// again.
MyIAP::Issue MyIAP::IssuePurchase(const std::string& productName, const std::string& receipt) {
    if (receipt.empty()) {
        return Issue::Refused;
    }
    // Read anew, so it includes the row BuyProduct has just made sure of. The row pointer leads
    // into this local copy and must not outlive it.
    const LocalData ledger = LocalData::Load();
    // The row of what the store delivered: a receipt on a second row of another name is not it.
    const TRV::IAP::LocalData::PaymentsInfo* row = ledger.Find(productName, receipt);
    if (!row) {
        return Issue::Refused;
    }
    // Tested before isValid, so a row already issued is confirmed even if it was later marked
    // invalid.
    if (row->isIssued) {
        return Issue::AlreadyIssued;
    }
    if (!row->isValid) {
        return Issue::Refused;
    }
    const bool sold = std::any_of(registered_.begin(), registered_.end(),
                                  [&](const IAPProduct& p) { return p.name == productName; });
    if (!sold) {
        // Not confirmed, and not marked invalid either: a start whose catalogue was damaged does not
        // sell it, and the row must still be granted by a later start that does. The store keeps it
        // until then (the local store never refunds), so it is told once a start, not at every pass.
        if (refusedNames_.insert(productName + '\n' + receipt).second) {
            eng::Log::error(
                "store purchase flow: a purchase of \"" + productName +
                "\", which this game does not sell, is refused for now; it waits for a start that sells it");
        }
        return Issue::Refused;
    }
    // The answer is read straight after Raise, so a listener that knows the receipt has to set
    // committed before its handler returns.
    EventReceiptCommitted asked(receipt);
    Events::instance().Raise(asked);
    if (asked.committed) {
        // Granted by an earlier delivery whose ledger write was lost: only the mark is missing.
        MyDebug::Log("store purchase flow: " + productName + " was granted before; marked issued");
        // If the mark fails again the purchase stays unconfirmed, and the next delivery comes back
        // to this branch instead of granting twice.
        return LocalData::IssueSet(productName, receipt, true) ? Issue::AlreadyIssued : Issue::Waiting;
    }
    EventBuyItem buy(productName);
    // The receipt travels with the event so that whoever grants the goods can save it together
    // with them; the check for a committed receipt above relies on that.
    buy.receipt = receipt;
    Events::instance().Raise(buy);
    if (!buy.granted) {
        MyDebug::Log("store purchase flow: nothing granted " + productName + " yet; it waits");
        return Issue::Waiting;
    }
    if (!LocalData::IssueSet(productName, receipt, true)) {
        // The grant's own save holds the receipt, so offering it again grants nothing twice.
        return Issue::Waiting;
    }
    return Issue::Granted;
}

// Loading ends whatever the outcome, so a refused or waiting purchase does not leave the player
// behind a loading screen.
void MyIAP::Settle(const std::string& receipt, Issue issue) {
    if (issue == Issue::Granted || issue == Issue::AlreadyIssued) {
        Service().confirm(receipt);
    }
    WorldEvents::EventEndLoading();
}

// Works in two passes: first it delivers again what the store has not had confirmed, then it goes
// through the ledger to repair lost marks. The second pass never grants. A valid, unissued row for
// "pack1" that the store does not deliver is either marked issued, if its receipt was committed,
// or reported in the log.
void MyIAP::UpdateIssuePurchase() {
    // Only what the store still delivers is granted: the ledger is a file in the player's folder, and
    // a row of its own is no proof of payment.
    const std::vector<plat::StoreTransaction> delivering = Service().unconfirmed();
    for (const plat::StoreTransaction& transaction : delivering) {
        const Issue issue = Deliver(transaction);
        if (issue == Issue::Granted || issue == Issue::AlreadyIssued) {
            Service().confirm(transaction.receipt);
        }
    }
    // Loaded after the first pass, so rows that pass has just marked issued are skipped below.
    const LocalData ledger = LocalData::Load();
    for (const auto& row : ledger.buyList) {
        // Name and receipt must both match. A row still being delivered was dealt with in the
        // first pass, and if it is waiting it is left for the next call.
        const bool delivered =
            std::any_of(delivering.begin(), delivering.end(), [&](const plat::StoreTransaction& t) {
                return t.productId == row.productName && t.receipt == row.receipt;
            });
        if (!row.isValid || row.isIssued || delivered) {
            continue;
        }
        // Granted by an earlier delivery whose ledger mark was lost: the mark is put right, nothing more.
        EventReceiptCommitted asked(row.receipt);
        Events::instance().Raise(asked);
        // The warning waits until the store has answered initialisation, since before that an
        // empty delivery list proves nothing. It shares refusedNames_ with IssuePurchase, so a
        // pair already reported there is not reported again.
        if (asked.committed) {
            LocalData::IssueSet(row.productName, row.receipt, true);
        } else if (isInitializeComplete &&
                   refusedNames_.insert(row.productName + '\n' + row.receipt).second) {
            eng::Log::warning("store purchase flow: the receipt ledger holds a purchase of \"" +
                              row.productName + "\" that the store does not deliver; it is not granted");
        }
    }
}

// The event is heard wherever it is raised, but purchases are taken up only while an island scene
// exists; elsewhere they stay with the store until the next such load.
void MyIAP::UpdateIssuePurchaseOnIsland(EventUILoaded&) {
    if (SceneIsland::instance) {
        UpdateIssuePurchase();
    }
}

void MyIAP::OnTransactionsRestored(bool) {
    // Walks a copy, because BuyProduct raises events, and a handler that changed products_ would
    // break a loop over the list itself.
    for (const Product& product : std::vector<Product>(products_)) {
        if (product.hasReceipt()) {
            BuyProduct(product);
        }
    }
}

// This and the callbacks below capture their arguments by value: the action runs from the queue
// after the store's call has returned, when references to its arguments may be dangling.
void MyIAP::onStoreInitialized(const std::vector<plat::StoreProductDefinition>& products) {
    onMain([products](MyIAP& iap) { iap.OnInitialized(products); });
}

void MyIAP::onStoreInitializeFailed(plat::StoreInitFailure reason) {
    onMain([reason](MyIAP& iap) { iap.OnInitializeFailed(reason); });
}

void MyIAP::onStorePurchase(const plat::StoreTransaction& transaction) {
    onMain([transaction](MyIAP& iap) { iap.ProcessPurchase(transaction); });
}

void MyIAP::onStorePurchaseFailed(const std::string& productId, plat::StorePurchaseFailure reason) {
    onMain([productId, reason](MyIAP& iap) { iap.OnPurchaseFailed(productId, reason); });
}

void MyIAP::onStorePurchaseDeferred(const std::string& productId) {
    onMain([productId](MyIAP& iap) { iap.OnDeferred(productId); });
}
