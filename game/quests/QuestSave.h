#pragma once

#include <functional>

namespace Veldrin::Incendent {

// Writes the quest state, the play-time timers, the action log, the wallet and, once a region has
// its game, every record of the game's full save (bag, chest, loot bags, placed pieces) as one save
// commit: after a kill, either all of them are the new ones or all the old, so that nothing a quest
// change moved between the bag and the world is found in both or in neither.
// A claim opens its own Veldrin::SaveGeneration before it pays, so that the wallet's and the bag's
// writes join this commit too, and the reward and the claimed flag are never saved apart.
class QuestSave {
public:
    QuestSave() = delete;
    static void Commit();
    // Commit from a quit hook: the first hook of a quit commits everything (the game's full save
    // too, once a region has its game), the others find it done, so the quit is one commit.
    static void CommitAtQuit();
    // Commit from a focus-loss hook, with `commit` (the quest engine's own, or Commit): the first hook
    // of a focus loss commits, the others find it done, so a focus loss is one commit as a quit is.
    static void CommitAtFocusLoss(const std::function<void()>& commit = Commit);
    // A new game in `slot`: its quest lists and its logged actions are emptied, the quest definitions
    // are read afresh on their next use, and that commits (inside the new game's own save).
    static void StartOver(int slot);
};

}  // namespace Veldrin::Incendent
