#pragma once

#include <string>
#include <vector>

#include "game/economy/EssenceSourceEnum.h"
#include "game/economy/EssencesAwards.h"
#include "game/economy/EssencesSource.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

// One bonus: for every so much of the trigger `Name` (an item, a currency's name or a species) in a
// reward, that reward also gives the awards of its source, while the window is open.
struct Essences {
    std::string Name;
    plat::DateTime DateStart{2000, 1, 1};
    plat::DateTime DateEnd{2030, 1, 1};
    std::vector<EssencesSource> Source;

    // The network time lies strictly inside the window: no bonus runs before network time is known.
    bool IsUpToDate() const;
    bool IsUpToDate(const plat::DateTime& now) const { return DateStart < now && now < DateEnd; }
    // The first nameless source's awards, else the first of that source's, else null.
    const std::vector<EssencesAwards>* GetAwards(EssenceSourceEnum source) const;

    static constexpr const char* xmlType = "essences";
    static void xml(plat::XmlMap<Essences>& m);
};
