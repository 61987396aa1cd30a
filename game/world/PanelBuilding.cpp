#include "game/world/PanelBuilding.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/core/SceneSingleton.h"
#include "game/player/JoystickController.h"
#include "game/world/BuildScript.h"
#include "game/world/PanelBuildingSlotTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Building::PanelBuilding, eng::Component,
                                "PanelBuilding")

namespace Veldrin::Interface::Game::Building {

void PanelBuilding::reflect(eng::Reflector& r) {
    r.field("buildScript", &PanelBuilding::buildScript)
        .field("joystick", &PanelBuilding::joystick)
        .field("panelContentRectTransform", &PanelBuilding::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelBuilding::panelTemplateRectTransform)
        .field("toggleGroup", &PanelBuilding::toggleGroup)
        .method("SetBuildType", &PanelBuilding::SetBuildType);
}

PanelBuilding* PanelBuilding::instance() {
    return SceneSingleton<PanelBuilding>::find();
}

void PanelBuilding::Show(const ItemStack&) {}
void PanelBuilding::SetBuildType(const std::string&) {}
void PanelBuilding::SetSelectType() {}
void PanelBuilding::SetSelectType(WeaponType type) {
    selectType = type;
}
void PanelBuilding::SetChild() {}
void PanelBuilding::OnEnable() {}
void PanelBuilding::OnDisable() {}
void PanelBuilding::OnItemUpdateCount(EventItemUpdateCount&) {}
void PanelBuilding::OnItemDelete(EventItemDelete&) {}

}  // namespace Veldrin::Interface::Game::Building
