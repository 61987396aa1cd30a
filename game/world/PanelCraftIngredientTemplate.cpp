/*
 * Fills one ingredient row and passes its taps on. SetIngredient stores the ingredient, then
 * UpdateTemplate resolves its item and whether the shop sells it, and UpdateCount compares the bag
 * with the amount needed. The two click handlers rely on what UpdateTemplate left behind:
 * itemTemplate for the jump to a recipe, sold_ for the purchase. The row keeps its last
 * multiplier, so the counts can be refreshed without naming it again.
 */
#include "game/world/PanelCraftIngredientTemplate.h"

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/ParseObjects.h"
#include "game/economy/ShopCollection.h"
#include "game/player/MyPlayer.h"
#include "game/world/PanelCraft.h"
#include "game/world/PanelCraftBuyItem.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraftIngredientTemplate, eng::Component,
                                "PanelCraftIngredientTemplate")

namespace Veldrin::Interface::Game::Craft {

void PanelCraftIngredientTemplate::reflect(eng::Reflector& r) {
    r.field("panelCraft", &PanelCraftIngredientTemplate::panelCraft)
        .field("panelBuyItem", &PanelCraftIngredientTemplate::panelBuyItem)
        .field("imgIcon", &PanelCraftIngredientTemplate::imgIcon)
        .field("textName", &PanelCraftIngredientTemplate::textName)
        .field("textCount", &PanelCraftIngredientTemplate::textCount)
        .field("imgCount", &PanelCraftIngredientTemplate::imgCount)
        .field("spCountGray", &PanelCraftIngredientTemplate::spCountGray)
        .field("spCountRed", &PanelCraftIngredientTemplate::spCountRed)
        .field("BtnBuy", &PanelCraftIngredientTemplate::BtnBuy)
        .field("BtnBuyImg", &PanelCraftIngredientTemplate::BtnBuyImg)
        .field("addDisable", &PanelCraftIngredientTemplate::addDisable)
        .field("addEnable", &PanelCraftIngredientTemplate::addEnable)
        .field("multiply", &PanelCraftIngredientTemplate::multiply)
        .method("ClickItem", &PanelCraftIngredientTemplate::ClickItem)
        .method("ClickBuyItem", &PanelCraftIngredientTemplate::ClickBuyItem);
}

// Also brings back a row that Hide switched off, which lets the owner reuse rows. The ingredient
// has to be stored before the two updates, since both read it from the field.
void PanelCraftIngredientTemplate::SetIngredient(const Ingredients& given, std::int16_t multiplier) {
    gameObject()->SetActive(true);
    ingredient = given;
    UpdateTemplate();
    UpdateCount(multiplier);
}

void PanelCraftIngredientTemplate::UpdateTemplate() {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    itemTemplate = items ? items->GetTemplate(ingredient.item_name) : nullptr;
    if (itemTemplate) {
        if (textName) {
            textName->setText(itemTemplate->GetNameLocalization());
        }
        if (imgIcon) {
            std::shared_ptr<eng::Sprite> icon = itemTemplate->GetIcon();
            imgIcon->setSprite(icon ? icon : eng::Sprite::missing("icon/" + ingredient.item_name));
        }
    } else {
        // An ingredient no item defines: its name and the placeholder, so the row still tells what
        // is missing.
        if (textName) {
            textName->setText(ingredient.item_name);
        }
        if (imgIcon) {
            imgIcon->setSprite(eng::Sprite::missing("icon/" + ingredient.item_name));
        }
    }
    std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    // Asked by name and apart from the item lookup, so an ingredient without an item definition
    // can still be on sale. The result is cached for ClickBuyItem.
    sold_ = shop && shop->HasItem(ingredient.item_name);
    if (BtnBuyImg) {
        // Changes the picture only; the button itself stays clickable, and ClickBuyItem does the
        // refusing.
        BtnBuyImg->setSprite(sold_ ? addEnable : addDisable);
    }
}

// With a multiplier of 3, an item_count of 4 and 10 owned, the text reads "10/12" on the red
// badge; at 12 owned the badge turns grey. The product is formed in 64 bits so that a large
// item_count does not overflow.
void PanelCraftIngredientTemplate::UpdateCount(std::int16_t multiplier) {
    multiply = multiplier;
    const int owned = MyPlayer::instance().items.GetItemCountByTemplateId(ingredient.item_name);
    const std::int64_t needed = static_cast<std::int64_t>(multiplier) * ingredient.item_count;
    if (textCount) {
        textCount->setText(std::to_string(owned) + "/" + std::to_string(needed));
    }
    if (imgCount) {
        imgCount->setSprite(owned < needed ? spCountRed : spCountGray);
    }
}

// Reads the bag again for the multiplier last set, for when only the owned amount has changed.
void PanelCraftIngredientTemplate::UpdateCount() {
    UpdateCount(multiply);
}

// Drops the icon but keeps the ingredient, the item and sold_; the next SetIngredient replaces
// them.
void PanelCraftIngredientTemplate::Hide() {
    if (imgIcon) {
        imgIcon->setSprite(nullptr);
    }
    gameObject()->SetActive(false);
}

// Does nothing for an ingredient that no item defines, as there is no item to search by.
void PanelCraftIngredientTemplate::ClickItem() {
    if (panelCraft && itemTemplate) {
        panelCraft->FindRecipe(itemTemplate);
    }
}

void PanelCraftIngredientTemplate::ClickBuyItem() {
    if (sold_ && panelBuyItem) {
        // Asks for a count of 1, whatever amount the row is short of.
        panelBuyItem->ClickItem(ingredient.item_name, 1);
    }
}

}  // namespace Veldrin::Interface::Game::Craft
