#pragma once

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Quests {

// A quest that follows one of the older table.
class NextQuest {
public:
    int id = 0;

    static constexpr const char* xmlType = "next_quest";

    static void xml(plat::XmlMap<NextQuest>& m) { m.attribute("id", &NextQuest::id); }
};

}  // namespace Veldrin::Interface::Game::Quests
