/*
 * Registers the marker component with the engine under its own name.
 */
#include "game/economy/RewardItemBox.h"

#include "engine/core/Reflection.h"

ENGINE_REGISTER_COMPONENT_NAMED(RewardItemBox, eng::Component, "RewardItemBox")
