#pragma once

#include "engine/core/Ref.h"
#include "game/persistence/PanelMenuSlot.h"

class PanelNewGame;

// A cell of the new-game screen: every slot can be chosen, an empty one as well.
class PanelNewGameSlot : public PanelMenuSlot {
    ENGINE_COMPONENT(PanelNewGameSlot)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelNewGame> panelNewGame;
    eng::Ref<eng::Text> SlotNumber;

    void Start() override;
    void HideSlot() override;
    void ClickSlot() override;
};
