/*
 * Shows the shop's card tabs and grants what the store reports as sold. Show picks a tab, loads
 * its entries and hands them to the page scroller, while BuyItem only sends the entry's name to
 * the store. The goods follow from an EventBuyItem, which BuyItemListener matches to a shop entry
 * or an offer and passes to grant. Init must run before such events can arrive here, and closing
 * the tab doesn't unsubscribe, so a purchase that completes while it is hidden is still handled.
 * The receipt ledger is the shared guard against granting twice.
 */
#include "game/economy/PanelShopGold.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "game/animals/PetUIModel.h"
#include "game/core/Events.h"
#include "game/core/MApplication.h"
#include "game/core/MyDebug.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/EssencesBonusManager.h"
#include "game/economy/OfferChecker.h"
#include "game/economy/PanelShop.h"
#include "game/economy/Sale.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/SalesPanelAddon.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopPageScroller.h"
#include "game/economy/ShopReceipts.h"
#include "game/economy/ShopReward.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SavePurchases.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyIAP.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopGold, eng::Component,
                                "PanelShopGold")

namespace Veldrin::Interface::Game::Shop {

namespace {

// Copies each line by value, so changes to the result don't reach the source; the pointers must
// not be null.
template <class Line>
std::vector<Line> derefLines(const std::vector<std::shared_ptr<Line>>& lines) {
    std::vector<Line> out;
    out.reserve(lines.size());
    for (const auto& line : lines) {
        out.push_back(*line);
    }
    return out;
}

constexpr const char* kStorePlace = "Shop";

// The store's data of the product, or none while the store is not ready: the report goes without.
Product::Metadata storeData(const std::string& name) {
    const Product* product = MyIAP::instance().GetInfo(name);
    return product ? product->metadata : Product::Metadata{};
}

}  // namespace

void PanelShopGold::reflect(eng::Reflector& r) {
    r.field("panelLoading", &PanelShopGold::panelLoading)
        .field("panelContentRectTransform", &PanelShopGold::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelShopGold::panelTemplateRectTransform)
        .field("SalesAddon", &PanelShopGold::SalesAddon)
        .field("PageScroller", &PanelShopGold::PageScroller);
}

void PanelShopGold::Init() {
    // Guards against a second subscription, with which one purchase could reach the listener
    // twice.
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    Events::instance().AddListener(this, &PanelShopGold::BuyItemListener);
    Events::instance().AddListener(this, &PanelShopGold::ReceiptListener);
}

void PanelShopGold::unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    Events::instance().RemoveListener(this, &PanelShopGold::BuyItemListener);
    Events::instance().RemoveListener(this, &PanelShopGold::ReceiptListener);
}

void PanelShopGold::OnDestroy() {
    // The listeners are bound to this object, so they must go before it does.
    unsubscribe();
}

void PanelShopGold::OnDisable() {
    if (PageScroller) {
        PageScroller->HidePage();
    }
    // The previews' stage stays with the menu: their cameras would go on filming behind another page.
    hidePreviews();
    selectItems.reset();
    // The far clip follows the menu: a tab closing with the menu must not set it after the menu cleared it.
    if (PanelOption::IsOpen()) {
        MApplication::fullMenu(true);
    }
}

void PanelShopGold::Show(ShopItemType type) {
    selectType = type;
    gameObject()->SetActive(true);
    SetChild();
    MyIAP::instance().UpdateIssuePurchase();
}

void PanelShopGold::Hide() {
    gameObject()->SetActive(false);
}

void PanelShopGold::SetChild() {
    const std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    // An absent shop gives an empty list rather than a null one, so the scroller gets a list in
    // either case.
    selectItems = std::make_shared<const std::vector<std::shared_ptr<ShopTemplate>>>(
        shop ? shop->GetTemplatesType(selectType) : std::vector<std::shared_ptr<ShopTemplate>>{});
    if (PageScroller) {
        PageScroller->SetItems(selectItems, selectType);
        PageScroller->ShowPage(0);
    }
    hidePreviews();
}

void PanelShopGold::hidePreviews() {
    if (PanelShop* window = PanelShop::Current()) {
        for (const auto& preview : window->NpcPrefabs) {
            if (preview) {
                preview->Hide();
            }
        }
    }
}

