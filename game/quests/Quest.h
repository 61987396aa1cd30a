#pragma once

#include <optional>

#include "game/quests/QuestProperties.h"

namespace Veldrin::Incendent {

// The visible card of an incident, with whether its reward was claimed and whether the player has
// looked at it.
struct Quest {
    std::optional<QuestProperties> Properties;
    bool Claimed = false;
    bool Looked = false;

    static constexpr const char* xmlType = "quest";
    static void xml(plat::XmlMap<Quest>& m) {
        m.element("properties", &Quest::Properties)
            .attribute("claimed", &Quest::Claimed)
            .attribute("looked", &Quest::Looked);
    }
};

}  // namespace Veldrin::Incendent
