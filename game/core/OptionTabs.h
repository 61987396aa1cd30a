#pragma once

#include <utility>

#include "engine/core/Reflection.h"

// The tabs of the in-game menu, in the order of its tab buttons, highlights and pages.
enum class OptionTabs {
    Player = 0,
    Bag = 1,
    Pet = 2,
    Craft = 3,
    Shop = 4,
    Map = 5,
    Settings = 6,
    Offers = 7,
    News = 8,
    Roulette = 9
};

template <>
struct eng::EnumNames<OptionTabs> {
    static constexpr std::pair<const char*, OptionTabs> entries[] = {
        {"Player", OptionTabs::Player},     {"Bag", OptionTabs::Bag},       {"Pet", OptionTabs::Pet},
        {"Craft", OptionTabs::Craft},       {"Shop", OptionTabs::Shop},     {"Map", OptionTabs::Map},
        {"Settings", OptionTabs::Settings}, {"Offers", OptionTabs::Offers}, {"News", OptionTabs::News},
        {"Roulette", OptionTabs::Roulette}};
};
