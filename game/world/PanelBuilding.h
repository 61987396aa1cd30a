#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/player/PlayerItemsTemplate.h"

namespace Veldrin::Interface::Game::Building {

// The strip of buildable items shown in build mode. The placing itself arrives with building; until
// then a start of placing is only noted.
class PanelBuilding : public eng::Component {
    ENGINE_COMPONENT(PanelBuilding)
public:
    static void reflect(eng::Reflector& r);

    // The panel in the loaded scenes; null when none.
    static PanelBuilding* instance();

    // Starts placing the stack's building item.
    void Show(const ItemStack& item);

    // The item names placing was started with, in order.
    std::vector<std::string> shown;
};

}  // namespace Veldrin::Interface::Game::Building
