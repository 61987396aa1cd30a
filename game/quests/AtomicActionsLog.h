#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

// The logged actions of the three save slots, oldest first.
class AtomicActionsLog {
public:
    // "actions" holding one "ArrayOfAtomicAction" per slot; absent when the file had none.
    std::optional<std::vector<std::vector<std::shared_ptr<AtomicAction>>>> AtomicActionsSlot;

    static constexpr const char* xmlType = "atomic_actions_log";
    static constexpr const char* kFile = "atomicActionsLog";
    static void xml(plat::XmlMap<AtomicActionsLog>& m) {
        m.element("actions", &AtomicActionsLog::AtomicActionsSlot);
    }

    // {folder}/atomicActionsLog.xml under the persistent data folder ("data" in the game), else its
    // Old copy; a missing file is first written as three empty lists. A copy that does not read is set
    // aside and the log starts empty; a log without its three lists gets empty ones; each with a line
    // naming the file.
    static std::shared_ptr<AtomicActionsLog> LoadFromPersistentData(std::string_view folder);
    // Replaces {folder}/atomicActionsLog.xml with three empty lists.
    static void NewTestCollections(std::string_view folder);
    // Drops every time record from the live lists (they count for nothing), then writes the log.
    static void SaveCurrentIncendents(AtomicActionsLog& log);
    // Removes data/atomicActionsLog.xml; nothing in the game calls it.
    static void DeleteCurrentLog();
};

}  // namespace Veldrin::Incendent
