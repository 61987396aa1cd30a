/*
 * Loads and saves the play-time timers as unencrypted XML through the shared save helper. Loading
 * can fall back to an empty collection, and a warning is logged only when a copy was there but the
 * initial file had to be written.
 */
#include "game/quests/TimerCollection.h"

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Timer {

namespace {

// The initial file: an empty "timers_collection" element.
void writeInitial(const std::filesystem::path& path) {
    LoadSaveHelper::SaveData(path, plat::XmlSerializer::write(TimerCollection{}, TimerCollection::xmlType),
                             Encipher::No);
}

// With an error code passed in, a failed lookup counts as no copy instead of throwing.
bool anyCopyExists() {
    std::error_code ec;
    return std::filesystem::exists(LoadSaveHelper::currentFile(TimerCollection::kPath), ec) ||
           std::filesystem::exists(LoadSaveHelper::oldFile(TimerCollection::kPath), ec);
}

}  // namespace

std::shared_ptr<TimerCollection> TimerCollection::LoadFromPersistentData() {
    // Asked before loading, since the load may itself create the file through writeInitial().
    const bool existed = anyCopyExists();
    bool initial = false;
    auto timers = LoadSaveHelper::LoadOrDefault<TimerCollection>(
        kPath, Encipher::No, [&initial](const std::filesystem::path& path) {
            initial = true;
            writeInitial(path);
        });
    // On a first run existed is false, so the empty start goes unmentioned.
    if (existed && initial) {
        // The unreadable copies were set aside with their own lines; say what that means here.
        eng::Log::warning("timers: " + LoadSaveHelper::currentFile(kPath).string() +
                          " did not read; the play-time timers start empty");
    }
    return timers;
}

void TimerCollection::SaveTimers(const TimerCollection& timers) {
    LoadSaveHelper::SaveWithBackup(kPath, timers, xmlType, Encipher::No);
}

void TimerCollection::DeleteCurrentOffers() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(kPath));
}

}  // namespace Veldrin::Timer
