/*
 * Maps an older-table quest to XML: id, text and reward as attributes, the quest links as wrapped
 * lists, and the objective as a child element.
 */
#include "game/quests/QuestsTemplate.h"

namespace Veldrin::Interface::Game::Quests {

void QuestsTemplate::xml(plat::XmlMap<QuestsTemplate>& m) {
    m.attribute("id", &QuestsTemplate::id);
    m.attribute("text", &QuestsTemplate::text);
    m.attribute("reward", &QuestsTemplate::reward);
    m.wrappedList("prev_quests", &QuestsTemplate::prevQuests);
    m.wrappedList("next_quests", &QuestsTemplate::nextQuests);
    m.element("objective", &QuestsTemplate::objective);
}

}  // namespace Veldrin::Interface::Game::Quests
