#include "game/persistence/SaveGeneration.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/FileHashCache.h"
#include "game/persistence/SaveJointManifest.h"
#include "game/persistence/SaveManifest.h"
#include "game/persistence/SaveRecovery.h"

namespace Veldrin {
namespace fs = std::filesystem;

namespace {

struct FolderState {
    bool recovered = false;
    std::optional<SaveManifest> manifest;  // as on disk
};

struct Store {
    int depth = 0;
    bool failed = false;
    std::vector<SaveGeneration::Record> pending;
    std::vector<std::function<void(bool)>> closers;
    std::map<std::string, FolderState, std::less<>> folders;
    FileHashCache hashes;
    std::optional<int> stopAfter;
    int stepsTaken = 0;
};

Store& store() {
    static Store s;
    return s;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SaveGeneration::reset(); }), true);

bool isPresent(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

FolderState& folderState(const fs::path& folder) {
    Store& s = store();
    FolderState& state = s.folders[folder.lexically_normal().string()];
    // A folder emptied behind our back (by hand, or by a test) is judged again.
    if (state.recovered && state.manifest && !isPresent(SaveManifest::fileIn(folder))) {
        state.recovered = false;
    }
    if (!state.recovered) {
        for (const fs::path& written : SaveRecovery::recoverJoint(folder.parent_path())) {
            auto other = s.folders.find(written.lexically_normal().string());
            if (other != s.folders.end()) {
                other->second.recovered = false;  // its manifest changed on disk
            }
        }
        state.manifest = SaveRecovery::recover(folder, s.hashes);
        state.recovered = true;
    }
    return state;
}

// False when a test has asked the commit to stop here, as a kill would.
bool mayTakeStep() {
    Store& s = store();
    if (s.stopAfter && s.stepsTaken >= *s.stopAfter) {
        return false;
    }
    ++s.stepsTaken;
    return true;
}

void removeTemps(const std::vector<SaveGeneration::Record>& records) {
    for (const SaveGeneration::Record& r : records) {
        std::error_code ec;
        fs::remove(r.temp, ec);
    }
}

bool moveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        eng::Log::error("save " + to.string() + " failed: cannot rename " + from.filename().string() + ": " +
                        ec.message() + "; the next start finishes it");
        return false;
    }
    return true;
}

struct Rotation {
    std::size_t record = 0;
    bool hadCurrent = false;
    bool currentGood = false;  // becomes the Old copy; else it is set aside
    std::string why;
};

// Whether each record's current copy is one to keep as the Old copy, judged before the commit so
// that the manifest can name it as the previous copy.
std::vector<Rotation> judgeCurrents(const std::vector<SaveGeneration::Record>& records,
                                    const std::optional<SaveManifest>& manifest, SaveManifest& next) {
    std::vector<Rotation> rotations;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SaveGeneration::Record& r = records[i];
        const std::string name = SaveManifest::recordOf(r.current).value_or(std::string());
        Rotation rotation{i, isPresent(r.current), false, {}};
        std::optional<std::string> hash = store().hashes.hashOf(r.current);
        if (rotation.hadCurrent && hash) {
            const SaveManifest::Entry* tracked = nullptr;
            if (manifest) {
                auto entry = manifest->records.find(name);
                tracked = entry == manifest->records.end() ? nullptr : &entry->second;
            }
            if (tracked) {
                rotation.currentGood = *hash == tracked->current;
                rotation.why = "not the copy its save names";
            } else {
                rotation.currentGood = LoadSaveHelper::CheckData(r.current, r.check, r.encrypt, rotation.why);
            }
        } else if (rotation.hadCurrent) {
            rotation.why = "cannot be read";
        }
        next.records[name] = {r.hash, rotation.currentGood ? *hash : std::string()};
        rotations.push_back(std::move(rotation));
    }
    return rotations;
}

// One folder's part of a commit: its next manifest and how each of its records rotates.
struct FolderCommit {
    fs::path folder;
    FolderState* state = nullptr;
    std::vector<SaveGeneration::Record> records;
    SaveManifest next;
    std::vector<Rotation> rotations;
};

