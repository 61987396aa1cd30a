/*
 * Writes the currency balance to the label on enabling only, so a later change shows at the next
 * enabling.
 */
#include "game/player/PanelInventoryAncillaryItem.h"

#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "game/core/Balance.h"

ENGINE_REGISTER_COMPONENT(PanelInventoryAncillaryItem, eng::Component)

void PanelInventoryAncillaryItem::reflect(eng::Reflector& r) {
    r.field("Amout", &PanelInventoryAncillaryItem::Amout);
}

void PanelInventoryAncillaryItem::OnEnable() {
    if (Amout) {
        // Rounded down: 12.9 shows as 12.
        Amout->setText(std::to_string(static_cast<long long>(std::floor(Balance::ancillary()))));
    }
}
