#include "game/quests/AtomicActionsLog.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveGeneration.h"
#include "game/quests/AtomicActionsLogParts.h"
#include "game/quests/AtomicTime.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/QuestFile.h"

namespace Veldrin::Incendent {

namespace {

constexpr std::size_t kSlots = 3;
using Counts = std::array<std::size_t, kSlots>;
using Records = std::vector<std::shared_ptr<AtomicAction>>;

std::string relOf(std::string_view folder) {
    return std::string(folder) + "/" + AtomicActionsLog::kFile;
}
std::string partRel(std::string_view folder, std::size_t part) {
    return part == 0 ? relOf(folder) : relOf(folder) + "Part" + std::to_string(part);
}
std::string partsRel(std::string_view folder) {
    return std::string(folder) + "/" + AtomicActionsLogParts::kFile;
}

std::string initialText() {
    AtomicActionsLog empty;
    empty.AtomicActionsSlot.emplace(kSlots);
    return plat::XmlSerializer::write(empty, AtomicActionsLog::xmlType);
}

std::size_t total(const Counts& counts) {
    return counts[0] + counts[1] + counts[2];
}

// What the folder's stored log holds, as this process last read or wrote it.
struct Stored {
    std::vector<Counts> parts;
    // The newest stored record of each slot: a live list whose stored prefix no longer ends with it
    // was changed otherwise than by appending, and is written whole. Held weakly, so that no new
    // record can take the address of one that is gone.
    std::array<std::weak_ptr<AtomicAction>, kSlots> last{};
    // The parts list as last written; empty when the store is as it was read.
    std::string partsText;
    // The files disagree with what was read from them: the next save writes the log whole.
    bool writeWhole = false;
};

std::map<std::string, Stored, std::less<>>& storedLogs() {
    static std::map<std::string, Stored, std::less<>> stored;
    return stored;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { storedLogs().clear(); }), true);

std::string keyOf(std::string_view folder) {
    return LoadSaveHelper::currentFile(relOf(folder)).string();
}

Counts sizesOf(const AtomicActionsLog& log) {
    Counts sizes{};
    for (std::size_t s = 0; s < kSlots && log.AtomicActionsSlot && s < log.AtomicActionsSlot->size(); ++s) {
        sizes[s] = (*log.AtomicActionsSlot)[s].size();
    }
    return sizes;
}

std::array<std::weak_ptr<AtomicAction>, kSlots> lastOf(const AtomicActionsLog& log) {
    std::array<std::weak_ptr<AtomicAction>, kSlots> last{};
    for (std::size_t s = 0; s < kSlots; ++s) {
        const Records& list = (*log.AtomicActionsSlot)[s];
        if (!list.empty()) {
            last[s] = list.back();
        }
    }
    return last;
}

std::optional<std::string> fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parts list on disk, or waiting in the open save generation, is the one this process wrote:
// a save that failed left the older one, and the next save must not build on what never committed.
bool partsAsWritten(const Stored& stored, std::string_view folder) {
    if (stored.partsText.empty()) {
        return true;
    }
    const std::string rel = partsRel(folder);
    if (fileText(LoadSaveHelper::currentFile(rel)) == stored.partsText) {
        return true;
    }
    return SaveGeneration::isOpen() && fileText(LoadSaveHelper::tempFile(rel)) == stored.partsText;
}

// The stored records are still the start of every live list.
bool prefixHolds(const Stored& stored, const AtomicActionsLog& log) {
    Counts written{};
    for (const Counts& part : stored.parts) {
        for (std::size_t s = 0; s < kSlots; ++s) {
            written[s] += part[s];
        }
    }
    for (std::size_t s = 0; s < kSlots; ++s) {
        const Records& list = (*log.AtomicActionsSlot)[s];
        const std::shared_ptr<AtomicAction> last = stored.last[s].lock();
        if (list.size() < written[s] || (written[s] > 0 && list[written[s] - 1] != last)) {
            return false;
        }
    }
    return true;
}

// The records of one part: each slot's slice of the live lists.
AtomicActionsLog sliceOf(const AtomicActionsLog& log, const std::vector<Counts>& parts, std::size_t part) {
    AtomicActionsLog slice;
    slice.AtomicActionsSlot.emplace(kSlots);
    for (std::size_t s = 0; s < kSlots; ++s) {
        std::size_t from = 0;
        for (std::size_t p = 0; p < part; ++p) {
            from += parts[p][s];
        }
        const Records& list = (*log.AtomicActionsSlot)[s];
        (*slice.AtomicActionsSlot)[s].assign(
            list.begin() + static_cast<std::ptrdiff_t>(from),
            list.begin() + static_cast<std::ptrdiff_t>(from + parts[part][s]));
    }
    return slice;
}

std::string partsText(const std::vector<Counts>& parts) {
    AtomicActionsLogParts list;
    for (const Counts& part : parts) {
        list.Parts.push_back(AtomicActionsLogPart::of(part));
    }
    return plat::XmlSerializer::write(list, AtomicActionsLogParts::xmlType);
}

void writeParts(std::string_view folder, const std::string& text) {
    LoadSaveHelper::SaveTextWithBackup(
        partsRel(folder), text,
        LoadSaveHelper::writtenCheckFor<AtomicActionsLogParts>(AtomicActionsLogParts::xmlType),
        LoadSaveHelper::serializerFor<AtomicActionsLogParts>(AtomicActionsLogParts::xmlType), Encipher::No);
}

// Appends the parts after the first that the folder's parts list names; what was read is remembered
// as the folder's stored log.
void readLaterParts(AtomicActionsLog& log, std::string_view folder) {
    Stored stored;
    stored.parts.push_back(sizesOf(log));
    const std::string rel = partsRel(folder);
    std::error_code ec;
    const bool listed = std::filesystem::exists(LoadSaveHelper::currentFile(rel), ec) ||
                        std::filesystem::exists(LoadSaveHelper::oldFile(rel), ec);
    std::shared_ptr<AtomicActionsLogParts> parts =
        listed ? LoadSaveHelper::LoadExisting<AtomicActionsLogParts>(rel, Encipher::No) : nullptr;
    if (listed && !parts) {
        eng::Log::warning("action log: " + LoadSaveHelper::currentFile(rel).string() +
                          " did not read; only the records of " +
                          LoadSaveHelper::currentFile(relOf(folder)).string() + " are kept");
        stored.writeWhole = true;
    }
    if (parts && !parts->Parts.empty() && parts->Parts[0].counts() != stored.parts[0]) {
        stored.writeWhole = true;
    }
    for (std::size_t p = 1; parts && p < parts->Parts.size(); ++p) {
        const std::string partFile = LoadSaveHelper::currentFile(partRel(folder, p)).string();
        std::shared_ptr<AtomicActionsLog> part =
            LoadSaveHelper::LoadExisting<AtomicActionsLog>(partRel(folder, p), Encipher::No);
        if (!part || !part->AtomicActionsSlot) {
            eng::Log::warning("action log: " + partFile + " did not read; its records are missing");
            stored.writeWhole = true;
            continue;
        }
        part->AtomicActionsSlot->resize(kSlots);
        Counts read{};
        for (std::size_t s = 0; s < kSlots; ++s) {
            Records& from = (*part->AtomicActionsSlot)[s];
            std::erase(from, nullptr);
            read[s] = from.size();
            Records& into = (*log.AtomicActionsSlot)[s];
            into.insert(into.end(), from.begin(), from.end());
        }
        if (read != parts->Parts[p].counts()) {
            eng::Log::warning("action log: " + partFile + " holds other records than its list names");
            stored.writeWhole = true;
        }
        stored.parts.push_back(read);
    }
    stored.last = lastOf(log);
    storedLogs()[keyOf(folder)] = std::move(stored);
}

void writeWhole(AtomicActionsLog& log, std::string_view folder) {
    Stored stored;
    stored.parts = {sizesOf(log)};
    stored.last = lastOf(log);
    stored.partsText = partsText(stored.parts);
    LoadSaveHelper::SaveWithBackup(relOf(folder), log, AtomicActionsLog::xmlType, Encipher::No);
    writeParts(folder, stored.partsText);
    storedLogs()[keyOf(folder)] = std::move(stored);
}

}  // namespace

