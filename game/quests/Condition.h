#pragma once

#include <memory>
#include <vector>

#include "game/quests/Action.h"

namespace Veldrin::Incendent {

// A group of actions of which `Choice` must pass (0: all of them).
class Condition {
public:
    int Choice = 0;
    bool Alloted = false;  // carried, not read
    std::vector<std::shared_ptr<Action>> Actions;

    // Takes the newer record's members; the action list is shared, not copied.
    void UpdateVersion(const Condition& newer) {
        Choice = newer.Choice;
        Alloted = newer.Alloted;
        Actions = newer.Actions;
    }

    static constexpr const char* xmlType = "Condition";
    static void xml(plat::XmlMap<Condition>& m) {
        m.attribute("choice", &Condition::Choice)
            .attribute("alloted", &Condition::Alloted)
            .flatList("action", &Condition::Actions);
    }
};

}  // namespace Veldrin::Incendent
