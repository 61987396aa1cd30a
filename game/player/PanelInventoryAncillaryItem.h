#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

// The bag window's extra cell with the ancillary currency's balance.
class PanelInventoryAncillaryItem : public eng::Component {
    ENGINE_COMPONENT(PanelInventoryAncillaryItem)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> Amout;

    void OnEnable() override;
};