void PanelShopGold::BuyItem(const ShopTemplate& entry) {
    // Set before the buy because BuyItemListener reads the place back for its currency report.
    MyIAP::SetPlace(kStorePlace);
    MyIAP::instance().Buy(entry.name);
}

std::shared_ptr<ShopTemplate> PanelShopGold::TryGetTemplate(const std::string& name) const {
    const std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    return shop ? shop->GetTemplate(name) : nullptr;
}

std::shared_ptr<Veldrin::Interface::Game::Offer::Offer> PanelShopGold::TryGetOffer(
    const std::string& name) const {
    using Veldrin::Interface::Game::Offer::OfferChecker;
    // A non-null result also proves that Instance exists, which BuyItemListener relies on when it
    // dereferences it.
    return OfferChecker::Instance ? OfferChecker::Instance->GetOffer(name) : nullptr;
}

std::optional<float> PanelShopGold::CheckBonus(ShopCategory category) {
    // No bonus without a sale that applies now (network time, inside its window).
    using namespace Veldrin::Interface::Game::Sales;
    const std::shared_ptr<Sale> running = SalesChecker::AppliedSale();
    // A null pointer and a sale of another kind both fail the cast, so one test covers them.
    // `running` keeps the sale alive while the raw pointer is in use.
    const auto* sale = dynamic_cast<const CategoryBonusSale*>(running.get());
    if (!sale) {
        return std::nullopt;
    }
    for (const CategoryBonusSaleParams& params : sale->CategoriesSale) {
        if (params.SaleCategory == category) {
            // The coefficient is a full multiplier, not an extra: 1.5 turns 100 into 150. The
            // first row for the category wins.
            return params.SaleQuantityCoef;
        }
    }
    return std::nullopt;
}

void PanelShopGold::RecordPurchase(const ShopTemplate& entry) {
    // Entries with another conduct leave no purchase row.
    if (entry.conduct != Conduct::PURCHASED) {
        return;
    }
    if (std::shared_ptr<Veldrin::Save::SavePurchases> rows = ParseObjects::instance().PurchasesSave()) {
        (void)rows->AddPurchase(entry);
    }
}

void PanelShopGold::ReceiptListener(EventReceiptCommitted& event) {
    // Only ever raises the mark; an empty or unknown receipt leaves `committed` as it was.
    if (!event.receipt.empty() && ShopReceipts::IsGranted(event.receipt)) {
        event.committed = true;
    }
}

bool PanelShopGold::grant(const std::vector<ShopTemplateActionsItems>& items,
                          const std::vector<ShopTemplateActionsMoney>& moneys,
                          const std::vector<ShopTemplateActionsPet>& pets, EssenceSourceEnum bonusSource,
                          const std::string& receipt, const std::string& sourceName,
                          const ShopTemplate* bought) {
    // The reward below is built from this result, not from the arguments, so a bonus that was
    // added is handed out too.
    const ShopTemplate granted =
        EssencesBonusManager::Instance().CheckForBonus(items, moneys, pets, bonusSource);
    {
        // The goods, the purchase row, the player's save and the receipt belong to one generation.
        // Written separately, an interruption could leave goods without a receipt, to be granted
        // again, or a receipt without goods. The inner scope closes the generation before the
        // ledger is asked.
        Veldrin::SaveGeneration generation;
        ShowReward(granted.items, granted.money, granted.pet, Currency::REAL,
                   Veldrin::Incendent::ActionEntityWhereFromShop(sourceName));
        // Null for offers, whose purchase is recorded through the OfferChecker instead.
        if (bought) {
            RecordPurchase(*bought);
        }
        MyPlayer::instance().SaveAllInGame();
        if (!receipt.empty()) {
            ShopReceipts::Load()->Add(receipt);
        }
    }
    // Granted only once the generation holding the receipt is on disk.
    return receipt.empty() || ShopReceipts::IsGranted(receipt);
}

