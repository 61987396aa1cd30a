/*
 * Turns one quest's progress record into a single line of text, writing the flag as True or False.
 */
#include "game/quests/QuestProgress.h"

namespace Veldrin::Interface::Game::Quests {

std::string QuestProgress::ToString() const {
    return "id " + std::to_string(id) + " progress " + std::to_string(progress) + " full " +
           std::to_string(full) + " completed " + (completed ? "True" : "False");
}

}  // namespace Veldrin::Interface::Game::Quests
