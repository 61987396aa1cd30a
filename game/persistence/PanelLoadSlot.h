#pragma once

#include "engine/core/Ref.h"
#include "game/persistence/PanelMenuSlot.h"

class PanelMenu;

// A cell of the load screen: a filled slot continues through the main menu; an empty one cannot be
// pressed.
class PanelLoadSlot : public PanelMenuSlot {
    ENGINE_COMPONENT(PanelLoadSlot)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelMenu> panelMenu;
    eng::Ref<eng::GameObject> btnCloudLoad;
    eng::Ref<eng::Text> SlotNumber;

    void Start() override;
    void UpdateSlot() override;
    void HideSlot() override;
    void ClickSlot() override;
    // Cloud saves do nothing, so nothing follows.
    void LoadFromCloud();
};
