#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// The relay of the avatar model's animation events. Its take and hide steps arrive with the equipment
// visuals; for now each call is recorded by name, in order.
class ShootControllerCharacter : public eng::Component {
    ENGINE_COMPONENT(ShootControllerCharacter)
public:
    void TakeWeaponEvent() { calls.emplace_back("TakeWeaponEvent"); }
    void TakeWeaponEnd() { calls.emplace_back("TakeWeaponEnd"); }
    void HideWeaponEvent() { calls.emplace_back("HideWeaponEvent"); }
    void HideWeaponEnd() { calls.emplace_back("HideWeaponEnd"); }
    void HideTorchEnd() { calls.emplace_back("HideTorchEnd"); }

    std::vector<std::string> calls;
};
