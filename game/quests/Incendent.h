#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/quests/Aftermath.h"
#include "game/quests/Condition.h"
#include "game/quests/IncendentProperties.h"
#include "game/quests/Quest.h"

namespace Veldrin::Incendent {

// One quest: its start and completion conditions, time limit, repeat rules, card and rewards. The
// same record is the quest's run-time state once it is in the player's lists; its identity is its
// name.
class Incendent {
public:
    std::string Name;
    std::optional<IncendentProperties> Properties;
    std::optional<float> Weight;
    std::optional<Veldrin::Incendent::Quest> Quest;
    std::vector<Condition> Starts;
    std::vector<Condition> Completes;
    std::optional<std::vector<Aftermath>> Aftermaths;

    static constexpr const char* xmlType = "Incendent";
    static void xml(plat::XmlMap<Incendent>& m) {
        m.attribute("name", &Incendent::Name)
            .element("properties", &Incendent::Properties)
            .attribute("weight", &Incendent::Weight)
            .element("quest", &Incendent::Quest)
            .flatList("start", &Incendent::Starts)
            .flatList("complete", &Incendent::Completes)
            .element("aftermath", &Incendent::Aftermaths);
    }
};

// Equal when both are there and their names are equal: how every state list is searched.
struct IncendentNameComparer {
    bool Equals(const Incendent* x, const Incendent* y) const { return x && y && x->Name == y->Name; }
    std::size_t GetHashCode(const Incendent* incident) const {
        return incident ? std::hash<std::string>{}(incident->Name) : 0;
    }
};

}  // namespace Veldrin::Incendent
