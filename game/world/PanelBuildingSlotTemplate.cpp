/*
 * Shows one carried stack in a build strip slot and, on a press, hands the item's name to the
 * owning panel, which starts the placing.
 */
#include "game/world/PanelBuildingSlotTemplate.h"

#include "game/world/PanelBuilding.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Building::PanelBuildingSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelBuildingSlotTemplate")

namespace Veldrin::Interface::Game::Building {

void PanelBuildingSlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelBuilding", &PanelBuildingSlotTemplate::panelBuilding)
        .field("itemTemplateName", &PanelBuildingSlotTemplate::itemTemplateName)
        .method("BtnClick", &PanelBuildingSlotTemplate::BtnClick);
}

void PanelBuildingSlotTemplate::SetTemplate(const ItemStack& stack) {
    // An empty stack leaves the slot exactly as it was, including its name and visibility.
    if (!stack) {
        return;
    }
    // An item gone from the catalogue keeps its place with the placeholder, but has no piece to place.
    const bool known = stack->itemInfo != nullptr;
    // Slots are reused, so the name is overwritten even for an unknown item. The empty name makes
    // BtnClick do nothing, where the previous item's name would start placing the wrong piece.
    itemTemplateName = known ? stack->itemInfo->itemName : std::string();
    ShowValue(stack->itemInfo.get(), stack->itemCount, static_cast<float>(stack->itemDurability));
    SetBtnInteractable(known);
    SetToogleInteractable(known);
    Show();
}

void PanelBuildingSlotTemplate::BtnClick() {
    if (panelBuilding && !itemTemplateName.empty()) {
        panelBuilding->SetBuildType(itemTemplateName);
    }
}

}  // namespace Veldrin::Interface::Game::Building
