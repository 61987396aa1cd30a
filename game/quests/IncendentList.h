#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/quests/Incendent.h"
#include "platform/text/DateTime.h"

namespace Veldrin::Incendent {

// A named group of incidents; the order decides the order of starts and of the weighted pick.
struct IncendentList {
    std::vector<std::shared_ptr<Incendent>> Incindents;
    float DownTimeMax = 0;     // carried, not read
    float DownTimeMin = 0;     // carried, not read
    plat::DateTime NextStart;  // carried, not read
    std::string Name;

    static constexpr const char* xmlType = "incindent_lists";
    static void xml(plat::XmlMap<IncendentList>& m) {
        m.flatList("incendent", &IncendentList::Incindents)
            .attribute("down_time_max", &IncendentList::DownTimeMax)
            .attribute("down_time_min", &IncendentList::DownTimeMin)
            .attribute("next_start", &IncendentList::NextStart)
            .attribute("name", &IncendentList::Name);
    }
};

}  // namespace Veldrin::Incendent
