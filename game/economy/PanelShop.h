#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/ShopItemType.h"
#include "game/economy/SpectialOfferType.h"

namespace eng {
class GameObject;
class Toggle;
}  // namespace eng

class ItemTemplate;
class ShopTemplate;

namespace Veldrin::Interface::Game::Pet {
class PetUIModel;
}

namespace Veldrin::Interface::Game::Sales {
class SalesPanelAddon;
}

namespace Veldrin::Interface::Game::Shop {

class PanelShopGold;
class PanelShopItem;
using Veldrin::Interface::Game::Sales::SalesPanelAddon;

// The shop: the Shop tab of the in-game menu, with the item tab and the three card tabs (gold bank,
// sapphire bank, special bundles). It also tells the HUD which tabs hold a free video and which offer
// its button suggests, and opens itself on a tab or an item for other windows.
class PanelShop : public eng::Component {
    ENGINE_COMPONENT(PanelShop)
public:
    static void reflect(eng::Reflector& r);

    // The window of the loaded in-game menu; null while none is loaded.
    static PanelShop* Current();

    eng::Ref<PanelShopGold> shopGold;
    eng::Ref<PanelShopItem> shopItem;
    ShopItemType selectType = ShopItemType::ITEM;
    // The tab toggles, index 0 ITEM, 1 GOLD, 2 SAPPHIRE, 3 SPECIAL.
    std::vector<eng::Ref<eng::Toggle>> toggleGroup;
    eng::Ref<SalesPanelAddon> SalesAddon;
    // The entry last clicked or bought.
    std::shared_ptr<ShopTemplate> SelectedShopTemplate;
    eng::Ref<eng::GameObject> GoldIndicator;
    eng::Ref<eng::GameObject> SapphireIndicator;
    // Analytics labels of a video grant.
    std::string AdsCategory = "Shop";
    std::string ShopCategory = "Shop";
    // The 3-D pet previews built so far, shared by every card for the life of the menu scene.
    std::vector<std::shared_ptr<Veldrin::Interface::Game::Pet::PetUIModel>> NpcPrefabs;
    eng::Ref<eng::GameObject> RestoreButton;

    void OnEnable() override;
    void OnDisable() override;

    // Turns that tab's toggle on, the others off, and shows it.
    void SetSelectType(ShopItemType type);
    // The toggles' handler: the first toggle that is on (the item tab when none) is shown, unless it is
    // the tab already shown since the window opened.
    void SetSelectType();
    void SetChild();
    // Computes the two bank marks; true when either is set.
    bool CheckShopIndicator();
    void UpdateIndicators();
    // Whether the tab (GOLD or SAPPHIRE) holds a free video entry that can be taken now.
    bool CheckIndicatorShopType(ShopItemType type) const;
    // The offer the HUD's offer button suggests.
    SpectialOfferType CheckSpecialOffer() const;
    void OpenSpecialOffer(SpectialOfferType type);
    // Opens the menu's Shop tab on the item tab at the entry that sells the item; an item no entry
    // sells (or none) shows the item tab's first section.
    void SelectItem(const ItemTemplate* item);
    void SelectItem(const std::string& itemName);
    // Opens the menu's Shop tab on the gold bank.
    void AddGold();
    // An item-tab entry, bought through the item tab.
    void BuyItem(const std::shared_ptr<ShopTemplate>& entry, const std::string& place);
    void RestorePurchase();
    // The video grant of the selected entry.
    void OnAdsShow();
    // The video grant of the entry whose video was watched, whatever is selected by now.
    void OnAdsShow(const std::shared_ptr<ShopTemplate>& entry);

    // The page scroller's tab, as the page-view reports name it.
    std::string PageScrollerTab() const;
    bool goldIndicator() const { return _goldIndicator; }
    bool sapphireIndicator() const { return _sapphireIndicator; }

private:
    bool _goldIndicator = false;
    bool _sapphireIndicator = false;
    bool _tapShopOpened = false;

    void showShopTab() const;
};

}  // namespace Veldrin::Interface::Game::Shop
