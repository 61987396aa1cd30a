// The older numbered quest table ("data/quests") read by its collection. What must hold: a document
// gives a table or says why not, and the lookups by id, by objective and along the chain answer for
// every quest kept (a chain that loops or names missing quests included).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/quests/QuestCollection.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::engine(), true);
    (void)ready;
    using Veldrin::Interface::Game::Quests::QuestCollection;
    const std::string source = "data/quests";
    std::vector<std::string> errors;
    const auto table = QuestCollection::LoadFromText(fuzz::text(data, size), source, errors);
    fuzz::checkReasons(table != nullptr, errors, source);
    if (!table) {
        return 0;
    }
    for (const auto& quest : table->QuestsTemplate) {
        const auto* found = table->GetTemplate(quest.id);
        if (!found || found->id != quest.id) {
            fuzz::fail("a quest kept is not found by its id");
        }
        if (table->GetReward(quest.id) != found->reward) {
            fuzz::fail("a quest's reward is not the first quest's of its id");
        }
        const auto kind = table->GetTemplate(quest.objective.thing);
        if (kind.empty()) {
            fuzz::fail("a quest kept is not found by its objective");
        }
        if (const auto* next = table->GetNextQuest(quest.id)) {
            for (const auto& link : *next) {
                (void)table->GetTemplate(link.id);
            }
        }
    }
    return 0;
}
