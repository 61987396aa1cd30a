/*
 * Defines the enums for quest actions, skip pricing and reward display, and ties each enumerator
 * to its text through an eng::EnumNames specialization. The specializations stand after the
 * Veldrin::Incendent namespace closes, because a template may be specialized only in a namespace
 * that encloses it. An enumerator and its table entry belong together and have to be changed
 * together.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Veldrin::Incendent {

// The kinds of quest action; a button action has none of its own (Null).
enum class ActionType {
    // The values are written out, so inserting an enumerator in the middle does not shift the
    // others.
    Time = 0,
    Get = 1,
    Use = 2,
    Destruction = 3,
    Accustom = 4,
    Spend = 5,
    Implement = 6,
    Resurrect = 7,
    CallPet = 8,
    Null = 9
};

// How a paid skip of an action is priced.
enum class SkipSwitch { formula = 0, constant = 1 };

// How a reward is presented; one kind only.
enum class IncindentAfterMathUI { Standart = 0 };

}  // namespace Veldrin::Incendent

template <>
struct eng::EnumNames<Veldrin::Incendent::ActionType> {
    using E = Veldrin::Incendent::ActionType;
    // The table has one pair for each of the enumerators from Time to Null; a new one without a
    // pair would have no text.
    static constexpr std::pair<std::string_view, E> entries[] = {{"Time", E::Time},
                                                                 {"Get", E::Get},
                                                                 {"Use", E::Use},
                                                                 {"Destruction", E::Destruction},
                                                                 {"Accustom", E::Accustom},
                                                                 {"Spend", E::Spend},
                                                                 {"Implement", E::Implement},
                                                                 {"Resurrect", E::Resurrect},
                                                                 {"CallPet", E::CallPet},
                                                                 {"Null", E::Null}};
};

template <>
struct eng::EnumNames<Veldrin::Incendent::SkipSwitch> {
    using E = Veldrin::Incendent::SkipSwitch;
    // These texts are lower case, matching the enumerators and not the style of ActionType.
    static constexpr std::pair<std::string_view, E> entries[] = {{"formula", E::formula},
                                                                 {"constant", E::constant}};
};

template <>
struct eng::EnumNames<Veldrin::Incendent::IncindentAfterMathUI> {
    using E = Veldrin::Incendent::IncindentAfterMathUI;
    static constexpr std::pair<std::string_view, E> entries[] = {{"Standart", E::Standart}};
};
