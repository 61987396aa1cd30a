/*
 * Runs the shop window: maps toggles to tabs, shows either the item tab or the card tab, and
 * answers which offers are open now. Opening the window reads the toggles, and both forms of
 * SetSelectType lead to SetChild, which shows one sub-panel and hides the other.
 * CheckShopIndicator computes the bank marks into two flags and UpdateIndicators only copies them
 * to the screen, so they must be called in that order. Shop entries and purchase rows are fetched
 * through ParseObjects when needed, and the shop data is cleared when the window closes.
 */
#include "game/economy/PanelShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Toggle.h"
#include "game/animals/PetUIModel.h"
#include "game/core/BuildSettings.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/PanelShopItem.h"
#include "game/economy/SalesPanelAddon.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopPageScroller.h"
#include "game/economy/ShopReward.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SavePurchases.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyIAP.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShop, eng::Component, "PanelShop")

namespace Veldrin::Interface::Game::Shop {

namespace {

constexpr const char* kAxe = "Primal_Axe";
constexpr const char* kPickaxe = "Primal_Pickaxe";

// The order must match toggleGroup, since a toggle's position is used as an index here and the
// other way round.
constexpr ShopItemType kTabs[] = {ShopItemType::ITEM, ShopItemType::GOLD, ShopItemType::SAPPHIRE,
                                  ShopItemType::SPECIAL};

int toggleIndex(ShopItemType type) {
    for (int i = 0; i < 4; ++i) {
        if (kTabs[i] == type) {
            return i;
        }
    }
    // A type outside the table falls back to the item tab's toggle.
    return 0;
}

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

PanelOption* menu() {
    return SceneOption::instance ? SceneOption::instance->panelOption.get() : nullptr;
}

// Whether the entry selling the item can be bought now; "no entry" is not available.
bool available(const std::string& itemName) {
    std::shared_ptr<Veldrin::Save::SavePurchases> rows = ParseObjects::instance().PurchasesSave();
    // Missing purchase rows count as unavailable here, whereas CheckIndicatorShopType treats them
    // as nothing taken yet.
    return rows && rows->CheckActive(itemName);
}

}  // namespace

void PanelShop::reflect(eng::Reflector& r) {
    r.field("shopGold", &PanelShop::shopGold)
        .field("shopItem", &PanelShop::shopItem)
        .field("toggleGroup", &PanelShop::toggleGroup)
        .field("SalesAddon", &PanelShop::SalesAddon)
        .field("GoldIndicator", &PanelShop::GoldIndicator)
        .field("SapphireIndicator", &PanelShop::SapphireIndicator)
        .field("RestoreButton", &PanelShop::RestoreButton)
        .method("SetSelectType", static_cast<void (PanelShop::*)()>(&PanelShop::SetSelectType))
        .method("AddGold", &PanelShop::AddGold)
        .method("RestorePurchase", &PanelShop::RestorePurchase);
}

PanelShop* PanelShop::Current() {
    return SceneOption::instance ? SceneOption::instance->panelShop.get() : nullptr;
}

void PanelShop::OnEnable() {
    setActive(RestoreButton, BuildSettings::Market() == TargetMarket::IOS);
    // _tapShopOpened is false on a fresh opening, so this draws the tab even if the selection is
    // the same as last time.
    SetSelectType();
    CheckShopIndicator();
    UpdateIndicators();
}

void PanelShop::OnDisable() {
    _tapShopOpened = false;
    MyAnalytics::ShopExit(selectType);
    // Each opening reads the design data afresh; cards and panels keep their own entries alive.
    ParseObjects::instance().ClearShop();
}

void PanelShop::SetSelectType(ShopItemType type) {
    const int index = toggleIndex(type);
    for (std::size_t i = 0; i < toggleGroup.size(); ++i) {
        if (toggleGroup[i]) {
            // No notification is sent, so the toggles' handler can't run in the middle of the loop
            // and choose a tab from half-set toggles.
            toggleGroup[i]->SetIsOnWithoutNotify(static_cast<int>(i) == index);
        }
    }
    selectType = type;
    // Redraws without comparing, unlike the toggles' handler, so asking for the tab already shown
    // refreshes it.
    SetChild();
}

void PanelShop::SetSelectType() {
    int index = 0;
    // Capped at 4 because the index goes into kTabs; further toggles are ignored.
    for (std::size_t i = 0; i < toggleGroup.size() && i < 4; ++i) {
        if (toggleGroup[i] && toggleGroup[i]->isOn()) {
            index = static_cast<int>(i);
            break;
        }
    }
    const ShopItemType type = kTabs[index];
    const bool changed = type != selectType;
    selectType = type;
    // A repeated call for the same tab draws nothing, so if one click reports both the toggle
    // going off and the one going on, the tab is still drawn once.
    if (!_tapShopOpened || changed) {
        SetChild();
    }
    _tapShopOpened = true;
}

void PanelShop::SetChild() {
    if (selectType == ShopItemType::ITEM) {
        if (shopItem) {
            shopItem->Show();
        }
        if (shopGold) {
            shopGold->Hide();
        }
        return;
    }
    // The three card tabs share shopGold, which picks its entries by the type passed in.
    if (shopGold) {
        shopGold->Show(selectType);
    }
    if (shopItem) {
        shopItem->Hide();
    }
}

bool PanelShop::CheckIndicatorShopType(ShopItemType type) const {
    const std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    if (!shop) {
        return false;
    }
    std::shared_ptr<Veldrin::Save::SavePurchases> rows = ParseObjects::instance().PurchasesSave();
    // Read once, so that the whole list is judged against the same moment.
    const plat::DateTime now = MyNetworkTime::Instance().GetTimeUTC();
    for (const std::shared_ptr<ShopTemplate>& entry : shop->Templates) {
        if (entry->type != type || entry->currency != Currency::ADS) {
            continue;
        }
        // Free again once its cool-down ends before now; never taken counts as free.
        if (Veldrin::Save::SavePurchases::CanStamp(*entry) &&
            (!rows || rows->CheckActive(entry->name, entry->time, now))) {
            return true;
        }
    }
    return false;
}

bool PanelShop::CheckShopIndicator() {
    // Both flags are stored before the `||` below; calling the checks inside it would leave the
    // sapphire flag stale whenever gold has a free video.
    _goldIndicator = CheckIndicatorShopType(ShopItemType::GOLD);
    _sapphireIndicator = CheckIndicatorShopType(ShopItemType::SAPPHIRE);
    return _goldIndicator || _sapphireIndicator;
}

void PanelShop::UpdateIndicators() {
    setActive(GoldIndicator, _goldIndicator);
    setActive(SapphireIndicator, _sapphireIndicator);
}

// The first match wins: a free sapphire video, then an axe, then a pickaxe, then a free gold
// video. A tool is suggested only if the bag has none of that weapon type and its entry can be
// bought now. The video checks are made afresh, so the answer doesn't depend on an earlier
// CheckShopIndicator.
SpectialOfferType PanelShop::CheckSpecialOffer() const {
    if (CheckIndicatorShopType(ShopItemType::SAPPHIRE)) {
        return SpectialOfferType::Sapphire;
    }
    const PlayerItemsColection& bag = MyPlayer::instance().items;
    if (!bag.GetItemType(WeaponType::Axe) && available(kAxe)) {
        return SpectialOfferType::Axe;
    }
    if (!bag.GetItemType(WeaponType::Pickaxe) && available(kPickaxe)) {
        return SpectialOfferType::PickAxe;
    }
    if (CheckIndicatorShopType(ShopItemType::GOLD)) {
        return SpectialOfferType::Gold;
    }
    return SpectialOfferType::None;
}

void PanelShop::OpenSpecialOffer(SpectialOfferType type) {
    switch (type) {
        case SpectialOfferType::Sapphire:
            SetSelectType(ShopItemType::SAPPHIRE);
            break;
        case SpectialOfferType::Gold:
            SetSelectType(ShopItemType::GOLD);
            break;
        case SpectialOfferType::Special:
            SetSelectType(ShopItemType::SPECIAL);
            break;
        case SpectialOfferType::Axe:
            SelectItem(kAxe);
            break;
        case SpectialOfferType::PickAxe:
            SelectItem(kPickaxe);
            break;
        default:
            break;
    }
}

void PanelShop::SelectItem(const ItemTemplate* item) {
    // Null becomes an empty name, for which the other overload skips the shop lookup.
    SelectItem(item ? item->itemName : std::string());
}

void PanelShop::SelectItem(const std::string& itemName) {
    // The menu is switched first, since that can enable this window, whose OnEnable picks a tab
    // from the toggles; the item tab chosen below then has the last word.
    if (PanelOption* option = menu()) {
        option->ShowGroup(OptionTabs::Shop);
    }
    const std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    std::shared_ptr<ShopTemplate> entry =
        shop && !itemName.empty() ? shop->GetTemplateWithItem(itemName) : nullptr;
    SetSelectType(ShopItemType::ITEM);
    if (!entry) {
        eng::Log::info("PanelShop.SelectItem: no shop entry sells \"" + itemName +
                       "\"; the item tab opens at its first section");
        if (shopItem) {
            shopItem->SetSelectType(0);
        }
    } else if (shopItem) {
        shopItem->SelectItem(entry);
    }
    // Reported after the tab is set, so selectType names the tab just opened.
    MyAnalytics::ShopPageView(selectType, "OTHER_TAB", PageScrollerTab());
}

void PanelShop::AddGold() {
    // The item tab handles the jump when there is one; otherwise the gold tab is set directly.
    if (shopItem) {
        shopItem->AddCoin();
    } else {
        SetSelectType(ShopItemType::GOLD);
    }
    if (PanelOption* option = menu()) {
        option->ChangeToggle(OptionTabs::Shop);
    }
    MyAnalytics::ShopPageView(selectType, "NEED_MONEY", PageScrollerTab());
}

void PanelShop::BuyItem(const std::shared_ptr<ShopTemplate>& entry, const std::string& place) {
    if (!shopItem) {
        eng::Log::warning("PanelShop.BuyItem: the shop has no item tab; nothing bought");
        return;
    }
    shopItem->Buy(entry, place);
}

void PanelShop::RestorePurchase() {
    MyIAP::instance().RestorePurchase();
}

void PanelShop::OnAdsShow() {
    OnAdsShow(SelectedShopTemplate);
}

void PanelShop::OnAdsShow(const std::shared_ptr<ShopTemplate>& entry) {
    if (!entry) {
        return;
    }
    // The HUD refresh is optional; the reports and the reward follow with or without it.
    if (PanelInteraction* hud = PanelInteraction::instance()) {
        hud->UpdateIndicator();
    }
    MyAnalytics::ShopAds(AdsCategory, ShopCategory, entry->name);
    MyAnalytics::AddCurrency(entry->money, "ADS");
    // Its own lines only: no bonus awards for a free video.
    ShowReward(entry->items, entry->money, entry->pet, Currency::ADS,
               Veldrin::Incendent::ActionEntityWhereFromShop(entry->name));
}

// Falls back to GOLD when there is no card tab or scroller, so a report still carries a tab name.
std::string PanelShop::PageScrollerTab() const {
    if (shopGold && shopGold->PageScroller) {
        return std::string(eng::enumName(shopGold->PageScroller->itemType()));
    }
    return std::string(eng::enumName(ShopItemType::GOLD));
}

}  // namespace Veldrin::Interface::Game::Shop