std::array<std::size_t, 3> AtomicActionsLogPart::counts() const {
    const auto count = [](int n) { return static_cast<std::size_t>(std::max(0, n)); };
    return {count(Slot0), count(Slot1), count(Slot2)};
}

AtomicActionsLogPart AtomicActionsLogPart::of(const std::array<std::size_t, 3>& counts) {
    AtomicActionsLogPart part;
    part.Slot0 = static_cast<int>(counts[0]);
    part.Slot1 = static_cast<int>(counts[1]);
    part.Slot2 = static_cast<int>(counts[2]);
    return part;
}

std::shared_ptr<AtomicActionsLog> AtomicActionsLog::LoadFromPersistentData(std::string_view folder) {
    RegisterXmlKinds();
    const std::string rel = relOf(folder);
    std::shared_ptr<AtomicActionsLog> log =
        QuestFile::Load<AtomicActionsLog>(rel, initialText(), "action log");
    if (!log) {
        return nullptr;
    }
    auto& slots = log->AtomicActionsSlot;
    if (!slots || slots->size() < kSlots) {
        eng::Log::warning("action log: " + LoadSaveHelper::currentFile(rel).string() + " holds " +
                          std::to_string(slots ? slots->size() : 0) +
                          " slot lists; the missing ones start empty");
        if (!slots) {
            slots.emplace();
        }
        slots->resize(kSlots);
    }
    for (auto& list : *slots) {
        std::erase(list, nullptr);
    }
    readLaterParts(*log, folder);
    log->IndexRecords();
    return log;
}

