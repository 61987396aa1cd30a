#include "game/persistence/PanelLoadSlot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/PanelMenu.h"
#include "game/persistence/SaveController.h"

ENGINE_REGISTER_COMPONENT(PanelLoadSlot, PanelMenuSlot)

void PanelLoadSlot::reflect(eng::Reflector& r) {
    r.field("panelMenu", &PanelLoadSlot::panelMenu)
        .field("btnCloudLoad", &PanelLoadSlot::btnCloudLoad)
        .field("SlotNumber", &PanelLoadSlot::SlotNumber)
        .method("LoadFromCloud", &PanelLoadSlot::LoadFromCloud);
}

void PanelLoadSlot::Start() {
    ShowSlotNumber(SlotNumber.get());
}

void PanelLoadSlot::UpdateSlot() {
    PanelMenuSlot::UpdateSlot();
    if (btnCloudLoad) {
        btnCloudLoad->SetActive(false);
    }
}

void PanelLoadSlot::HideSlot() {
    PanelMenuSlot::HideSlot();
    SetBtn(false);
}

void PanelLoadSlot::ClickSlot() {
    // The button is off for an empty slot; a call from elsewhere must not continue a game that is not there.
    if (!data || !panelMenu) {
        return;
    }
    panelMenu->Load(id, data);
}

void PanelLoadSlot::LoadFromCloud() {
    SaveController::SelectSlotToLoad([](const std::string&) {});
}
