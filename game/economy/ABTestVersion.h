#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

// The install's shop test group; it picks the catalogue variant ("data/shop" + its name).
enum class ABTestVersion { A = 0, B = 1, IOS = 2 };

template <>
struct eng::EnumNames<ABTestVersion> {
    static constexpr std::pair<std::string_view, ABTestVersion> entries[] = {
        {"A", ABTestVersion::A},
        {"B", ABTestVersion::B},
        {"IOS", ABTestVersion::IOS},
    };
};

template <>
struct plat::XmlTypeName<ABTestVersion> {
    static constexpr const char* value = "ABTestVersion";
};
