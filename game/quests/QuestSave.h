#pragma once

namespace Veldrin::Incendent {

// Writes the quest state, the play-time timers, the action log and the wallet and bag records a
// claim changes as one save commit: after a kill, either all of them are the new ones or all the old.
// A claim opens its own Veldrin::SaveGeneration before it pays, so that the wallet's and the bag's
// writes join this commit too, and the reward and the claimed flag are never saved apart.
class QuestSave {
public:
    QuestSave() = delete;
    static void Commit();
    // A new game in `slot`: its quest lists and its logged actions are emptied, the quest definitions
    // are read afresh on their next use, and that commits (inside the new game's own save).
    static void StartOver(int slot);
};

}  // namespace Veldrin::Incendent
