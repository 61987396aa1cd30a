// The quest files of the persistent data folder: the quest state, the play-time timers and the action
// log, each read through the registry as a start of the game reads it.
//
// Input: a selector byte (0 the state, 1 the timers, 2 the log), then the files of the data folder as
// parts (tests/fuzz/support/SaveFolder.h), "current", "old" and "temp" being the chosen file's copies.
//
// What must hold: no crash; when none of the copies given reads, the loaded state is empty; the bytes
// of the current copy are still in some file of the folder (an unreadable copy is set aside, never
// deleted); what loads is saved by the game as its current copy and read again by the next start as
// the same record.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DataFolder.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveGeneration.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/quests/CurrentIncendentsCollection.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/TimerCollection.h"
#include "tests/fuzz/support/FuzzEngine.h"
#include "tests/fuzz/support/SaveFolder.h"
#include "tests/fuzz/support/SaveRecords.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;
using Veldrin::SaveGeneration;
using Veldrin::Incendent::AtomicActionsLog;
using Veldrin::Incendent::CurrentIncendentsCollection;

// A file by its registry property: reading drops what the registry holds first, so that the file is
// read again; setting stores and writes it.
template <class T, std::shared_ptr<T> (ParseObjects::*Get)(), void (ParseObjects::*Set)(std::shared_ptr<T>)>
struct ThroughRegistry {
    using Record = T;
    static std::shared_ptr<T> load() {
        (ParseObjects::instance().*Set)(nullptr);
        return (ParseObjects::instance().*Get)();
    }
    static void save(std::shared_ptr<T> record) { (ParseObjects::instance().*Set)(std::move(record)); }
};

bool allEmpty(const auto& lists) {
    return std::ranges::all_of(lists, [](const auto& list) { return std::ranges::empty(list); });
}

struct StateFile : ThroughRegistry<CurrentIncendentsCollection, &ParseObjects::CurrentUserIncendents,
                                   &ParseObjects::CurrentUserIncendents> {
    static constexpr bool kWholeFile = true;
    static std::string rel() { return std::string("data/") + Record::kFile; }
    static bool empty(const Record& state) {
        return std::ranges::all_of(std::array{&state.Started, &state.Completed, &state.Failed},
                                   [](const auto* lists) { return !*lists || allEmpty(**lists); });
    }
};

struct TimersFile : ThroughRegistry<Veldrin::Timer::TimerCollection, &ParseObjects::TimerCollection,
                                    &ParseObjects::TimerCollection> {
    static constexpr bool kWholeFile = true;
    static std::string rel() { return Record::kPath; }
    static bool empty(const Record& timers) {
        return (!timers.Timers || allEmpty(*timers.Timers)) && timers.GamestartTimers.empty();
    }
};

// The log's save writes only what was added since the last one, in parts of its own: its first file is
// not the whole log after a save, and what loads again is checked instead.
struct LogFile : ThroughRegistry<AtomicActionsLog, &ParseObjects::ActionsLog, &ParseObjects::ActionsLog> {
    static constexpr bool kWholeFile = false;
    static std::string rel() { return std::string("data/") + Record::kFile; }
    static bool empty(const Record& log) {
        return !log.AtomicActionsSlot || allEmpty(*log.AtomicActionsSlot);
    }
};

template <class T>
bool someCopyReads(const std::string& rel) {
    const auto serializer = LoadSaveHelper::serializerFor<T>(T::xmlType);
    for (const fs::path& copy :
         {LoadSaveHelper::currentFile(rel), LoadSaveHelper::oldFile(rel), LoadSaveHelper::tempFile(rel)}) {
        if (LoadSaveHelper::CheckData(copy, serializer, Encipher::No)) {
            return true;
        }
    }
    return false;
}

template <class T>
std::string textOf(const T& record) {
    try {
        return plat::XmlSerializer::write(record, T::xmlType);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a loaded %s cannot be written: %s\n", T::xmlType, e.what());
        std::abort();
    }
}

template <class File>
void check(const std::vector<fuzz::Part>& parts) {
    using T = typename File::Record;
    const std::string rel = File::rel();
    std::error_code ec;
    fs::remove_all(eng::DataFolder::persistentDataPath(), ec);
    // As a new process finds the folder: nothing remembered of an earlier input's manifest.
    SaveGeneration::reset();
    const std::optional<std::string> currentBytes = fuzz::writeParts(parts, rel);
    const bool readable = someCopyReads<T>(rel);

    std::shared_ptr<T> loaded = File::load();
    if (!loaded) {
        fuzz::fail("the registry gave no record");
    }
    if (!readable && !File::empty(*loaded)) {
        std::fprintf(stderr, "no copy of %s reads, yet it loaded as\n%s\n", rel.c_str(),
                     textOf(*loaded).c_str());
        std::abort();
    }
    File::save(loaded);
    const std::string saved = textOf(*loaded);
    if (File::kWholeFile && fuzz::readFile(LoadSaveHelper::currentFile(rel)) != saved) {
        std::fprintf(stderr, "the save of %s did not become its current copy\n", rel.c_str());
        std::abort();
    }
    SaveGeneration::reset();
    const std::string again = textOf(*File::load());
    if (saved != again) {
        std::fprintf(stderr, "%s changed over a save and the next start\n", rel.c_str());
        fuzz::printFirstDifference(saved, again);
        std::abort();
    }
    if (currentBytes && !fuzz::someFileHolds(LoadSaveHelper::currentFile(rel).parent_path(), *currentBytes)) {
        std::fprintf(stderr, "the load or the save lost the current copy of %s\n", rel.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    // The copies are judged before the first load, which would register the kinds itself.
    Veldrin::Incendent::RegisterXmlKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    const std::vector<fuzz::Part> parts = fuzz::splitParts(fuzz::text(data, size));
    switch (selector % 3) {
        case 0:
            check<StateFile>(parts);
            break;
        case 1:
            check<TimersFile>(parts);
            break;
        default:
            check<LogFile>(parts);
            break;
    }
    return 0;
}
