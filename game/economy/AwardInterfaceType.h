/*
 * Fixes a number for each layout of the offer window and pairs it with its text name in the
 * EnumNames table.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Veldrin::Interface::Game::Offer {

// How the offer window lays out an offer's goods, or which picture it shows.
enum class AwardInterfaceType {
    Base = 0,
    Retro_Rays = 1,
    ViewAdsSmall = 2,
    ViewAdsBig = 3,
    // The numbers skip 4. They are written out, so adding or reordering enumerators does not shift
    // the others.
    FirstPurchase_01 = 5,
    FirstPurchase_02 = 6,
    FirstPurchase_03 = 7,
    Base_Dino = 8,
};

}  // namespace Veldrin::Interface::Game::Offer

template <>
struct eng::EnumNames<Veldrin::Interface::Game::Offer::AwardInterfaceType> {
    using T = Veldrin::Interface::Game::Offer::AwardInterfaceType;
    // This list is separate from the enum, so a new enumerator needs its own line here to have a
    // name.
    static constexpr std::pair<std::string_view, T> entries[] = {
        {"Base", T::Base},
        {"Retro_Rays", T::Retro_Rays},
        {"ViewAdsSmall", T::ViewAdsSmall},
        {"ViewAdsBig", T::ViewAdsBig},
        {"FirstPurchase_01", T::FirstPurchase_01},
        {"FirstPurchase_02", T::FirstPurchase_02},
        {"FirstPurchase_03", T::FirstPurchase_03},
        {"Base_Dino", T::Base_Dino},
    };
};
