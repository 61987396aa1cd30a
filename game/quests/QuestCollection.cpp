/*
 * Reads the older quest table from XML into a vector and answers lookups over it. LoadFromText
 * gives DesignDocument the known names and a callback that moves each quest it reads into the
 * table. The lookups scan from the front, and GetNextQuest and GetReward build on the search by
 * id. The pointers returned lead into the vector, so they hold only while it is neither changed
 * nor destroyed.
 */
#include "game/quests/QuestCollection.h"

#include <algorithm>
#include <utility>

#include "game/core/DesignDocument.h"

namespace Veldrin::Interface::Game::Quests {

namespace {

// The names the older quest table's reader knows.
const DesignNames kNames{{
    {"quests", {}, {"quest"}},
    {"quest", {"id", "text", "reward"}, {"prev_quests", "next_quests", "objective"}},
    {"prev_quests", {}, {"prev_quest"}},
    {"next_quests", {}, {"next_quest"}},
    {"prev_quest", {"id"}, {}},
    {"next_quest", {"id"}, {}},
    {"objective", {"thing", "template_name", "count"}, {}},
}};

}  // namespace

std::shared_ptr<QuestCollection> QuestCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<QuestCollection>(path);
}

std::shared_ptr<QuestCollection> QuestCollection::LoadFromText(std::string_view text,
                                                               const std::string& source,
                                                               std::vector<std::string>& errors) {
    return DesignDocument::Read<QuestCollection>(
        text, source, kNames, errors, [&](QuestCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<Quests::QuestsTemplate>(
                root, Quests::QuestsTemplate::xmlType, errors,
                [&](Quests::QuestsTemplate&& quest, const pugi::xml_node&) {
                    // The order of these calls is the table order, which decides the winner when
                    // two quests share an id: the one read first.
                    collection.QuestsTemplate.push_back(std::move(quest));
                });
        });
}

std::vector<const Quests::QuestsTemplate*> QuestCollection::GetTemplate(QuestsType thing) const {
    std::vector<const Quests::QuestsTemplate*> found;
    for (const Quests::QuestsTemplate& quest : QuestsTemplate) {
        if (quest.objective.thing == thing) {
            // quest is a reference, so this is the address of the table's own element and not of a
            // copy.
            found.push_back(&quest);
        }
    }
    return found;
}

const Quests::QuestsTemplate* QuestCollection::GetTemplate(int id) const {
    auto it = std::find_if(QuestsTemplate.begin(), QuestsTemplate.end(),
                           [id](const Quests::QuestsTemplate& quest) { return quest.id == id; });
    return it == QuestsTemplate.end() ? nullptr : &*it;
}

const std::vector<NextQuest>* QuestCollection::GetNextQuest(int id) const {
    const Quests::QuestsTemplate* quest = GetTemplate(id);
    return quest ? &quest->nextQuests : nullptr;
}

int QuestCollection::GetReward(int id) const {
    const Quests::QuestsTemplate* quest = GetTemplate(id);
    // A quest whose reward is 0 gives the same answer as a missing one; GetTemplate tells them
    // apart.
    return quest ? quest->reward : 0;
}

}  // namespace Veldrin::Interface::Game::Quests
