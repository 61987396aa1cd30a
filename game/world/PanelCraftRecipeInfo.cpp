/*
 * Fills the product section from an item and carries out its buy button. Show keeps the item in
 * selectItem, and the count, info and buy methods all work from that, so a successful Show has to
 * come before them. The buy button has two ways out: a product with an ordinary price goes to the
 * buy panel, while one priced in adverts leads to a special offer in the shop tab.
 */
#include "game/world/PanelCraftRecipeInfo.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/RecipeTemplate.h"
#include "game/economy/PanelShop.h"
#include "game/economy/ShopCollection.h"
#include "game/player/MyPlayer.h"
#include "game/services/MyAnalytics.h"
#include "game/world/PanelCraftBuyItem.h"
#include "game/world/PanelCraftInfo.h"

using Veldrin::Interface::Game::Shop::PanelShop;

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraftRecipeInfo, eng::Component,
                                "PanelCraftRecipeInfo")

namespace Veldrin::Interface::Game::Craft {

namespace {

bool shopSells(const std::string& itemName) {
    // While there is no shop collection, every product counts as not sold.
    std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    return shop && shop->HasItem(itemName);
}

// The special offer an advert-priced product leads to; None for any other product.
SpectialOfferType specialOfferOf(const std::string& itemName) {
    if (itemName == "Primal_Axe") {
        return SpectialOfferType::Axe;
    }
    if (itemName == "Primal_Pickaxe") {
        return SpectialOfferType::PickAxe;
    }
    return SpectialOfferType::None;
}

}  // namespace

void PanelCraftRecipeInfo::reflect(eng::Reflector& r) {
    r.field("panelBuyItem", &PanelCraftRecipeInfo::panelBuyItem)
        .field("craftInfo", &PanelCraftRecipeInfo::craftInfo)
        .field("textName", &PanelCraftRecipeInfo::textName)
        .field("textInfo", &PanelCraftRecipeInfo::textInfo)
        .field("textCount", &PanelCraftRecipeInfo::textCount)
        .field("imgIcon", &PanelCraftRecipeInfo::imgIcon)
        .field("BtnBuy", &PanelCraftRecipeInfo::BtnBuy)
        .field("BtnBuyImg", &PanelCraftRecipeInfo::BtnBuyImg)
        .field("addEnable", &PanelCraftRecipeInfo::addEnable)
        .field("addDisable", &PanelCraftRecipeInfo::addDisable)
        .method("UpdateCount", &PanelCraftRecipeInfo::UpdateCount)
        .method("ShowNeedType", &PanelCraftRecipeInfo::ShowNeedType)
        .method("ShowInfo", &PanelCraftRecipeInfo::ShowInfo)
        .method("HideInfo", &PanelCraftRecipeInfo::HideInfo)
        .method("ClickBuyItem", &PanelCraftRecipeInfo::ClickBuyItem);
}

void PanelCraftRecipeInfo::Show(const std::shared_ptr<ItemTemplate>& item) {
    // Without an item nothing is changed: the earlier product stays on display and stays selected.
    if (!item) {
        return;
    }
    // The answer is kept for ClickBuyItem as well, so the buy panel opens only for a product that
    // was drawn with the enabled picture.
    sold_ = shopSells(item->itemName);
    if (BtnBuyImg) {
        BtnBuyImg->setSprite(sold_ ? addEnable : addDisable);
    }
    if (textName) {
        textName->setText(item->GetNameLocalization());
    }
    // This has to be set before UpdateCount runs below, because the count is looked up by the
    // selected item's name.
    selectItem = item;
    if (textInfo) {
        // Equipment shows its stats with the durability appended; any other item shows its
        // description.
        textInfo->setText(item->is_for_equip()
                              ? item->GetStatsLocalization() + item->GetDurabilityLocalization()
                              : item->GetDescriptionLocalization());
    }
    if (imgIcon) {
        std::shared_ptr<eng::Sprite> icon = item->GetIcon();
        // An item without an icon gets the sprite that Sprite::missing supplies for its icon path,
        // so the image is not left with a null sprite.
        imgIcon->setSprite(icon ? icon : eng::Sprite::missing("icon/" + item->itemName));
    }
    UpdateCount();
}

void PanelCraftRecipeInfo::Show(const RecipeTemplate& recipe) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    // The recipe name doubles as the item name of the product. If no such item is found, a null
    // goes on and the other Show ignores it.
    Show(items ? items->GetTemplate(recipe.recipe_name) : nullptr);
}

void PanelCraftRecipeInfo::UpdateCount() {
    if (!textCount || !selectItem) {
        return;
    }
    const int owned = MyPlayer::instance().items.GetItemCountByTemplateId(selectItem->itemName);
    // Owning none gives an empty text and not "0"; owning three gives "3".
    textCount->setText(owned == 0 ? std::string() : std::to_string(owned));
}

void PanelCraftRecipeInfo::ShowNeedType() {
    if (craftInfo) {
        craftInfo->ShowNeedType(selectItem);
    }
}

void PanelCraftRecipeInfo::ShowInfo() {
    if (craftInfo) {
        craftInfo->Show(selectItem);
    }
}

void PanelCraftRecipeInfo::HideInfo() {
    if (craftInfo) {
        craftInfo->Hide();
    }
}

void PanelCraftRecipeInfo::OnDisable() {
    if (imgIcon) {
        // Only Show sets the sprite again. UpdateCount does not, so after being disabled the
        // section needs a new Show to get its icon back.
        imgIcon->setSprite(nullptr);
    }
}

void PanelCraftRecipeInfo::ClickBuyItem() {
    if (!selectItem) {
        return;
    }
    std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    // The entry is looked up for one piece, the same amount that is handed to the buy panel below.
    std::shared_ptr<ShopTemplate> entry =
        shop ? shop->GetTemplateWithItemCount(selectItem->itemName, 1) : nullptr;
    // A product the shop does not sell: the button only looks disabled.
    if (!entry) {
        return;
    }
    if (entry->currency != Currency::ADS) {
        if (sold_ && panelBuyItem) {
            panelBuyItem->ClickItem(selectItem->itemName, 1);
        }
        return;
    }
    const SpectialOfferType offer = specialOfferOf(selectItem->itemName);
    // An advert price alone is not enough: a product without a special offer of its own ends here,
    // before the player is moved to another tab.
    if (offer == SpectialOfferType::None) {
        return;
    }
    // The tab is switched before the shop panel is asked for. If there is no current panel, the
    // click ends with the switch, and neither the offer nor the page view follows.
    if (PanelOption* option = gameObject()->GetComponentInParent<PanelOption>()) {
        option->ShowGroup(OptionTabs::Shop);
    }
    if (PanelShop* shop = PanelShop::Current()) {
        shop->OpenSpecialOffer(offer);
        // The type and tab are read after OpenSpecialOffer, so the page view reports the state
        // that call leaves behind.
        MyAnalytics::ShopPageView(shop->selectType, "OTHER_TAB", shop->PageScrollerTab());
    }
}

}  // namespace Veldrin::Interface::Game::Craft
