#pragma once

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Quests {

// A quest that comes before one of the older table.
class PrevQuest {
public:
    int id = 0;

    static constexpr const char* xmlType = "prev_quest";

    static void xml(plat::XmlMap<PrevQuest>& m) { m.attribute("id", &PrevQuest::id); }
};

}  // namespace Veldrin::Interface::Game::Quests
