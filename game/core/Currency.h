/*
 * Lists the currencies and gives reflection a text name for each.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

enum class Currency { GOLD = 0, SAPPHIRE = 1, REAL = 2, ADS = 3, ANCILLARY = 4, SNUCK = 5 };

// By name in content, design documents and text keys ("#CurrencyGOLD").
template <>
struct eng::EnumNames<Currency> {
    // A currency added to the enum needs a pair here too, since the enum carries no text.
    static constexpr std::pair<std::string_view, Currency> entries[] = {
        {"GOLD", Currency::GOLD}, {"SAPPHIRE", Currency::SAPPHIRE},   {"REAL", Currency::REAL},
        {"ADS", Currency::ADS},   {"ANCILLARY", Currency::ANCILLARY}, {"SNUCK", Currency::SNUCK}};
};
