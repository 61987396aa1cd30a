/*
 * Lists the weather kinds and gives their names for reflection and for XML.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// The region's current weather.
enum class WeatherKind { Custom = 0, Clear = 1, Storm = 2, Dust = 3, Fog = 4 };

template <>
struct eng::EnumNames<WeatherKind> {
    // A kind added to the enum needs its pair here too; lookOf gives the clear look to kinds it
    // has no case for.
    static constexpr std::pair<std::string_view, WeatherKind> entries[] = {
        {"Custom", WeatherKind::Custom}, {"Clear", WeatherKind::Clear}, {"Storm", WeatherKind::Storm},
        {"Dust", WeatherKind::Dust},     {"Fog", WeatherKind::Fog},
    };
};

template <>
struct plat::XmlTypeName<WeatherKind> {
    static constexpr const char* value = "WeatherKind";
};
