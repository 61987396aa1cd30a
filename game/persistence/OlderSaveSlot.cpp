/*
 * Loads one slot's save through SaveController and turns its played time into text; an empty slot
 * is a null data pointer, which PlayTimeText and IsNewGame both test.
 */
#include "game/persistence/OlderSaveSlot.h"

#include <cstdio>

#include "game/persistence/SaveController.h"

OlderSaveSlot OlderSaveSlot::Read(int id) {
    OlderSaveSlot slot;
    slot.id = id;
    SaveController::LoadFromDisk(id, slot.data);
    return slot;
}

std::string OlderSaveSlot::PlayTimeText() const { return data ? FormatPlayTime(data->GetStatisticTime()) : ""; }

bool OlderSaveSlot::IsNewGame() const { return !data && SaveController::CurrentSlot() == -1; }

std::string OlderSaveSlot::FormatPlayTime(std::int64_t seconds) {
    // The magnitude as unsigned, so that the most negative value of a damaged file does not overflow.
    const std::uint64_t total = seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    // Days are split off because the clock part wraps at 24 hours: -90061 gives a total of 90061,
    // one day and 01:01:01, so the text is "-1.01:01:01".
    const std::uint64_t days = total / 86400;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", static_cast<unsigned>(total / 3600 % 24),
                  static_cast<unsigned>(total / 60 % 60), static_cast<unsigned>(total % 60));
    std::string text = seconds < 0 ? "-" : "";
    if (days > 0) {
        text += std::to_string(days) + ".";
    }
    return text + clock;
}
