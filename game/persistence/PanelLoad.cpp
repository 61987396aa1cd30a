/*
 * Opens and closes the load screen by switching its object; closing also hides each cell that is
 * set, which drops the save data it holds.
 */
#include "game/persistence/PanelLoad.h"

#include "engine/core/GameObject.h"
#include "game/persistence/PanelMenuSlot.h"

ENGINE_REGISTER_COMPONENT(PanelLoad, eng::Component)

void PanelLoad::reflect(eng::Reflector& r) {
    r.field("slots", &PanelLoad::slots).method("Show", &PanelLoad::Show).method("Hide", &PanelLoad::Hide);
}

void PanelLoad::Show() {
    gameObject()->SetActive(true);
}

void PanelLoad::Hide() {
    gameObject()->SetActive(false);
    for (const auto& slot : slots) {
        if (slot) {
            slot->HideSlot();
        }
    }
}
