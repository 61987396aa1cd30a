#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Veldrin::Incendent {

// What an action's cell shows at its end: nothing, a skip button with its price, or a check mark.
enum class CheckConditionVisualState { None = 0, Cost = 1, Check = 2 };

}  // namespace Veldrin::Incendent

template <>
struct eng::EnumNames<Veldrin::Incendent::CheckConditionVisualState> {
    static constexpr std::pair<std::string_view, Veldrin::Incendent::CheckConditionVisualState> entries[] = {
        {"None", Veldrin::Incendent::CheckConditionVisualState::None},
        {"Cost", Veldrin::Incendent::CheckConditionVisualState::Cost},
        {"Check", Veldrin::Incendent::CheckConditionVisualState::Check}};
};
