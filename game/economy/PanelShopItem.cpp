/*
 * Shows the shop entries of one category section at a time and buys the entry on display. Choosing
 * a section stores its category, asks the catalogue for the matching entries and hands them to the
 * detail panel, which keeps its own position among them and calls back into Buy. Buy works out the
 * sale once, checks the bag and then branches by currency: a balance purchase is charged, rewarded
 * and saved here, while store and video purchases are only started here.
 */
#include "game/economy/PanelShopItem.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/Balance.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/EssencesBonusManager.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopItemSelect.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopReward.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SavePurchases.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionReports.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyAppodeal.h"
#include "game/services/MyIAP.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopItem, eng::Component,
                                "PanelShopItem")

namespace Veldrin::Interface::Game::Shop {

namespace {

// The position in this list is the index that SetSelectType takes and imgSections follows, so
// reordering one side alone would highlight one section and list another.
constexpr ShopCategory kSections[] = {ShopCategory::Resources, ShopCategory::Instruments,
                                      ShopCategory::Weapons, ShopCategory::Clothes, ShopCategory::Buildings};
constexpr const char* kVideoPlacement = "Free_Template";

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

}  // namespace

// The cast names the int overload of SetSelectType, since the bare member pointer would be
// ambiguous with the ShopCategory one.
void PanelShopItem::reflect(eng::Reflector& r) {
    r.field("panelShop", &PanelShopItem::panelShop)
        .field("panelInventoryIsFull", &PanelShopItem::panelInventoryIsFull)
        .field("Sections", &PanelShopItem::Sections)
        .field("imgSections", &PanelShopItem::imgSections)
        .field("backDisable", &PanelShopItem::backDisable)
        .field("backEnable", &PanelShopItem::backEnable)
        .field("panelSelectItem", &PanelShopItem::panelSelectItem)
        .field("btnAddCoin", &PanelShopItem::btnAddCoin)
        .method("SetSelectType", static_cast<void (PanelShopItem::*)(int)>(&PanelShopItem::SetSelectType))
        .method("AddCoin", &PanelShopItem::AddCoin)
        .method("PanelInventoryIsFullHide", &PanelShopItem::PanelInventoryIsFullHide);
}

void PanelShopItem::Awake() {
    // The detail panel buys through the tab that holds it.
    if (panelSelectItem && !panelSelectItem->panelShopItem) {
        panelSelectItem->panelShopItem = this;
    }
}

void PanelShopItem::OnEnable() {
    if (btnAddCoin) {
        btnAddCoin->gameObject()->SetActive(true);
    }
    // Enabling goes back to Resources, which also refills the icon that OnDisable removed. A
    // SelectItem made before Show is overwritten by this, so it has to come after.
    SetSelectType(0);
}

void PanelShopItem::OnDisable() {
    if (panelSelectItem) {
        panelSelectItem->ClearIcon();
    }
}

void PanelShopItem::Show() {
    gameObject()->SetActive(true);
}

void PanelShopItem::Hide() {
    gameObject()->SetActive(false);
}

void PanelShopItem::SetSelectType(int section) {
    // Bounded by both lists: with three Sections assigned, indices 3 and 4 are refused although
    // kSections has five. A refused index returns before anything changes.
    const int count = static_cast<int>(std::min(Sections.size(), std::size(kSections)));
    if (section < 0 || section >= count) {
        return;
    }
    for (std::size_t i = 0; i < imgSections.size(); ++i) {
        if (imgSections[i]) {
            imgSections[i]->setSprite(static_cast<int>(i) == section ? backEnable : backDisable);
        }
    }
    _category = kSections[section];
    SetChild();
}

void PanelShopItem::SetSelectType(ShopCategory category) {
    for (int i = 0; i < static_cast<int>(std::size(kSections)); ++i) {
        if (kSections[i] == category) {
            SetSelectType(i);
            return;
        }
    }
}

void PanelShopItem::SetChild() {
    if (!panelSelectItem) {
        return;
    }
    // Without a catalogue the panel still gets an empty list, which clears it instead of leaving
    // the previous section's entry for sale.
    const std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    panelSelectItem->Set(shop ? shop->GetTemplatesType(ShopItemType::ITEM, _category)
                              : std::vector<std::shared_ptr<ShopTemplate>>{});
}

void PanelShopItem::SelectItem(const std::shared_ptr<ShopTemplate>& entry) {
    if (!entry) {
        return;
    }
    // The section goes first, because the panel looks the entry up among the entries it holds. A
    // category without a section leaves that list unchanged, and an entry not in it clears the
    // panel.
    SetSelectType(entry->Category);
    if (panelSelectItem) {
        panelSelectItem->Set(entry);
    }
}

void PanelShopItem::AddCoin() {
    if (PanelShop* shop = panelShop ? panelShop.get() : PanelShop::Current()) {
        shop->SetSelectType(ShopItemType::GOLD);
    }
}

void PanelShopItem::PanelInventoryIsFullShow() {
    setActive(panelInventoryIsFull, true);
}

void PanelShopItem::PanelInventoryIsFullHide() {
    setActive(panelInventoryIsFull, false);
}

bool PanelShopItem::CheckAddItem(const ShopTemplate& entry, int extra) const {
    MyPlayer& player = MyPlayer::instance();
    for (const ShopTemplateActionsItems& line : entry.items) {
        // Widened to long long so that a large extra cannot overflow before the cap at the int
        // maximum. An amount of 10 with an extra of 3 asks for room for 16.
        const long long wanted = static_cast<long long>(line.amount) + 2LL * extra;
        if (!player.CheckAddItem(
                line.name, static_cast<int>(std::min<long long>(wanted, std::numeric_limits<int>::max())))) {
            return false;
        }
    }
    return true;
}

void PanelShopItem::Buy(const std::shared_ptr<ShopTemplate>& entry, const std::string& place) {
    if (!entry) {
        eng::Log::warning("PanelShopItem.Buy: no entry to buy");
        return;
    }
    using Veldrin::Interface::Game::Sales::SalesChecker;
    // Read once, so that the room check, the price test, the charge and the extra items rest on
    // the same sale.
    const SalesChecker::CostAmount sale = SalesChecker::GetCurrentCostAmount(*entry);
    if (!CheckAddItem(*entry, sale.addAmount)) {
        PanelInventoryIsFullShow();
        return;
    }
    MyAnalytics::ResourceSelect(entry.get());
    PanelShop* shop = panelShop ? panelShop.get() : PanelShop::Current();
    if (shop) {
        shop->SelectedShopTemplate = entry;
    }
    switch (entry->currency) {
        case Currency::GOLD:
        case Currency::SAPPHIRE: {
            const int price = sale.newCost;
            // A balance equal to the price is enough; a shortfall leaves before anything is
            // charged or granted.
            if (Balance::Get(entry->currency) < static_cast<float>(price)) {
                return;
            }
            namespace ActionReports = Veldrin::Incendent::ActionReports;
            using Veldrin::Incendent::ActionEntityWhereFromShop;
            // A copy, because the extra is added to it below and the catalogue entry must keep its
            // own amounts for the next purchase.
            std::vector<ShopTemplateActionsItems> items = entry->items;
            // A bonus sale's extra, shown on the entry, comes with its first item line.
            if (sale.addAmount > 0 && !items.empty()) {
                // Compares with the room left, as the plain sum could overflow: 2147483640 has
                // room for only 7 more, so adding 10 stops at the int maximum, while 10 plus 5
                // gives 15.
                int& amount = items.front().amount;
                amount = sale.addAmount > std::numeric_limits<int>::max() - amount
                             ? std::numeric_limits<int>::max()
                             : amount + sale.addAmount;
            }
            const ShopTemplate granted = EssencesBonusManager::Instance().CheckForBonus(
                items, entry->money, entry->pet, EssenceSourceEnum::shop);
            // The price and the reward waiting for its claim commit together.
            Veldrin::SaveGeneration generation;
            Balance::Add(entry->currency, static_cast<float>(-price));
            ActionReports::Spend(entry->currency, static_cast<float>(price),
                                 ActionReports::Named<ActionEntityWhereFromShop>(entry->name));
            MyAnalytics::ResourceBuy(entry.get(), place);
            MyAnalytics::SpendCurrency(entry->currency, price, "Shop", entry->name);
            ShowReward(granted.items, granted.money, granted.pet, entry->currency,
                       ActionEntityWhereFromShop(entry->name));
            // Comes after the charge and the reward and before `generation` leaves its scope, so
            // that the save takes in both.
            MyPlayer::instance().SaveAllInGame();
            break;
        }
        case Currency::REAL:
            MyIAP::SetPlace("Shop");
            // The store is asked by product name and the sale price is not passed on. Nothing is
            // charged or granted on this path.
            MyIAP::instance().Buy(entry->name);
            break;
        case Currency::ADS: {
            // Tested before the video starts, so that nobody watches one whose cool-down could not
            // be stamped.
            if (!Veldrin::Save::SavePurchases::CanStamp(*entry)) {
                eng::Log::info("Shop: \"" + entry->name + "\" waits for network time to keep its cool-down");
                return;
            }
            // The answer carries its own entry: another one may be selected by the time it comes.
            Extention::OnShowAds(MyAppodeal::ShowRewardedVideo(kVideoPlacement), [entry](bool shown) {
                // Holds no pointer to this tab and looks the window up again, so the tab may be
                // gone by the time the video ends.
                if (!shown) {
                    WorldEvents::VideoNotLoad("Free_" + entry->name);
                    return;
                }
                if (PanelShop* window = PanelShop::Current()) {
                    window->AdsCategory = "Shop";
                    window->ShopCategory = "Shop";
                    window->OnAdsShow(entry);
                }
            });
            // The cool-down starts whatever the video's outcome.
            if (std::shared_ptr<Veldrin::Save::SavePurchases> rows =
                    ParseObjects::instance().PurchasesSave()) {
                (void)rows->AddPurchase(*entry);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace Veldrin::Interface::Game::Shop
