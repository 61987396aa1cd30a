#pragma once

#include <optional>

#include "game/core/Currency.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// How often an incident runs: `Repeats` runs left (absent: unlimited), and the paid repeat's price
// (`Cost`, absent: none offered), its growth `Ratio`, the paid repeats left `Count` (absent:
// unlimited) and its currency.
struct IncendentRepeatProperties {
    std::optional<int> Repeats;
    std::optional<float> Cost;
    float Ratio = 0;
    std::optional<int> Count;
    ::Currency Currency = ::Currency::GOLD;

    static constexpr const char* xmlType = "repeats";
    static void xml(plat::XmlMap<IncendentRepeatProperties>& m) {
        m.attribute("repeat", &IncendentRepeatProperties::Repeats)
            .attribute("cost", &IncendentRepeatProperties::Cost)
            .attribute("ratio", &IncendentRepeatProperties::Ratio)
            .attribute("count", &IncendentRepeatProperties::Count)
            .attribute("currency", &IncendentRepeatProperties::Currency);
    }
};

}  // namespace Veldrin::Incendent
