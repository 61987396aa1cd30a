/*
 * Passes a press to the new-game screen with the slot's id and whether the slot is empty.
 */
#include "game/persistence/PanelNewGameSlot.h"

#include "engine/ui/Text.h"
#include "game/persistence/PanelNewGame.h"

ENGINE_REGISTER_COMPONENT(PanelNewGameSlot, PanelMenuSlot)

void PanelNewGameSlot::reflect(eng::Reflector& r) {
    r.field("panelNewGame", &PanelNewGameSlot::panelNewGame)
        .field("SlotNumber", &PanelNewGameSlot::SlotNumber);
}

void PanelNewGameSlot::Start() {
    ShowSlotNumber(SlotNumber.get());
}

void PanelNewGameSlot::HideSlot() {
    PanelMenuSlot::HideSlot();
    // Keeps an empty slot pressable, whatever state the button was in before.
    SetBtn(true);
}

void PanelNewGameSlot::ClickSlot() {
    if (panelNewGame) {
        panelNewGame->NewGame(id, data == nullptr);
    }
}
