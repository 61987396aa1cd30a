/*
 * Defines the cloud settings together with the tables that give each value its text name and the
 * enum its XML type name.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// The region's cloud setting.
enum class CloudCover { Custom = 0, None = 1, Few = 2, Scattered = 3, Broken = 4, Overcast = 5 };

template <>
struct eng::EnumNames<CloudCover> {
    // The pairs are written by hand, so a new enumerator needs its own entry here.
    static constexpr std::pair<std::string_view, CloudCover> entries[] = {
        {"Custom", CloudCover::Custom}, {"None", CloudCover::None},
        {"Few", CloudCover::Few},       {"Scattered", CloudCover::Scattered},
        {"Broken", CloudCover::Broken}, {"Overcast", CloudCover::Overcast},
    };
};

template <>
struct plat::XmlTypeName<CloudCover> {
    static constexpr const char* value = "CloudCover";
};
