#include "game/world/PanelBuilding.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Building::PanelBuilding, eng::Component,
                                "PanelBuilding")

namespace Veldrin::Interface::Game::Building {

void PanelBuilding::reflect(eng::Reflector&) {}

PanelBuilding* PanelBuilding::instance() {
    return SceneSingleton<PanelBuilding>::find();
}

void PanelBuilding::Show(const ItemStack& item) {
    shown.push_back(item && item->itemInfo ? item->itemInfo->itemName : std::string());
}

}  // namespace Veldrin::Interface::Game::Building
