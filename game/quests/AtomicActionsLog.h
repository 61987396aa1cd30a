#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/quests/AtomicAction.h"
#include "game/quests/AtomicActionIndex.h"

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
    // naming the file. The records of the later parts its parts list names follow (a part that does
    // not read is left out with a line, and the next save writes the log whole).
    static std::shared_ptr<AtomicActionsLog> LoadFromPersistentData(std::string_view folder);
    // Replaces {folder}/atomicActionsLog.xml with three empty lists, without later parts.
    static void NewTestCollections(std::string_view folder);
    // Drops every time record from the live lists (they count for nothing), then writes, in one save
    // generation, what was logged since the last save as a new part, and the parts list; a log
    // changed otherwise than by new records (a slot emptied) is written whole.
    static void SaveCurrentIncendents(AtomicActionsLog& log);
    // Removes data/atomicActionsLog.xml and its parts list; nothing in the game calls it.
    static void DeleteCurrentLog();

    // The index of a slot's list (0 to 2), brought up to date with it. Built for every slot when the
    // log loads, so that the first quest pass after a load or continue reads only the new records
    // instead of indexing a log that grows for good; never stored.
    const AtomicActionIndex& IndexOf(std::size_t slot);
    // Brings every slot's index up to date: the load's share of indexing.
    void IndexRecords();

private:
    // A copied log is another list to the engine, and indexes itself afresh.
    struct Indexes {
        std::array<AtomicActionIndex, 3> slots;
        Indexes() = default;
        Indexes(const Indexes&) : slots{} {}
        Indexes& operator=(const Indexes&) {
            slots = {};
            return *this;
        }
    };
    Indexes indexes_;
};

}  // namespace Veldrin::Incendent
