/*
 * Shows one on/off state in two places, the toggle and its picture. Each time the object is
 * enabled, both go back to byDefaultOn; SetSprite changes the picture alone.
 */
#include "game/player/PanelInventoryFilterToggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

ENGINE_REGISTER_COMPONENT(PanelInventoryFilterToggle, eng::Component)

void PanelInventoryFilterToggle::reflect(eng::Reflector& r) {
    r.field("filterImage", &PanelInventoryFilterToggle::filterImage)
        .field("disabledFilterSprite", &PanelInventoryFilterToggle::disabledFilterSprite)
        .field("enabledFilterSprite", &PanelInventoryFilterToggle::enabledFilterSprite)
        .field("toggle", &PanelInventoryFilterToggle::toggle)
        .field("byDefaultOn", &PanelInventoryFilterToggle::byDefaultOn);
}

void PanelInventoryFilterToggle::SetSprite(bool isOn) {
    if (filterImage) {
        filterImage->sprite = isOn ? enabledFilterSprite : disabledFilterSprite;
    }
}

void PanelInventoryFilterToggle::OnEnable() {
    // The window resets its filter to All on every opening; the toggles follow without a second page.
    if (toggle) {
        // Set without notification, the toggle does not report the change, so the picture has to
        // be set separately below.
        toggle->SetIsOnWithoutNotify(byDefaultOn);
    }
    SetSprite(byDefaultOn);
}
