#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class EventSaveBedPosition;

// The bed dialog of the HUD: saving there makes the player's spot the respawn point and saves.
class PanelSavePosition : public eng::Component {
    ENGINE_COMPONENT(PanelSavePosition)
public:
    static void reflect(eng::Reflector& r);

    // The bed that opened the dialog.
    eng::Vector3 bedRegisterPosition;

    // Called by the HUD's root when it is created.
    void Init();
    void Show();
    void Hide();
    void SaveClick();
    void CloseClick();

    void OnDestroy() override;

private:
    void OnSaveBedPosition(EventSaveBedPosition& record);

    bool listening_ = false;
};
