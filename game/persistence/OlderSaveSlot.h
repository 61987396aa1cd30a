#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/persistence/SaveLoad.h"

// What a slot cell of the menu shows for one slot of the older per-slot save, read afresh each time
// a cell is enabled.
class OlderSaveSlot {
public:
    int id = 0;
    std::shared_ptr<SaveLoad> data;  // null: the slot is empty (missing or unreadable file)

    // Reads Save{id}.bin.
    static OlderSaveSlot Read(int id);

    bool HasSave() const { return data != nullptr; }
    // The played time as [days.]hh:mm:ss; empty for an empty slot.
    std::string PlayTimeText() const;
    // Whether a new game in this slot starts without asking: only when the slot holds no older save
    // and the running world type has no game of its own either (its records do not depend on the slot,
    // so any new game replaces that game).
    bool IsNewGame() const;

    // Whole seconds as [-][days.]hh:mm:ss, two digits for hours, minutes and seconds.
    static std::string FormatPlayTime(std::int64_t seconds);
};
