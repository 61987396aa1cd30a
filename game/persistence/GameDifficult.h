/*
 * Defines the two difficulties, their names for reflection and their XML type name, with a small
 * record that stores the choice as one attribute.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// The chosen game difficulty.
enum class Difficult { EASY = 0, HARD = 1 };

// An enumerator added to Difficult needs its own pair here to have a name.
template <>
struct eng::EnumNames<Difficult> {
    static constexpr std::pair<std::string_view, Difficult> entries[] = {
        {"EASY", Difficult::EASY},
        {"HARD", Difficult::HARD},
    };
};

template <>
struct plat::XmlTypeName<Difficult> {
    static constexpr const char* value = "Difficult";
};

// The difficulty as the statistics record keeps it.
class GameDifficult {
public:
    // A record that nothing has filled in stands at EASY.
    Difficult difficult = Difficult::EASY;

    static constexpr const char* xmlType = "difficult";
    static void xml(plat::XmlMap<GameDifficult>& m) { m.attribute("difficult", &GameDifficult::difficult); }
};
