#pragma once

#include <string>

#include "game/quests/QuestsType.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Quests {

// What an older-format quest asks for: `count` of the item or species `template_name`.
class Objective {
public:
    QuestsType thing = QuestsType::ITEM;
    std::string template_name;
    int count = 0;

    static constexpr const char* xmlType = "objective";

    static void xml(plat::XmlMap<Objective>& m) {
        m.attribute("thing", &Objective::thing);
        m.attribute("template_name", &Objective::template_name);
        m.attribute("count", &Objective::count);
    }
};

}  // namespace Veldrin::Interface::Game::Quests
