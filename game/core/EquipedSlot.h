/*
 * Lists the equipment slots with fixed numbers and gives the reflection and XML code their names.
 * A new slot needs an entry in both the enum and the name table.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

// Where an item is worn; Inventory means it cannot be equipped.
enum class EquipedSlot {
    Inventory = 0,
    LeftArm = 1,
    RightArm = 2,
    BothArm = 3,
    Quiver = 4,
    Head = 5,
    Head2 = 6,
    Body = 7,
    HightLeg = 8,
    BottomLeg = 9
};

template <>
struct eng::EnumNames<EquipedSlot> {
    using S = EquipedSlot;
    static constexpr std::pair<std::string_view, S> entries[] = {
        {"Inventory", S::Inventory}, {"LeftArm", S::LeftArm}, {"RightArm", S::RightArm},
        {"BothArm", S::BothArm},     {"Quiver", S::Quiver},   {"Head", S::Head},
        {"Head2", S::Head2},         {"Body", S::Body},       {"HightLeg", S::HightLeg},
        {"BottomLeg", S::BottomLeg}};
};

namespace plat {
// Declared without a body, which is enough for the specialisation below and spares an include.
template <class E>
struct XmlTypeName;
}  // namespace plat

template <>
struct plat::XmlTypeName<EquipedSlot> {
    static constexpr const char* value = "EquipedSlot";
};
