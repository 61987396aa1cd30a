#pragma once

#include <optional>
#include <string>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// What a quest card shows: its icon (below "icon/") and the text key of its description.
struct QuestProperties {
    std::optional<std::string> Icon;
    std::optional<std::string> Description;

    static constexpr const char* xmlType = "properties";
    static void xml(plat::XmlMap<QuestProperties>& m) {
        m.attribute("icon", &QuestProperties::Icon).attribute("description", &QuestProperties::Description);
    }
};

}  // namespace Veldrin::Incendent
