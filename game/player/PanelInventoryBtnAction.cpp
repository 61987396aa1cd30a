/*
 * Turns a drop on an action button into a click, so a drag runs the same handlers as a tap. The
 * three pointer handlers act only while the bag window's drag flag is set. During a drag, entering
 * and leaving swap the button's picture directly.
 */
#include "game/player/PanelInventoryBtnAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/player/PanelInventory.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Building::PanelInventoryBtnAction, eng::Component,
                                "PanelInventoryBtnAction")

namespace Veldrin::Interface::Game::Building {

void PanelInventoryBtnAction::reflect(eng::Reflector& r) {
    r.field("panelInventory", &PanelInventoryBtnAction::panelInventory);
}

void PanelInventoryBtnAction::Start() {
    button();
}

eng::Button* PanelInventoryBtnAction::button() {
    if (!actionButton) {
        actionButton = eng::Ref<eng::Button>(gameObject()->GetComponent<eng::Button>());
    }
    return actionButton.get();
}

bool PanelInventoryBtnAction::dragging() const {
    return panelInventory && panelInventory->IsDraggingItem;
}

// Leaves the picture as it was when the button's target graphic is not an Image or the sprite is
// unset.
void PanelInventoryBtnAction::showSprite(const std::shared_ptr<eng::Sprite>& sprite) {
    eng::Button* b = button();
    auto* image = b ? dynamic_cast<eng::Image*>(b->targetGraphic.get()) : nullptr;
    if (image && sprite) {
        image->sprite = sprite;
    }
}

void PanelInventoryBtnAction::OnPointerEnter(eng::PointerEventData&) {
    if (dragging() && button()) {
        showSprite(button()->pressedSprite);
    }
}

void PanelInventoryBtnAction::OnPointerExit(eng::PointerEventData&) {
    if (dragging() && button()) {
        showSprite(button()->highlightedSprite);
    }
}

void PanelInventoryBtnAction::OnDrop(eng::PointerEventData& event) {
    eng::Button* b = button();
    // The click event is invoked directly below, so a button that is not interactable has to be
    // turned away here.
    if (!dragging() || !b || !b->interactable()) {
        return;
    }
    eng::GameObject* dropped = event.pointerDrag.get();
    eng::Log::info(std::string("Dropped object was: ") + (dropped ? dropped->name() : std::string("none")));
    // The dropped object only feeds the log; it is not handed to the click handlers.
    b->onClick.Invoke();
}

}  // namespace Veldrin::Interface::Game::Building
