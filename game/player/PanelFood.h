#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

class ItemTemplate;

// The HUD's quick-food slot. Its cell and button arrive with the HUD; the slot's choice is kept here.
class PanelFood : public eng::Component {
    ENGINE_COMPONENT(PanelFood)
public:
    // The panel in the loaded scenes; null when none.
    static PanelFood* instance();

    // The food in the slot; null when empty.
    std::shared_ptr<ItemTemplate> CurrentFood;

    // A name without an item definition, or empty, empties the slot.
    void SetCurrentFoodByName(const std::string& name);
    // Empty when the slot is empty.
    std::string GetCurrentFoodName() const;
};
