#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/SlotTemplate.h"

namespace Veldrin::Interface::Game::Building {

class PanelBuilding;

// One slot of the build strip: a building item's icon and count; a press starts placing it.
class PanelBuildingSlotTemplate : public SlotTemplate {
    ENGINE_COMPONENT(PanelBuildingSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelBuilding> panelBuilding;
    std::string itemTemplateName;

    void SetTemplate(const ItemStack& stack);
    void BtnClick();
};

}  // namespace Veldrin::Interface::Game::Building
