#include "game/world/PanelBuildingSlotTemplate.h"

#include "game/world/PanelBuilding.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Building::PanelBuildingSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelBuildingSlotTemplate")

namespace Veldrin::Interface::Game::Building {

void PanelBuildingSlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelBuilding", &PanelBuildingSlotTemplate::panelBuilding)
        .method("BtnClick", &PanelBuildingSlotTemplate::BtnClick);
}

void PanelBuildingSlotTemplate::SetTemplate(const ItemStack&) {}
void PanelBuildingSlotTemplate::BtnClick() {}

}  // namespace Veldrin::Interface::Game::Building
