#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Sprite;
}  // namespace eng

namespace Veldrin::Interface::Game::Inventory {
class PanelInventory;
}

namespace Veldrin::Interface::Game::Building {

// Makes an action button of the bag window a drop target: a stack dragged onto it runs the button.
class PanelInventoryBtnAction : public eng::Component {
    ENGINE_COMPONENT(PanelInventoryBtnAction)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<Inventory::PanelInventory> panelInventory;
    // The button on this object, found when first needed.
    eng::Ref<eng::Button> actionButton;

    void Start() override;
    void OnPointerEnter(eng::PointerEventData& event) override;
    void OnPointerExit(eng::PointerEventData& event) override;
    void OnDrop(eng::PointerEventData& event) override;

private:
    bool dragging() const;
    eng::Button* button();
    void showSprite(const std::shared_ptr<eng::Sprite>& sprite);
};

}  // namespace Veldrin::Interface::Game::Building
