/*
 * Shows the player's bag as pages of cells, narrowed by a category filter, and acts on the
 * selected stack. ShowPage is the centre: opening the window, the page and filter buttons and the
 * bag events lead to it, and it recounts the places, picks the stacks, has layoutCells provide the
 * cells and ends by clearing the selection. Cells are built once and reused, so a cell's index is
 * its place on the page and not in the bag. The use, drop and trash buttons check the stack
 * against the bag again before acting, since the selection is only a kept handle.
 */
#include "game/player/PanelInventory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/Events.h"
#include "game/core/ItemTemplate.h"
#include "game/core/MissingParts.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInventortDeleteItem.h"
#include "game/player/PanelInventoryFilterToggle.h"
#include "game/player/PanelInventoryInfo.h"
#include "game/player/PanelInventoySlotTemplate.h"
#include "game/player/PlayerSound.h"
#include "game/services/MyAnalytics.h"
#include "game/world/BuildScript.h"
#include "game/world/PanelBuilding.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventory, eng::Component,
                                "PanelInventory")

namespace Veldrin::Interface::Game::Inventory {

namespace {

// Lets ShowPage and UpdateButtons pass buttons that may not be wired; a null one is skipped.
void setInteractable(eng::Button* button, bool on) {
    if (button) {
        button->setInteractable(on);
    }
}

}  // namespace

void PanelInventory::reflect(eng::Reflector& r) {
    r.field("panelInfo", &PanelInventory::panelInfo)
        .field("panelDeleteItem", &PanelInventory::panelDeleteItem)
        .field("btnUse", &PanelInventory::btnUse)
        .field("btnDrop", &PanelInventory::btnDrop)
        .field("btnTrash", &PanelInventory::btnTrash)
        .field("btnNextPage", &PanelInventory::btnNextPage)
        .field("btnPrevPage", &PanelInventory::btnPrevPage)
        .field("btnAllFilter", &PanelInventory::btnAllFilter)
        .field("btnWeaponFilter", &PanelInventory::btnWeaponFilter)
        .field("btnArmorFilter", &PanelInventory::btnArmorFilter)
        .field("btnBuildingFilter", &PanelInventory::btnBuildingFilter)
        .field("btnOtherFilter", &PanelInventory::btnOtherFilter)
        .field("textPage", &PanelInventory::textPage)
        .field("panelContentRectTransform", &PanelInventory::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelInventory::panelTemplateRectTransform)
        .field("_GridGroup", &PanelInventory::_GridGroup)
        .field("itemAddNew", &PanelInventory::itemAddNew)
        .field("ancillaryItem", &PanelInventory::ancillaryItem)
        .field("IsDraggingItem", &PanelInventory::IsDraggingItem)
        .field("itemCountAll", &PanelInventory::itemCountAll)
        .field("itemCountLoad", &PanelInventory::itemCountLoad)
        .field("itemsToPage", &PanelInventory::itemsToPage)
        .field("maxPage", &PanelInventory::maxPage)
        .field("currentPage", &PanelInventory::currentPage)
        .field("currentFilter", &PanelInventory::currentFilter)
        .method("ShowPage", &PanelInventory::ShowPage)
        .method("ClickBtnNextPage", &PanelInventory::ClickBtnNextPage)
        .method("ClickBtnNextPrev", &PanelInventory::ClickBtnNextPrev)
        .method("ClickBtnAllFilter", &PanelInventory::ClickBtnAllFilter)
        .method("ClickBtnWeaponFilter", &PanelInventory::ClickBtnWeaponFilter)
        .method("ClickBtnArmorFilter", &PanelInventory::ClickBtnArmorFilter)
        .method("ClickBtnBuildingFilter", &PanelInventory::ClickBtnBuildingFilter)
        .method("ClickBtnOtherFilter", &PanelInventory::ClickBtnOtherFilter)
        .method("ClickBtnUse", &PanelInventory::ClickBtnUse)
        .method("ClickBtnDrop", &PanelInventory::ClickBtnDrop)
        .method("ClickBtnTrash", &PanelInventory::ClickBtnTrash)
        .method("DisableToggle", &PanelInventory::DisableToggle);
}

// Rebuilds the table of weapon types per filter that passes() consults.
void PanelInventory::FillCategories() {
    using W = WeaponType;
    auto& categories = ItemTemplate::ItemInventoryCategory();
    // The table outlives the window and All is filled by appending, so without the clear each
    // opening would list its types once more.
    categories.clear();
    std::vector<W>& all = categories[ItemInventoryType::All];
    for (const auto& entry : eng::EnumNames<W>::entries) {
        all.push_back(entry.second);
    }
    // Lance and Ammunition stay under All only.
    categories[ItemInventoryType::Weapon] = {W::Axe, W::Bow, W::Pickaxe, W::Sword, W::Club};
    categories[ItemInventoryType::Armor] = {W::Hand, W::Shoes, W::Helmet, W::Pants, W::Coat};
    categories[ItemInventoryType::Building] = {W::BuildingsInterior, W::BuildingsOther, W::BuildingsStone,
                                               W::BuildingsWood};
    categories[ItemInventoryType::Other] = {W::None, W::Special, W::Decor, W::Food, W::Egg, W::Resource};
}

// Asked again at the moment of a click, because a handle kept by this window or the delete dialog
// can outlast the stack's place in the bag. An empty handle counts as not in the bag.
bool PanelInventory::InBag(const ItemStack& item) {
    const auto& items = MyPlayer::instance().items.Items;
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

void PanelInventory::Awake() {
    warnMissingParts(*this, "PanelInventory",
                     {{"panelContentRectTransform", bool(panelContentRectTransform)},
                      {"panelTemplateRectTransform", bool(panelTemplateRectTransform)}},
                     "the bag shows no cells");
}

void PanelInventory::OnEnable() {
    if (BuildScript* build = BuildScript::instance()) {
        build->SetBuildTypeMove();
    }
    FillCategories();
    // Set before ShowPage, which reads it: each opening starts on the first page of All, whatever
    // was shown last.
    currentFilter = ItemInventoryType::All;
    ShowPage(0);
    listen(true);
}

// The cell objects stay for the next opening. Handles and icons are dropped before the unload,
// which can free only what is no longer used.
void PanelInventory::OnDisable() {
    listen(false);
    selectItem.reset();
    itemsSelect.clear();
    for (int i = 0; i < static_cast<int>(childObject.size()); ++i) {
        if (PanelInventoySlotTemplate* c = cell(i)) {
            c->HideIcon();
        }
    }
    eng::Resources::UnloadUnusedAssets();
}

void PanelInventory::OnDestroy() {
    // Changes nothing when OnDisable has already stopped the listening.
    listen(false);
}

void PanelInventory::listen(bool on) {
    // The flag makes repeated calls harmless: each registration is matched by one removal,
    // whichever of OnEnable, OnDisable and OnDestroy asks.
    if (on == listening_) {
        return;
    }
    listening_ = on;
    Events& events = Events::instance();
    if (on) {
        events.AddListener(this, &PanelInventory::OnItemUpdateCount);
        events.AddListener(this, &PanelInventory::OnItemDelete);
        events.AddListener(this, &PanelInventory::OnItemEqip);
    } else {
        events.RemoveListener(this, &PanelInventory::OnItemUpdateCount);
        events.RemoveListener(this, &PanelInventory::OnItemDelete);
        events.RemoveListener(this, &PanelInventory::OnItemEqip);
    }
}

// Decides whether a stack is listed under the current filter. All takes any non-empty handle; the
// other filters need a definition whose type is in their list, and a filter missing from the table
// lets nothing through.
bool PanelInventory::passes(const ItemStack& item) const {
    if (!item) {
        return false;
    }
    if (currentFilter == ItemInventoryType::All) {
        return true;  // a stack whose definition is missing still takes its cell
    }
    if (!item->itemInfo) {
        return false;
    }
    const auto& categories = ItemTemplate::ItemInventoryCategory();
    auto it = categories.find(currentFilter);
    return it != categories.end() &&
           std::find(it->second.begin(), it->second.end(), item->itemInfo->type) != it->second.end();
}

// Rebuilds the page from the bag as it is now. A negative page means stay on the current one,
// which is how callers refresh after a change. The selection is lost in every case, so a caller
// that still needs the stack must hold its own handle.
void PanelInventory::ShowPage(int page) {
    if (page >= 0) {
        currentPage = page;
    }
    MyPlayer& player = MyPlayer::instance();
    std::vector<ItemStack> filtered;
    for (const ItemStack& item : player.items.Items) {
        if (passes(item)) {
            filtered.push_back(item);
        }
    }
    // Free cells show under every filter.
    itemCountAll =
        static_cast<int>(filtered.size()) + player.bag.size - static_cast<int>(player.items.Items.size());
    // The ancillary cell is no stack of the bag but still takes up a place, so it is added to the
    // count before the pages are worked out.
    const bool ancillary =
        Balance::Get(Currency::ANCILLARY) > 0 &&
        (currentFilter == ItemInventoryType::All || currentFilter == ItemInventoryType::Other);
    if (ancillary) {
        ++itemCountAll;
    }
    // At least 1, because the page count divides by it. With 12 per page, 23 places give (23 + 1 +
    // 11) / 12 - 1 = 1, so the last page has index 1; 24 places give 36 / 12 - 1 = 2, a further
    // page that holds only the add-a-cell place.
    const int perPage = std::max(1, itemsToPage);
    // The +1 is the add-a-cell place, which always follows the last cell.
    maxPage = std::max(0, (itemCountAll + 1 + perPage - 1) / perPage - 1);
    // A page that the bag no longer fills (a filtered stack deleted on the last page) shows the last one.
    currentPage = std::clamp(currentPage, 0, maxPage);

    // The ancillary cell takes the first place of page 0 and moves every stack one place later.
    const bool ancillaryShown = ancillary && currentPage == 0;
    // Index in the filtered list of the first stack on this page. With 12 per page and the
    // ancillary cell, page 0 holds stacks 0 to 10, so page 1 starts at 12 - 1 = 11; without the
    // shift stack 11 would never show.
    int start = perPage * currentPage;
    if (ancillary && currentPage > 0) {
        start -= 1;
    }
    if (ancillaryItem) {
        ancillaryItem->gameObject()->SetActive(ancillaryShown);
    }
    const int places = ancillaryShown ? perPage - 1 : perPage;
    itemsSelect.clear();
    for (int i = start;
         i < static_cast<int>(filtered.size()) && static_cast<int>(itemsSelect.size()) < places; ++i) {
        itemsSelect.push_back(filtered[i]);
    }

    if (textPage) {
        textPage->setText(std::to_string(currentPage + 1));
    }
    // Cells to show, free ones included but not the ancillary one. With 15 places in all, 12 per
    // page and the ancillary cell, page 0 gets 14 cut to 11 and page 1 gets 15 - 12 = 3.
    const int cells = std::clamp(itemCountAll - perPage * currentPage - (ancillaryShown ? 1 : 0), 0, places);
    layoutCells(cells);

    const bool last = currentPage == maxPage;
    if (itemAddNew) {
        if (last) {
            // layoutCells may just have added cells, so the add-a-cell place is moved behind its
            // siblings again.
            itemAddNew->SetAsLastSibling();
        }
        itemAddNew->gameObject()->SetActive(last);
    }
    setInteractable(btnNextPage.get(), !last);
    setInteractable(btnPrevPage.get(), currentPage > 0);

    // Cells past the chosen stacks, hidden ones included, are given an empty handle, so none goes
    // on standing for a stack of the previous page.
    for (int i = 0; i < static_cast<int>(childObject.size()); ++i) {
        if (PanelInventoySlotTemplate* c = cell(i)) {
            c->SetTemplate(i < static_cast<int>(itemsSelect.size()) ? itemsSelect[i] : nullptr);
        }
    }
    // The cells may now stand for other stacks, so a selection made on the old contents must not
    // survive.
    DisableToggle();
}

// Shows the first count cells and hides the rest, creating only those that are lacking. The pool
// never shrinks: a smaller page just switches cells off.
void PanelInventory::layoutCells(int count) {
    eng::RectTransform* content = panelContentRectTransform.get();
    if (!content) {
        return;
    }
    // Looked up on the content object only when the field was not set; without any grid the cells
    // count as one column and keep their height.
    if (!_GridGroup) {
        _GridGroup =
            eng::Ref<eng::GridLayoutGroup>(content->gameObject()->GetComponent<eng::GridLayoutGroup>());
    }
    const int perPage = std::max(1, itemsToPage);
    const int columns = _GridGroup ? std::max(1, _GridGroup->constraintCount) : 1;
    if (_GridGroup) {
        // 12 places in 4 columns make 3 rows, so a content height of 320 with 20 of vertical
        // padding gives cells of 300 / 3 = 100. Both lower bounds of 1 keep the divisions from
        // meeting zero.
        const int rows = std::max(1, perPage / columns);
        const float height = content->rect().height - static_cast<float>(_GridGroup->padding.vertical());
        _GridGroup->cellSize.y = std::fabs(height / static_cast<float>(rows));
    }
    for (int i = 0; i < itemCountLoad && i < static_cast<int>(childObject.size()); ++i) {
        if (childObject[i]) {
            childObject[i]->SetActive(i < count);
        }
    }
    if (itemCountLoad >= count) {
        return;
    }
    if (!panelTemplateRectTransform) {
        return;  // said once, when the window woke
    }
    for (int i = itemCountLoad; i < count; ++i) {
        eng::GameObject* made =
            eng::Instantiate(*panelTemplateRectTransform->gameObject(), content->transform());
        if (!made) {
            return;
        }
        made->SetActive(true);
        // Named by row and column: with 4 columns, index 5 becomes Item_1_1.
        made->setName("Item_" + std::to_string(i / columns) + "_" + std::to_string(i % columns));
        made->transform()->setLocalScale(eng::Vector3::one());
        childObject.emplace_back(made);
        // Raised after each cell and not once at the end, so when a copy fails the count still
        // matches what was built and the next call goes on from there.
        itemCountLoad = i + 1;
    }
}

// Gives the slot component of a cell, found once and then kept in childDict. Null for an index out
// of range, a cell object that is gone or one without the component; in that last case the search
// is repeated on the next call.
PanelInventoySlotTemplate* PanelInventory::cell(int i) {
    if (i < 0 || i >= static_cast<int>(childObject.size()) || !childObject[i]) {
        return nullptr;
    }
    eng::Ref<PanelInventoySlotTemplate>& slot = childDict[i];
    if (!slot) {
        slot = eng::Ref<PanelInventoySlotTemplate>(childObject[i]->GetComponent<PanelInventoySlotTemplate>());
        if (slot) {
            // The slot gets its way back to this window on the first lookup, so a new cell has to
            // pass through here before it can reach the panel.
            slot->panelInventory = eng::Ref<PanelInventory>(this);
        }
    }
    return slot.get();
}

// Searches the cells by object id, not the bag. Null therefore also covers a stack that is in the
// bag but on another page or outside the filter; a stack with id 0 is not searched for.
PanelInventoySlotTemplate* PanelInventory::cellShowing(const ItemStack& item) {
    if (!item || item->itemObjectId == 0) {
        return nullptr;
    }
    for (int i = 0; i < static_cast<int>(childObject.size()); ++i) {
        PanelInventoySlotTemplate* c = cell(i);
        if (c && c->itemObjectId == item->itemObjectId) {
            return c;
        }
    }
    return nullptr;
}

void PanelInventory::ClickBtnNextPage() {
    ShowPage(std::clamp(currentPage + 1, 0, maxPage));
}

void PanelInventory::ClickBtnNextPrev() {
    // The clamp has to come before the call: from page 0 the step gives -1, which ShowPage would
    // read as a request to stay.
    ShowPage(std::clamp(currentPage - 1, 0, maxPage));
}

// Shared by the five filter toggles. One that goes off only changes its picture; the page is
// rebuilt for the one that comes on, from page 0 because the old page number means nothing under
// another filter.
void PanelInventory::ClickFilter(PanelInventoryFilterToggle* toggle, ItemInventoryType filter, bool isOn) {
    if (toggle) {
        toggle->SetSprite(isOn);
    }
    if (isOn) {
        currentFilter = filter;
        ShowPage(0);
    }
}

void PanelInventory::ClickBtnAllFilter(bool isOn) {
    ClickFilter(btnAllFilter.get(), ItemInventoryType::All, isOn);
}
void PanelInventory::ClickBtnWeaponFilter(bool isOn) {
    ClickFilter(btnWeaponFilter.get(), ItemInventoryType::Weapon, isOn);
}
void PanelInventory::ClickBtnArmorFilter(bool isOn) {
    ClickFilter(btnArmorFilter.get(), ItemInventoryType::Armor, isOn);
}
void PanelInventory::ClickBtnBuildingFilter(bool isOn) {
    ClickFilter(btnBuildingFilter.get(), ItemInventoryType::Building, isOn);
}
void PanelInventory::ClickBtnOtherFilter(bool isOn) {
    ClickFilter(btnOtherFilter.get(), ItemInventoryType::Other, isOn);
}

void PanelInventory::SelectItem(const ItemStack& item) {
    selectItem = item;
    if (panelInfo) {
        panelInfo->Show(item);
    }
    UpdateButtons();
}

// Acts only for the stack the info panel is showing, so a late call for a previously selected
// stack cannot wipe out a newer selection.
void PanelInventory::UnSelectItem(const ItemStack& item) {
    if (!panelInfo || !item || panelInfo->selectItem != item) {
        return;
    }
    panelInfo->Clear();
    selectItem.reset();
    UpdateButtons();
}

// Ends the selection everywhere: the toggles of the cells, the info panel, the kept handle and,
// last, the buttons, which are worked out from that handle.
void PanelInventory::DisableToggle() {
    for (int i = 0; i < static_cast<int>(childObject.size()); ++i) {
        if (PanelInventoySlotTemplate* c = cell(i)) {
            c->SetToogleIsOn(false);
        }
    }
    if (panelInfo) {
        panelInfo->Clear();
    }
    selectItem.reset();
    UpdateButtons();
}

void PanelInventory::UpdateButtons() {
    // With no selection or no definition this is null, and all three buttons go off.
    const ItemTemplate* def = selectItem ? selectItem->itemInfo.get() : nullptr;
    const bool usable =
        def && (def->is_for_equip() || def->properties.is_for_use || def->properties.is_for_build);
    // A non-null definition implies a selection, so reading isEquipped is covered by the first
    // test. An equipped stack may stay usable but cannot be removed.
    const bool removable = def && !selectItem->isEquipped && def->remove_type;
    setInteractable(btnUse.get(), usable);
    setInteractable(btnDrop.get(), removable);
    setInteractable(btnTrash.get(), removable);
}

void PanelInventory::ClickBtnUse() {
    // A copy is taken because ShowPage resets selectItem, and the bag events raised by an action
    // lead back to ShowPage.
    const ItemStack item = selectItem;
    if (!InBag(item) || !item->itemInfo) {
        // The stack left the bag or has no definition: the page is refreshed instead, which also
        // clears the outdated selection.
        ShowPage(-1);
        return;
    }
    // A building item is handed to the building panel and the options window is closed; the stack
    // is not taken out of the bag here.
    if (item->itemInfo->properties.is_for_build) {
        if (auto* building = Building::PanelBuilding::instance()) {
            building->Show(item);
        }
        if (SceneOption::instance && SceneOption::instance->panelOption) {
            SceneOption::instance->panelOption->Hide();
        }
        return;
    }
    MyPlayer::instance().ActionItem(item);
}

void PanelInventory::ClickBtnDrop() {
    const ItemStack item = selectItem;
    // Repeats the removable rule of UpdateButtons and adds the bag check, since the stack may have
    // changed after the buttons were last updated.
    if (!InBag(item) || !item->itemInfo || item->isEquipped || !item->itemInfo->remove_type) {
        ShowPage(-1);
        return;
    }
    PlayerSound::DropItems();
    MyAnalytics::ThrowItem(item->itemInfo->itemName);
    MyPlayer& player = MyPlayer::instance();
    // The drop comes first, while the stack is still in the bag, and the deletion follows. The
    // local handle serves both calls even if selectItem is cleared in between.
    player.DropItem(item);
    player.DeleteItem(item);
}

void PanelInventory::ClickBtnTrash() {
    const ItemStack item = selectItem;
    if (!InBag(item) || !item->itemInfo || item->isEquipped || !item->itemInfo->remove_type) {
        ShowPage(-1);
        return;
    }
    // Nothing is deleted yet: the dialog does that on confirmation, after its own bag check.
    if (panelDeleteItem) {
        panelDeleteItem->Show(item);
    }
}

void PanelInventory::OnItemUpdateCount(EventItemUpdateCount& e) {
    // A stack already on the page is redrawn in its cell alone, which keeps the page and the
    // selection. A cell is found only for a non-empty handle, so e.item can be read inside.
    if (PanelInventoySlotTemplate* c = cellShowing(e.item)) {
        c->ShowValue(e.item->itemInfo.get(), e.item->itemCount, static_cast<float>(e.item->itemDurability));
        return;
    }
    // A new stack (a reward claimed over the open bag) may take a free cell of this page.
    if (passes(e.item)) {
        ShowPage(currentPage);
    }
}

void PanelInventory::OnItemDelete(EventItemDelete&) {
    // The stacks behind the deleted one move up a place, so the whole page is rebuilt; ShowPage
    // steps back if the last page no longer exists.
    ShowPage(currentPage);
}

void PanelInventory::OnItemEqip(EventItemEqip& e) {
    // Only the mark on the cell changes; a stack that is not on this page needs nothing, as
    // ShowPage hands each cell its stack when the page comes up.
    if (PanelInventoySlotTemplate* c = cellShowing(e.item)) {
        c->SetIsEqiped(e.item->isEquipped);
    }
    // An equipped stack cannot be dropped or trashed: the buttons follow the change.
    if (e.item && e.item == selectItem) {
        UpdateButtons();
    }
}

}  // namespace Veldrin::Interface::Game::Inventory