FolderCommit prepareCommit(const fs::path& folder, std::vector<SaveGeneration::Record> records) {
    FolderCommit c{folder, &folderState(folder), std::move(records), {}, {}};
    c.next = c.state->manifest.value_or(SaveManifest{});
    ++c.next.generation;
    for (auto& [name, entry] : c.next.records) {
        entry.previous = entry.current;  // not part of this save: the same copy stands for it
    }
    c.rotations = judgeCurrents(c.records, c.state->manifest, c.next);
    return c;
}

void removeTemps(const std::vector<FolderCommit>& commits) {
    for (const FolderCommit& c : commits) {
        removeTemps(c.records);
    }
}

// After the manifest that names them: the records rotate into place. False when a test stopped it.
bool rotate(const FolderCommit& c) {
    for (const Rotation& rotation : c.rotations) {
        const SaveGeneration::Record& r = c.records[rotation.record];
        if (rotation.hadCurrent) {
            if (!mayTakeStep()) {
                return false;
            }
            bool moved = rotation.currentGood ? moveFile(r.current, r.old)
                                              : LoadSaveHelper::SetAside(r.current, rotation.why).has_value();
            if (!moved) {
                c.state->recovered = false;
                continue;
            }
        }
        if (!mayTakeStep()) {
            return false;
        }
        if (!moveFile(r.temp, r.current)) {
            c.state->recovered = false;
            continue;
        }
        store().hashes.remember(r.current, r.hash);
    }
    // No folder sync here: the manifest's own sync made the commit and the Temp copies' names durable,
    // and a rotation that a power cut takes back is rolled forward from them at the next start.
    return true;
}

// The manifest of one folder is the commit. False when a test stopped it.
bool commitFolder(const FolderCommit& c) {
    if (!mayTakeStep()) {
        return false;
    }
    if (!c.next.write(c.folder)) {
        eng::Log::error("save of " + std::to_string(c.records.size()) + " records in " + c.folder.string() +
                        " failed: the manifest cannot be written; the previous save stays");
        removeTemps(c.records);
        return true;
    }
    c.state->manifest = c.next;
    return rotate(c);
}

// Folders side by side commit once, through the joint manifest in their parent; each folder's own
// manifest and rotation follow, and the joint manifest goes when all of them are done.
// False when a test stopped it.
bool commitJoint(const fs::path& parent, const std::vector<FolderCommit>& commits) {
    SaveJointManifest joint;
    for (const FolderCommit& c : commits) {
        joint.folders[c.folder.filename().string()] = c.next;
    }
    // The joint manifest's sync is of the parent: each folder's Temp copies get their names on disk first.
    for (const FolderCommit& c : commits) {
        std::string why;
        if (!eng::syncFolder(c.folder, why)) {
            eng::Log::warning("save: " + why);
        }
    }
    if (!mayTakeStep()) {
        return false;
    }
    if (!joint.write(parent)) {
        eng::Log::error("save in " + parent.string() +
                        " failed: the joint manifest cannot be written; the previous save stays");
        removeTemps(commits);
        return true;
    }
    bool finished = true;
    for (const FolderCommit& c : commits) {
        if (!mayTakeStep()) {
            return false;
        }
        if (!c.next.write(c.folder)) {
            // Committed all the same: the next use of the folder finishes it from the joint manifest.
            eng::Log::error("save in " + c.folder.string() +
                            ": its manifest cannot be written; it is finished "
                            "from the joint manifest at its next use");
            c.state->recovered = false;
            finished = false;
            continue;
        }
        c.state->manifest = c.next;
        if (!rotate(c)) {
            return false;
        }
    }
    if (!finished) {
        return true;
    }
    if (!mayTakeStep()) {
        return false;
    }
    std::error_code ec;
    fs::remove(SaveJointManifest::fileIn(parent), ec);
    return true;
}

}  // namespace

SaveGeneration::SaveGeneration() {
    ++store().depth;
}

