#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ItemInventoryType.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class Button;
class GameObject;
class GridLayoutGroup;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

class EventItemDelete;
class EventItemEqip;
class EventItemUpdateCount;
class PanelInventoryFilterToggle;

namespace Veldrin::Interface::Game::Inventory {

class PanelInventoryInfo;
class PanelInventortDeleteItem;
class PanelInventoySlotTemplate;

// The Bag page of the in-game menu: the player's stacks fifteen cells to a page, then the free cells
// and the place that buys one more, with category filters, an info box and the Use, Drop and Trash
// actions. The rules of what an action does are the player model's; the window decides what is
// enabled, calls the rule and redraws from the item events.
class PanelInventory : public eng::Component {
    ENGINE_COMPONENT(PanelInventory)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelInventoryInfo> panelInfo;
    eng::Ref<PanelInventortDeleteItem> panelDeleteItem;
    eng::Ref<eng::Button> btnUse;
    eng::Ref<eng::Button> btnDrop;
    eng::Ref<eng::Button> btnTrash;
    eng::Ref<eng::Button> btnNextPage;
    eng::Ref<eng::Button> btnPrevPage;
    eng::Ref<PanelInventoryFilterToggle> btnAllFilter;
    eng::Ref<PanelInventoryFilterToggle> btnWeaponFilter;
    eng::Ref<PanelInventoryFilterToggle> btnArmorFilter;
    eng::Ref<PanelInventoryFilterToggle> btnBuildingFilter;
    eng::Ref<PanelInventoryFilterToggle> btnOtherFilter;
    eng::Ref<eng::Text> textPage;
    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    eng::Ref<eng::GridLayoutGroup> _GridGroup;
    std::vector<eng::Ref<eng::GameObject>> childObject;
    // The add-a-cell place after the last cell.
    eng::Ref<eng::Transform> itemAddNew;
    // The ancillary-currency cell, the grid's first child.
    eng::Ref<eng::Transform> ancillaryItem;
    // Set while a cell is dragged: the quick slots and action buttons take drops only then.
    bool IsDraggingItem = false;
    int itemCountAll = 6;
    int itemCountLoad = 0;
    int itemsToPage = 15;
    int maxPage = 0;
    int currentPage = 0;
    ItemInventoryType currentFilter = ItemInventoryType::All;
    std::vector<ItemStack> itemsSelect;
    std::map<int, eng::Ref<PanelInventoySlotTemplate>> childDict;
    ItemStack selectItem;

    // A negative page keeps the current one; a page past the last shows the last.
    void ShowPage(int page);
    void ClickBtnNextPage();
    void ClickBtnNextPrev();
    void ClickBtnAllFilter(bool isOn);
    void ClickBtnWeaponFilter(bool isOn);
    void ClickBtnArmorFilter(bool isOn);
    void ClickBtnBuildingFilter(bool isOn);
    void ClickBtnOtherFilter(bool isOn);
    void ClickBtnUse();
    void ClickBtnDrop();
    void ClickBtnTrash();

    void SelectItem(const ItemStack& item);
    // Only when the info box shows that very stack.
    void UnSelectItem(const ItemStack& item);
    // Switches every cell's toggle off, which drops the selection.
    void DisableToggle();
    void UpdateButtons();

    // The stack is one of the bag's now: an action on a stack the bag has meanwhile lost would drop or
    // delete what is no longer there.
    static bool InBag(const ItemStack& item);
    // The item types of each filter, as the window fills them on every opening.
    static void FillCategories();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnItemUpdateCount(EventItemUpdateCount& e);
    void OnItemDelete(EventItemDelete& e);
    void OnItemEqip(EventItemEqip& e);
    void ClickFilter(PanelInventoryFilterToggle* toggle, ItemInventoryType filter, bool isOn);
    bool passes(const ItemStack& item) const;
    // The cell component of grid place i, made on first use.
    PanelInventoySlotTemplate* cell(int i);
    PanelInventoySlotTemplate* cellShowing(const ItemStack& item);
    // The page's grid: cell height, active cells, missing cells made.
    void layoutCells(int count);
    void listen(bool on);

    bool listening_ = false;
};

}  // namespace Veldrin::Interface::Game::Inventory
