#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}  // namespace eng

class PanelOption;
class PanelSettings;
namespace Veldrin::Interface::Game::Pet {
class PanelPet;
}
namespace Veldrin::Interface::Game::Shop {
class PanelShop;
}

// The root of the in-game menu scene ("UI_Option"): publishes itself and sets its panels up once.
class SceneOption : public eng::Component {
    ENGINE_COMPONENT(SceneOption)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded in-game menu; null when none.
    static inline SceneOption* instance = nullptr;

    eng::Ref<PanelOption> panelOption;
    eng::Ref<PanelSettings> panelSettings;
    eng::Ref<Veldrin::Interface::Game::Shop::PanelShop> panelShop;
    eng::Ref<Veldrin::Interface::Game::Pet::PanelPet> panelPet;
    // The bag page; its window arrives with the inventory and is switched on and off here until then.
    eng::Ref<eng::GameObject> panelInventory;

    void Awake() override;
    ~SceneOption() override;

private:
    // The menu and the bag run their own set-up while briefly active, then the menu starts closed.
    eng::Routine CloseAfterSetUp();
};