void PanelShopGold::BuyItemListener(EventBuyItem& event) {
    if (event.granted) {
        return;
    }
    if (!event.receipt.empty() && ShopReceipts::IsGranted(event.receipt)) {
        // Granted before; only the ledger's mark was missing.
        event.granted = true;
        return;
    }
    const std::string& name = event.name;
    // A shop entry takes precedence over an offer of the same name.
    if (std::shared_ptr<ShopTemplate> entry = TryGetTemplate(name)) {
        MyDebug::Log("BUY " + std::string(eng::enumName(entry->type)));
        switch (entry->type) {
            case ShopItemType::GOLD:
            case ShopItemType::SAPPHIRE:
                MyAnalytics::AddCurrency(entry->money, MyIAP::GetPlace());
                break;
            case ShopItemType::ITEM:
                MyAnalytics::BuyInapp(entry->name);
                break;
            case ShopItemType::SPECIAL:
                MyAnalytics::BuyOffer(entry->name);
                break;
            default:
                break;
        }
        MyAnalytics::AppsFlyerLogPurchases(storeData(name), "Shop", name);
        std::vector<ShopTemplateActionsMoney> moneys;
        const std::optional<float> goldBonus = CheckBonus(ShopCategory::GOLD);
        const std::optional<float> sapphireBonus = CheckBonus(ShopCategory::SAPPHIRE);
        for (const ShopTemplateActionsMoney& line : entry->money) {
            // The bonus goes into a copy, as the entry belongs to the shop data and must keep its
            // base amount.
            ShopTemplateActionsMoney copy = line;
            if (line.currency == Currency::GOLD && goldBonus) {
                // Rounded down: a coefficient of 1.5 on 25 gives 37.5, so 37 is paid. Other
                // currencies pass unchanged.
                copy.amount = static_cast<int>(std::floor(*goldBonus * static_cast<float>(line.amount)));
            } else if (line.currency == Currency::SAPPHIRE && sapphireBonus) {
                copy.amount = static_cast<int>(std::floor(*sapphireBonus * static_cast<float>(line.amount)));
            }
            moneys.push_back(copy);
        }
        // The sale's multiplier is already in `moneys`, so the essence bonus check inside grant
        // sees the raised amounts.
        event.granted = grant(entry->items, moneys, entry->pet, EssenceSourceEnum::shop, event.receipt,
                              kStorePlace, entry.get());
    } else if (std::shared_ptr<Veldrin::Interface::Game::Offer::Offer> offer = TryGetOffer(name)) {
        using Veldrin::Interface::Game::Offer::OfferChecker;
        MyAnalytics::BuyOffer(name);
        MyAnalytics::OfferStatistic("Inapp", name);
        MyAnalytics::AppsFlyerLogPurchases(storeData(name), "Offer", name);
        // The goods, the claimed interval, the used-up view and the purchase record commit with the
        // reward: a cancelled store purchase never reaches here, so it uses nothing up.
        OfferChecker& offers = *OfferChecker::Instance;
        {
            // This generation encloses the one grant opens. The receipt counts as stored only
            // after the outer one closes, so grant's own answer comes too early and is discarded;
            // the ledger is asked again after this scope.
            Veldrin::SaveGeneration generation;
            // The goods are read before the purchase is recorded, since recording uses the offer
            // up.
            const OfferChecker::Goods goods = offers.StoreGoods(*offers.FindOffer(name));
            offers.RecordStorePurchase(name);
            (void)grant(derefLines(goods.Items), derefLines(goods.Money), derefLines(goods.Pet),
                        EssenceSourceEnum::offers, event.receipt, kStorePlace, nullptr);
        }
        // Granted only once the generation holding the receipt is on disk.
        event.granted = event.receipt.empty() || ShopReceipts::IsGranted(event.receipt);
        offers.RefreshAfterPurchase();
        WorldEvents::EventOfferBuy();
    } else {
        // event.granted stays false here, so the sale isn't reported as delivered.
        eng::Log::warning("PanelShopGold: the store sold \"" + name +
                          "\", which no shop entry or offer sells");
    }
    // Reached for shop entries, offers and unknown names alike; only the two early returns skip
    // it.
    if (PageScroller) {
        PageScroller->UpdateShopSlotTemplate();
    }
    WorldEvents::BuyItemEnd();
}

}  // namespace Veldrin::Interface::Game::Shop
