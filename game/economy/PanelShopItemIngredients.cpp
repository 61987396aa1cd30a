/*
 * Lists the item lines of one shop entry, one row per line. SetTemplate keeps the entry, and
 * SetChild then sizes the content, fills the rows it needs and hides the rest. Rows stay in
 * childObject and are refilled for the next entry, so a fill has to overwrite what the last one
 * wrote. The list and the detail panel's info block take turns: the detail panel hides the block
 * before opening the list, and Hide brings it back.
 */
#include "game/economy/PanelShopItemIngredients.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ItemTemplate.h"
#include "game/core/TemplateRows.h"
#include "game/economy/PanelShopItemSelect.h"
#include "game/economy/ShopTemplate.h"
#include "game/economy/ShopTemplateActionsItems.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopItemIngredientTemplate,
                                eng::Component, "PanelShopItemIngredientTemplate")
ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopItemIngredients, eng::Component,
                                "PanelShopItemIngredients")

namespace Veldrin::Interface::Game::Shop {

void PanelShopItemIngredientTemplate::reflect(eng::Reflector& r) {
    r.field("imgIcon", &PanelShopItemIngredientTemplate::imgIcon)
        .field("textName", &PanelShopItemIngredientTemplate::textName)
        .field("textCount", &PanelShopItemIngredientTemplate::textCount);
}

void PanelShopItemIngredientTemplate::SetIngredient(const ShopTemplateActionsItems& line) {
    // The row may have been hidden by an entry with fewer lines.
    gameObject()->SetActive(true);
    // A line without a definition must not keep the previous entry's name and icon on a reused row.
    const std::shared_ptr<ItemTemplate> definition = line.itemInfo();
    if (!definition) {
        eng::Log::warning("shop item line: no item is named \"" + line.name + "\"");
    }
    if (textName) {
        textName->setText(definition ? definition->GetNameLocalization() : line.name);
    }
    if (imgIcon) {
        imgIcon->sprite = definition ? definition->GetIcon() : nullptr;
    }
    if (textCount) {
        textCount->setText(std::to_string(line.amount));
    }
}

void PanelShopItemIngredientTemplate::Hide() {
    gameObject()->SetActive(false);
}

void PanelShopItemIngredients::reflect(eng::Reflector& r) {
    r.field("panelShopItemSelect", &PanelShopItemIngredients::panelShopItemSelect)
        .field("panelContentRectTransform", &PanelShopItemIngredients::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelShopItemIngredients::panelTemplateRectTransform)
        .method("Hide", &PanelShopItemIngredients::Hide);
}

void PanelShopItemIngredients::SetTemplate(std::shared_ptr<ShopTemplate> entry) {
    gameObject()->SetActive(true);
    selectTemplate = std::move(entry);
    SetChild();
}

void PanelShopItemIngredients::SetChild() {
    const int count = selectTemplate ? selectTemplate->GetItemsCount() : 0;
    if (panelContentRectTransform) {
        const eng::Vector2 size = panelContentRectTransform->sizeDelta();
        // Only the height follows the number of lines: three lines give 3 * 50 = 150, and no entry
        // gives 0.
        panelContentRectTransform->setSizeDelta({size.x, static_cast<float>(count) * TemplateHight});
    }
    for (int i = 0; i < count; ++i) {
        PanelShopItemIngredientTemplate* row = GetChild(i);
        if (!row) {
            break;
        }
        // GetItemsCount must not exceed items.size(), because this index is not checked.
        row->SetIngredient(selectTemplate->items[static_cast<std::size_t>(i)]);
    }
    // With five rows made and two lines to show, rows 2 to 4 are hidden, or they would still list
    // the previous entry.
    for (std::size_t i = static_cast<std::size_t>(count); i < childObject.size(); ++i) {
        if (childObject[i]) {
            childObject[i]->Hide();
        }
    }
}

PanelShopItemIngredientTemplate* PanelShopItemIngredients::GetChild(int index) {
    return TemplateRowAt(childObject, index, panelTemplateRectTransform.get(),
                         panelContentRectTransform.get(), "PanelShopItemIngredients");
}

// The detail panel also calls this whenever its entry changes or is cleared, so it has to work
// when the list is already closed.
void PanelShopItemIngredients::Hide() {
    if (panelShopItemSelect && panelShopItemSelect->panelInfo) {
        panelShopItemSelect->panelInfo->SetActive(true);
    }
    gameObject()->SetActive(false);
}

}  // namespace Veldrin::Interface::Game::Shop