const AtomicActionIndex& AtomicActionsLog::IndexOf(std::size_t slot) {
    AtomicActionIndex& index = indexes_.slots.at(slot);
    static const AtomicList none;
    index.update(AtomicActionsSlot && slot < AtomicActionsSlot->size() ? (*AtomicActionsSlot)[slot] : none);
    return index;
}

void AtomicActionsLog::IndexRecords() {
    for (std::size_t s = 0; s < indexes_.slots.size(); ++s) {
        IndexOf(s);
    }
}

void AtomicActionsLog::NewTestCollections(std::string_view folder) {
    const std::string parts = partsRel(folder);
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(parts));
    LoadSaveHelper::DeleteFile(LoadSaveHelper::oldFile(parts));
    storedLogs().erase(keyOf(folder));
    QuestFile::WriteInitial(relOf(folder), initialText());
}

void AtomicActionsLog::SaveCurrentIncendents(AtomicActionsLog& log) {
    RegisterXmlKinds();
    if (!log.AtomicActionsSlot) {
        log.AtomicActionsSlot.emplace();
    }
    log.AtomicActionsSlot->resize(std::max(kSlots, log.AtomicActionsSlot->size()));
    std::size_t dropped = 0;
    for (auto& list : *log.AtomicActionsSlot) {
        dropped += std::erase_if(list, [](const std::shared_ptr<AtomicAction>& record) {
            return dynamic_cast<const AtomicTime*>(record.get()) != nullptr;
        });
    }
    if (dropped > 0) {
        log.IndexRecords();  // here rather than in the next quest pass
    }
    constexpr std::string_view folder = "data";
    // The new part and the parts list commit together, with whatever else the open save holds.
    SaveGeneration generation;
    auto found = storedLogs().find(keyOf(folder));
    if (found == storedLogs().end() || found->second.writeWhole || log.AtomicActionsSlot->size() != kSlots ||
        !prefixHolds(found->second, log) || !partsAsWritten(found->second, folder)) {
        writeWhole(log, folder);
        return;
    }
    Stored& stored = found->second;
    Counts added = sizesOf(log);
    for (const Counts& part : stored.parts) {
        for (std::size_t s = 0; s < kSlots; ++s) {
            added[s] -= part[s];
        }
    }
    if (total(added) == 0) {
        return;  // nothing logged since the last save
    }
    stored.parts.push_back(added);
    // A part at least as big as the one before joins it, so the parts halve in size from the first
    // and a record is rewritten only a few times over a long game.
    while (stored.parts.size() >= 2 &&
           total(stored.parts.back()) >= total(stored.parts[stored.parts.size() - 2])) {
        const Counts last = stored.parts.back();
        stored.parts.pop_back();
        for (std::size_t s = 0; s < kSlots; ++s) {
            stored.parts.back()[s] += last[s];
        }
    }
    const std::size_t written = stored.parts.size() - 1;
    LoadSaveHelper::SaveWithBackup(partRel(folder, written), sliceOf(log, stored.parts, written), xmlType,
                                   Encipher::No);
    stored.last = lastOf(log);
    stored.partsText = partsText(stored.parts);
    writeParts(folder, stored.partsText);
}

void AtomicActionsLog::DeleteCurrentLog() {
    const std::string parts = partsRel("data");
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(parts));
    storedLogs().erase(keyOf("data"));
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(relOf("data")));
}

}  // namespace Veldrin::Incendent
