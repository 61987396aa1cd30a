#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/services/IAPProduct.h"
#include "game/services/PlatformConfiguration.h"
#include "game/services/Product.h"
#include "platform/services/LocalStoreService.h"

class EventUILoaded;

// The game's purchase manager for real money: registers the real-money shop entries and offers with
// the store at start-up, starts purchases for the shop and the offer window, and grants every paid
// purchase once. A purchase is written to the receipt ledger, handed to the listeners of EventBuyItem,
// marked issued only when one of them has committed its grant, and only then confirmed to the store:
// until that, the store delivers it again at each Init and the re-issue pass offers it again. Before a
// grant, EventReceiptCommitted asks whether an earlier one already committed it (its ledger mark lost):
// such a purchase is only marked issued and confirmed.
// The store answers on its thread; everything here runs on the main thread.
class MyIAP final : public plat::StoreListener {
public:
    // What became of a delivered purchase.
    enum class Issue {
        Granted,
        // Granted before (by the ledger, or by the grant's own records): nothing to do but confirm it.
        AlreadyIssued,
        // No listener granted it, or the ledger could not be written: it waits for a later pass.
        Waiting,
        // Not grantable: no receipt, no ledger row, or a product this game does not sell.
        Refused,
    };

    static MyIAP& instance();

    // The service chosen at start-up or by a test; without one a local service is made on first use.
    static void SetService(std::shared_ptr<plat::LocalStoreService> service);
    static plat::LocalStoreService& Service();
    // The names of the offers sold for real money, in the order the store registers them. Until the
    // offers arrive there are none.
    using OfferProducts = std::function<std::vector<std::string>()>;
    static void SetOfferProducts(OfferProducts offers);

    static constexpr const char* kProductTable = "data/store_products";

    // Registers the products and starts the store; its answer comes later.
    void Init(const TRV::IAP::PlatformConfiguration& configuration);
    // Start-up and the main menu: Init unless the store is ready.
    void InitIfNotReady();
    void Buy(const std::string& productId);
    void InitiatePurchase(const std::string& productId);
    static void SetPlace(std::string place);
    static const std::string& GetPlace();
    // The product when the store is ready and offers it at a price; else null.
    const Product* GetInfo(const std::string& productId) const;
    bool GetProductIsInit(const std::string& productId) const;
    // "149 RUB"; empty when GetInfo finds nothing.
    std::string GetLocalizedPriceString(const std::string& productId) const;
    // The registered product, priced or not; null when there is none.
    const Product* GetProduct(const std::string& productId) const;
    // Grants every purchase the store still delivers (its unconfirmed transactions), recording any the
    // ledger lacks; a ledger row the store does not deliver is never granted, only marked issued when
    // its grant's own records show it committed. The bank tab runs it, and so does the island once its
    // UI has loaded.
    void UpdateIssuePurchase();
    void RestorePurchase() {}
    void OnTransactionsRestored(bool success);
    // The island's UI has loaded: the pass runs where the shop's grant listens.
    void UpdateIssuePurchaseOnIsland(EventUILoaded& e);

    // The store's answers, on the main thread.
    void OnInitialized(const std::vector<plat::StoreProductDefinition>& products);
    void OnInitializeFailed(plat::StoreInitFailure reason);
    void ProcessPurchase(const plat::StoreTransaction& transaction);
    void OnPurchaseFailed(const std::string& productId, plat::StorePurchaseFailure reason);
    void OnDeferred(const std::string& productId);

    // Records the purchase in the ledger and grants it (Issue says how it went).
    Issue BuyProduct(const Product& product);
    Issue IssuePurchase(const std::string& productName, const std::string& receipt);

    // The products registered by the last Init, in registration order.
    const std::vector<TRV::IAP::IAPProduct>& registered() const { return registered_; }

    bool isInitialize = false;
    bool isInitializeComplete = false;
    std::string place = "Unknown";

    // plat::StoreListener, on the store's thread: handed to the main thread.
    void onStoreInitialized(const std::vector<plat::StoreProductDefinition>& products) override;
    void onStoreInitializeFailed(plat::StoreInitFailure reason) override;
    void onStorePurchase(const plat::StoreTransaction& transaction) override;
    void onStorePurchaseFailed(const std::string& productId, plat::StorePurchaseFailure reason) override;
    void onStorePurchaseDeferred(const std::string& productId) override;

private:
    std::vector<TRV::IAP::IAPProduct> Collect() const;
    // Records a delivered purchase in the ledger and grants it.
    Issue Deliver(const plat::StoreTransaction& transaction);
    // Confirms to the store what is granted, and ends the wait panel.
    void Settle(const std::string& receipt, Issue issue);

    TRV::IAP::PlatformConfiguration configuration_;
    std::vector<TRV::IAP::IAPProduct> registered_;
    // The controller's product collection: set by the first successful Init and kept.
    std::vector<Product> products_;
    bool controller_ = false;
    // The purchases this start has logged as not grantable (product and receipt): told once a start.
    std::set<std::string> refusedNames_;
};
