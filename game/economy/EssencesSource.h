#pragma once

#include <vector>

#include "game/economy/EssenceSourceEnum.h"
#include "game/economy/EssencesAwards.h"
#include "platform/xml/XmlSerializer.h"

// The awards a bonus adds to rewards of one source; a nameless source adds them to every reward.
struct EssencesSource {
    EssenceSourceEnum Name = EssenceSourceEnum::none;
    std::vector<EssencesAwards> Awards;

    static constexpr const char* xmlType = "source";
    static void xml(plat::XmlMap<EssencesSource>& m) {
        m.attribute("name", &EssencesSource::Name);
        m.flatList("awards", &EssencesSource::Awards);
    }
};
