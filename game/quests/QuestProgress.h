#pragma once

#include <string>

namespace Veldrin::Interface::Game::Quests {

// How far the player is with one quest of the older table.
class QuestProgress {
public:
    int id = 0;
    int progress = 0;
    int full = 0;
    bool completed = false;

    // "id 3 progress 2 full 5 completed False".
    std::string ToString() const;
};

}  // namespace Veldrin::Interface::Game::Quests
