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
namespace Veldrin::Interface::Game::Sales {
class SalesChecker;
}
class EventUILoaded;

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
    // The timed sales; its object is activated when the interface has loaded.
    eng::Ref<Veldrin::Interface::Game::Sales::SalesChecker> Checker;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~SceneOption() override;

private:
    void GetRef(EventUILoaded& e);
    // The menu and the bag run their own set-up while briefly active, then the menu starts closed.
    eng::Routine CloseAfterSetUp();
};
