#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/quests/NextQuest.h"
#include "game/quests/QuestsTemplate.h"
#include "game/quests/QuestsType.h"

namespace Veldrin::Interface::Game::Quests {

// The older quest table (root "quests"): numbered quests in table order. Nothing in the game loads it;
// content that uses it reads it here.
class QuestCollection {
public:
    static constexpr const char* kRoot = "quests";

    std::vector<Quests::QuestsTemplate> QuestsTemplate;

    // Null, with data errors logged, when the document is missing, malformed or has another root; a
    // quest that does not read is reported and left out.
    static std::shared_ptr<QuestCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<QuestCollection> LoadFromText(std::string_view text, const std::string& source,
                                                         std::vector<std::string>& errors);

    // Every quest whose objective counts `thing`, in table order.
    std::vector<const Quests::QuestsTemplate*> GetTemplate(QuestsType thing) const;
    // The first quest with the id, or null.
    const Quests::QuestsTemplate* GetTemplate(int id) const;
    // The quests that follow the one with the id; null when there is no such quest.
    const std::vector<NextQuest>* GetNextQuest(int id) const;
    // The quest's reward; 0 when there is no such quest.
    int GetReward(int id) const;
};

}  // namespace Veldrin::Interface::Game::Quests
