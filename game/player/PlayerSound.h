#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// The player character's sounds. The sound slots arrive with the sound effects; until then each
// operation notes what it would have played on the scene's component, and does nothing without one.
class PlayerSound : public eng::Component {
    ENGINE_COMPONENT(PlayerSound)
public:
    // The component in the loaded scenes; null when none.
    static PlayerSound* instance();

    static void Breakitem();
    static void EatItem();
    static void EatingDino();
    static void PlayerDeath();
    static void GetDamage();
    static void SetBuilding();
    // Mounting (true) or dismounting a pet.
    static void SetRide(bool mounted);
    // Going under or coming up from under the water.
    static void SwimDown();
    // Gathering by hand, a tool's blow on a resource of that tool type (2 axe, 3 pickaxe), a blow on
    // a creature.
    static void PlayerResourcesTake();
    static void PlayerResourcesAction(int type);
    static void PlayerAttackAnimal();
    // Taking entries out of a loot bag.
    static void TakeItem();

    // The operations played, in order.
    std::vector<std::string> played;

private:
    static void play(const char* what);
};
