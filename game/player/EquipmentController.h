#pragma once

#include "engine/core/Component.h"

// The equipment visuals on the avatar's model. The models in hand arrive with the visuals; until then
// hiding keeps only the flag, and taking out again goes to the player model.
class EquipmentController : public eng::Component {
    ENGINE_COMPONENT(EquipmentController)
public:
    // Hides the hand items (for swimming).
    void ClearWeapons() { weaponsHidden = true; }
    // Takes the held weapons out again with their animation, or at once.
    void ReEquipWeapons();
    void ReEquipWeaponsNoAnimation();

    bool weaponsHidden = false;
};
