/*
 * Switches its own object on and off through two methods that are also reflected by name.
 */
#include "game/core/PanelController.h"

ENGINE_REGISTER_COMPONENT(PanelController, eng::Component)

void PanelController::reflect(eng::Reflector& r) {
    r.method("Show", &PanelController::Show).method("Hide", &PanelController::Hide);
}

void PanelController::Show() {
    gameObject()->SetActive(true);
}

void PanelController::Hide() {
    gameObject()->SetActive(false);
}