SaveGeneration::~SaveGeneration() {
    Store& s = store();
    if (s.depth == 0 || --s.depth > 0) {
        return;
    }
    bool committed = true;
    if (s.failed) {
        s.failed = false;
        removeTemps(s.pending);
        s.pending.clear();
        eng::Log::error("save failed: a record could not be written; the previous save stays whole");
        committed = false;
    } else if (!s.pending.empty()) {
        try {
            committed = commit();
        } catch (const std::exception& e) {
            eng::Log::error(std::string("save failed: ") + e.what());
            committed = false;
        }
    }
    for (const auto& closer : std::exchange(s.closers, {})) {
        closer(committed);
    }
}

bool SaveGeneration::isOpen() {
    return store().depth > 0;
}

void SaveGeneration::fail() {
    if (store().depth > 0) {
        store().failed = true;
    }
}

void SaveGeneration::onClose(std::function<void(bool committed)> action) {
    if (store().depth == 0) {
        action(true);
        return;
    }
    store().closers.push_back(std::move(action));
}

void SaveGeneration::enlist(Record record) {
    std::vector<Record>& pending = store().pending;
    std::erase_if(pending, [&](const Record& r) { return r.current == record.current; });
    pending.push_back(std::move(record));
}

bool SaveGeneration::commit() {
    Store& s = store();
    std::vector<Record> records = std::move(s.pending);
    s.pending.clear();
    s.stepsTaken = 0;
    std::map<fs::path, std::vector<Record>> byFolder;
    for (Record& r : records) {
        byFolder[r.current.parent_path()].push_back(std::move(r));
    }
    std::vector<FolderCommit> commits;
    for (auto& [folder, inFolder] : byFolder) {
        commits.push_back(prepareCommit(folder, std::move(inFolder)));
    }
    const fs::path parent = commits.front().folder.parent_path();
    const bool siblings = std::all_of(commits.begin(), commits.end(), [&](const FolderCommit& c) {
        return c.folder.parent_path() == parent;
    });
    bool done = true;
    if (commits.size() > 1 && siblings) {
        done = commitJoint(parent, commits);
    } else {
        // Records are kept in folders side by side; any others commit folder by folder.
        for (const FolderCommit& c : commits) {
            if (!(done = commitFolder(c))) {
                break;
            }
        }
    }
    if (!done) {
        for (const FolderCommit& c : commits) {
            c.state->recovered = false;  // as after a kill: judged again at the next use
        }
    }
    return done;
}

void SaveGeneration::prepareFolder(const fs::path& folder) {
    folderState(folder);
}

bool SaveGeneration::untrack(const fs::path& currentFile) {
    std::optional<std::string> name = SaveManifest::recordOf(currentFile);
    if (!name) {
        return true;
    }
    std::vector<Record>& pending = store().pending;
    auto enlisted = std::find_if(pending.begin(), pending.end(),
                                 [&](const Record& r) { return r.current == currentFile; });
    if (enlisted != pending.end()) {
        removeTemps({*enlisted});
        pending.erase(enlisted);
    }
    FolderState& state = folderState(currentFile.parent_path());
    if (!state.manifest || !state.manifest->records.contains(*name)) {
        return true;
    }
    SaveManifest next = *state.manifest;
    next.records.erase(*name);
    ++next.generation;
    if (!next.write(currentFile.parent_path())) {
        return false;
    }
    state.manifest = std::move(next);
    return true;
}

bool SaveGeneration::isTracked(const fs::path& currentFile) {
    std::optional<std::string> name = SaveManifest::recordOf(currentFile);
    const FolderState& state = folderState(currentFile.parent_path());
    return name && state.manifest && state.manifest->records.contains(*name);
}

void SaveGeneration::reset() {
    Store& s = store();
    s.depth = 0;
    s.failed = false;
    s.pending.clear();
    s.closers.clear();
    s.folders.clear();
    s.hashes.clear();
    s.stopAfter.reset();
    s.stepsTaken = 0;
}

void SaveGeneration::stopCommitsAfterForTests(std::optional<int> steps) {
    store().stopAfter = steps;
}

}  // namespace Veldrin
