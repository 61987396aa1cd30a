/*
 * Fills a page's child cells with a slice of recipes and keeps their selection, icons and counts
 * current. Every loop reaches the cells through one cached lookup by child index. SetSelectItem
 * stores the recipes and pushes them into the cells; when the page is enabled it selects the first
 * cell and refreshes the rest. Disabling drops the icon sprites but keeps the recipes, so the next
 * enable can load the icons again.
 */
#include "game/world/PanelCraftPage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/RecipeTemplate.h"
#include "game/world/PanelCraft.h"
#include "game/world/PanelCraftIngredients.h"
#include "game/world/PanelCraftRecipeInfo.h"
#include "game/world/PanelCraftSlotTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraftPage, eng::Component,
                                "PanelCraftPage")

namespace Veldrin::Interface::Game::Craft {

namespace {

void setShown(eng::Component* part, bool shown) {
    if (part) {
        part->gameObject()->SetActive(shown);
    }
}

}  // namespace

void PanelCraftPage::reflect(eng::Reflector& r) {
    r.field("isFirst", &PanelCraftPage::isFirst).field("isLast", &PanelCraftPage::isLast);
}

void PanelCraftPage::SetActive(bool on) {
    gameObject()->SetActive(on);
    if (!on) {
        return;
    }
    // Only a page being shown touches the detail pane. A page being hidden has returned above, so
    // it cannot switch off the pane of the page that takes its place.
    if (PanelCraft* window = gameObject()->GetComponentInParent<PanelCraft>()) {
        const bool any = !selectItems.empty();
        setShown(window->craftRecipeInfo.get(), any);
        setShown(window->craftIngredients.get(), any);
    }
}

void PanelCraftPage::OnEnable() {
    const int count = cellCount();
    // A cell may still be on from an earlier visit. With all of them turned off first, Select
    // below meets an off toggle and takes its setIsOn path.
    for (int i = 0; i < count; ++i) {
        if (PanelCraftSlotTemplate* c = cell(static_cast<std::uint8_t>(i))) {
            c->SetToogleIsOn(false);
        }
    }
    // Turning the first cell on selects its recipe through the cell's own handler.
    if (PanelCraftSlotTemplate* first = cell(0)) {
        first->Select();
    }
    // This does more than refresh numbers: UpdateCount also loads each icon, which brings back the
    // sprites that OnDisable dropped.
    UpdateItem();
}

void PanelCraftPage::OnDisable() {
    const int count = cellCount();
    for (int i = 0; i < count; ++i) {
        if (PanelCraftSlotTemplate* c = cell(static_cast<std::uint8_t>(i))) {
            c->HideImage();
        }
    }
}

void PanelCraftPage::SetItem(const std::string& station) {
    const int count = cellCount();
    for (int i = 0; i < count; ++i) {
        PanelCraftSlotTemplate* c = cell(static_cast<std::uint8_t>(i));
        if (!c) {
            continue;
        }
        // Cells past the end of the list are emptied, so three recipes on twenty cells leave cells
        // 3 to 19 blank.
        if (static_cast<std::size_t>(i) >= selectItems.size()) {
            c->HideIcon();
            continue;
        }
        const std::shared_ptr<RecipeTemplate>& recipe = selectItems[static_cast<std::size_t>(i)];
        c->SetTemplate(recipe);
        // A null recipe has just emptied its cell through SetTemplate, so there is no icon to
        // fade. A recipe of another station stays selectable and is only dimmed to 0.2.
        if (recipe) {
            c->FadeIcon(recipe->craft_place == station ? 1.0f : 0.2f);
        }
    }
}

void PanelCraftPage::SetSelectItem(std::vector<std::shared_ptr<RecipeTemplate>> recipes, bool first,
                                   bool last, const std::string& station) {
    selectItems = std::move(recipes);
    isFirst = first;
    isLast = last;
    SetItem(station);
}

void PanelCraftPage::UpdateItem() {
    const int count = cellCount();
    for (int i = 0; i < count; ++i) {
        PanelCraftSlotTemplate* c = cell(static_cast<std::uint8_t>(i));
        if (c && c->myItem) {
            c->UpdateCount();
        }
    }
}

bool PanelCraftPage::FindOnPage(const std::string& recipeName) const {
    return std::any_of(selectItems.begin(), selectItems.end(),
                       [&](const auto& recipe) { return recipe && recipe->recipe_name == recipeName; });
}

void PanelCraftPage::SelectOnPage(const std::string& recipeName) {
    const int count = cellCount();
    for (int i = 0; i < count; ++i) {
        PanelCraftSlotTemplate* c = cell(static_cast<std::uint8_t>(i));
        if (c && c->myItem && c->myItem->recipe_name == recipeName) {
            c->Select();
        }
    }
}

PanelCraftSlotTemplate* PanelCraftPage::cell(std::uint8_t index) {
    auto it = childDict.find(index);
    // An empty entry does not count as a hit, so a cell that was not found before is searched for
    // again on the next call.
    if (it != childDict.end() && it->second) {
        return it->second.get();
    }
    eng::Transform* child = index < cellCount() ? transform()->GetChild(index) : nullptr;
    PanelCraftSlotTemplate* found =
        child ? child->gameObject()->GetComponent<PanelCraftSlotTemplate>() : nullptr;
    // The cell template cannot name the window it will stand in; the page is inside it.
    if (found && !found->panelcraft) {
        found->panelcraft = eng::Ref<PanelCraft>(gameObject()->GetComponentInParent<PanelCraft>());
    }
    childDict[index] = eng::Ref<PanelCraftSlotTemplate>(found);
    return found;
}

int PanelCraftPage::cellCount() const {
    // The loops cast their index to 8 bits. Capping the count at 255 keeps the highest index at
    // 254; with 300 children and no cap, index 256 would wrap round to cell 0.
    return std::min(transform()->childCount(), 255);
}

}  // namespace Veldrin::Interface::Game::Craft
