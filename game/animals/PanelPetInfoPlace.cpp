/*
 * Shows the page on where to find a species, with its localized name, and returns to the pet
 * window when closed.
 */
#include "game/animals/PanelPetInfoPlace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPetTame.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetInfoPlace, eng::Component,
                                "PanelPetInfoPlace")

namespace Veldrin::Interface::Game::Pet {

void PanelPetInfoPlace::reflect(eng::Reflector& r) {
    r.field("panel", &PanelPetInfoPlace::panel)
        .field("textName", &PanelPetInfoPlace::textName)
        .method("Hide", &PanelPetInfoPlace::Hide);
}

// Opens even without a species; the name then stays as it was.
void PanelPetInfoPlace::Show(const std::shared_ptr<NPCTemplate>& species) {
    gameObject()->SetActive(true);
    if (textName && species) {
        textName->setText(species->GetNameLocalization());
    }
}

// The window is reactivated even if this page was not open, so callers hide the window after this
// call, not before.
void PanelPetInfoPlace::Hide() {
    if (panel && panel->panelPetWindow) {
        panel->panelPetWindow->SetActive(true);
    }
    gameObject()->SetActive(false);
}

}  // namespace Veldrin::Interface::Game::Pet
