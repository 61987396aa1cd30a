#pragma once

#include <string>
#include <vector>

#include "game/quests/NextQuest.h"
#include "game/quests/Objective.h"
#include "game/quests/PrevQuest.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Quests {

// One numbered quest of the older table, with one objective and its links to the quests around it.
class QuestsTemplate {
public:
    int id = 0;
    // A localisation key.
    std::string text;
    int reward = 0;
    std::vector<PrevQuest> prevQuests;
    std::vector<NextQuest> nextQuests;
    Objective objective;

    static constexpr const char* xmlType = "quest";

    static void xml(plat::XmlMap<QuestsTemplate>& m);
};

}  // namespace Veldrin::Interface::Game::Quests
