/*
 * Defines the player's current action as a fixed set of numbered values and gives the reflection
 * system a text name for each.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// What the player is doing now; written by the action and attack buttons.
enum class EnumInteractionAction {
    // The numbers are written out, so adding or moving an entry does not shift the others.
    NONE = 0,
    ANIMAL_ATTACK = 1,
    RESOURCE_ATTACK = 2,
    RESOURCE_ATTACK_OTHER = 3,
    RESOURCE_TAKE = 4,
    ATTACK_FREE = 5,
    SHOOT = 6
};

template <>
struct eng::EnumNames<EnumInteractionAction> {
    // Kept in step with the enum by hand: a new action needs a row here as well to have a name.
    static constexpr std::pair<std::string_view, EnumInteractionAction> entries[] = {
        {"NONE", EnumInteractionAction::NONE},
        {"ANIMAL_ATTACK", EnumInteractionAction::ANIMAL_ATTACK},
        {"RESOURCE_ATTACK", EnumInteractionAction::RESOURCE_ATTACK},
        {"RESOURCE_ATTACK_OTHER", EnumInteractionAction::RESOURCE_ATTACK_OTHER},
        {"RESOURCE_TAKE", EnumInteractionAction::RESOURCE_TAKE},
        {"ATTACK_FREE", EnumInteractionAction::ATTACK_FREE},
        {"SHOOT", EnumInteractionAction::SHOOT},
    };
};
