/*
 * Brings a record folder back to a state where its manifest and its files agree. recoverJoint
 * belongs first: it writes the manifests of an interrupted joint save into the folders that lag
 * behind, and recover then sees each as a commit whose renames are still due. recover compares the
 * hash of each record with the manifest, rolls forward from matching Temp copies, and when a
 * record stays damaged tries to put the generation before back for all records together. The hash
 * cache runs through these steps and is told the hash of a copy that was moved into place.
 */
#include "game/persistence/SaveRecovery.h"

#include <string>
#include <system_error>
#include <vector>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Log.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveJointManifest.h"

namespace Veldrin {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempSuffix = "Temp.xml";

// Limits the clean-up to temporaries of record files and of the manifest; those meant for other
// targets in the folder stay.
bool isOurTemporaryTarget(std::string_view target) {
    return target.ends_with(".xml") || target == SaveManifest::kFileName;
}

// The error_code overload does not throw: a file that cannot be examined counts as absent.
bool isPresent(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

// The rename replaces a file already standing at `to`, so callers must first move away or set
// aside a copy they still need. A failure is logged and returned, never thrown.
bool moveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        eng::Log::error("save: cannot rename " + from.string() + " to " + to.filename().string() + ": " +
                        ec.message());
        return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

// The Temp copies of the folder except those `keep` accepts.
template <class Keep>
std::vector<fs::path> tempsOf(const fs::path& folder, Keep keep) {
    // Collected first and handled by the callers afterwards, because they delete or rename these
    // files, and a directory changed during iteration may or may not show the change to the
    // iterator.
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string file = it->path().filename().string();
        // `keep` is asked with the suffix cut off: "statsTemp.xml" asks about "stats". The strict
        // size test passes over a file named just "Temp.xml", which would give an empty record
        // name.
        if (file.size() > kTempSuffix.size() && file.ends_with(kTempSuffix) &&
            !keep(file.substr(0, file.size() - kTempSuffix.size()))) {
            found.push_back(it->path());
        }
    }
    return found;
}

// Removes the Temp copies of the folder except those `keep` accepts: no commit vouches for them.
template <class Keep>
void removeUncommittedTemps(const fs::path& folder, Keep keep) {
    for (const fs::path& file : tempsOf(folder, keep)) {
        std::error_code removeError;
        // remove returns false without an error when the file is already gone, which needs no log
        // line.
        if (fs::remove(file, removeError)) {
            eng::Log::info("save: removed " + file.string() + ", written by a save that never committed");
        } else if (removeError) {
            eng::Log::warning("save: cannot remove " + file.string() + ": " + removeError.message());
        }
    }
}

// Good: the current copy has the hash the manifest names. RollForward: it has not, but the Temp
// copy has. Damaged: neither has, or a move in rollForward failed.
enum class State { Good, RollForward, Damaged };

struct Record {
    std::string name;
    SaveManifest::Entry entry;
    State state = State::Good;
    fs::path current, old, temp;
};

// Only reads and compares; no file moves until each record has its verdict.
std::vector<Record> judge(const fs::path& folder, const SaveManifest& manifest, FileHashCache& hashes) {
    std::vector<Record> records;
    for (const auto& [name, entry] : manifest.records) {
        Record r{name, entry, State::Good, SaveManifest::currentOf(folder, name), SaveManifest::oldOf(folder, name),
                 SaveManifest::tempOf(folder, name)};
        if (hashes.hashOf(r.current) != entry.current) {
            r.state = isPresent(r.temp) && hashes.hashOf(r.temp) == entry.current ? State::RollForward
                                                                                : State::Damaged;
        }
        records.push_back(std::move(r));
    }
    return records;
}

// The commit was made; only its renames were cut short.
void rollForward(Record& r, FileHashCache& hashes) {
    // No current copy means that the interrupted rotation had already moved it to Old, so only the
    // Temp rename is left.
    if (isPresent(r.current)) {
        // Only a copy proven to be the previous generation may replace Old. Anything else is set
        // aside, since moving it there could overwrite the one good copy that planRestore may
        // still need.
        if (!r.entry.previous.empty() && hashes.hashOf(r.current) == r.entry.previous) {
            if (!moveFile(r.current, r.old)) {
                r.state = State::Damaged;
                return;
            }
        } else if (!LoadSaveHelper::SetAside(r.current, "not the copy its save names")) {
            r.state = State::Damaged;
            return;
        }
    }
    // If this fails the record has no current copy, but the previous one may now lie in Old, where
    // planRestore looks for it.
    if (!moveFile(r.temp, r.current)) {
        r.state = State::Damaged;
        return;
    }
    hashes.remember(r.current, r.entry.current);
}

// Keep: the current copy already is the previous generation. FromOld: it has to come from the Old
// copy. Remove: the record had no previous copy.
enum class Back { Keep, FromOld, Remove };

// How each record gets back the copy of the generation before, if every one of them can.
std::optional<std::vector<Back>> planRestore(const std::vector<Record>& records, FileHashCache& hashes) {
    std::vector<Back> plan;
    for (const Record& r : records) {
        if (r.entry.previous.empty()) {
            plan.push_back(Back::Remove);
        } else if (hashes.hashOf(r.current) == r.entry.previous) {
            plan.push_back(Back::Keep);
        } else if (hashes.hashOf(r.old) == r.entry.previous) {
            plan.push_back(Back::FromOld);
        } else {
            // One record without its previous copy rejects the whole plan, because restoring only
            // the others would mix two generations. Nothing has been moved for the plan yet.
            return std::nullopt;
        }
    }
    return plan;
}

// Carries out a complete plan, where plan[i] belongs to records[i]. The record list is rebuilt
// from nothing, so a record enters the manifest only once its previous copy is in place.
SaveManifest restore(const std::vector<Record>& records, const std::vector<Back>& plan, SaveManifest next,
                     FileHashCache& hashes) {
    next.records.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        // Undamaged records go back too, so their current copies are set aside as newer rather
        // than as damaged.
        const char* why = r.state == State::Damaged ? "damaged" : "newer than the save put back";
        if (plan[i] != Back::Keep && isPresent(r.current) && !LoadSaveHelper::SetAside(r.current, why)) {
            continue;  // left out of the manifest: it reads on its own
        }
        if (plan[i] == Back::Remove || (plan[i] == Back::FromOld && !moveFile(r.old, r.current))) {
            continue;
        }
        hashes.remember(r.current, r.entry.previous);
        // Both hashes name the copy put back: an entry with current B and previous A becomes A and
        // A, and B is no longer expected anywhere.
        next.records[r.name] = {r.entry.previous, r.entry.previous};
    }
    return next;
}

}  // namespace

std::vector<fs::path> SaveRecovery::recoverJoint(const fs::path& parent) {
    std::vector<fs::path> written;
    const fs::path file = SaveJointManifest::fileIn(parent);
    std::error_code ec;
    if (!fs::is_directory(parent, ec)) {
        return written;
    }
    eng::removeLeftoverTemporaries(
        parent, [](std::string_view target) { return target == SaveJointManifest::kFileName; });
    std::string why;
    std::optional<SaveJointManifest> joint = SaveJointManifest::read(parent, why);
    if (!joint) {
        if (!why.empty()) {
            // Without it the folders' own manifests speak for them, each for its own records.
            LoadSaveHelper::SetAside(file, why);
            eng::Log::error("save: the save across the folders of " + parent.string() +
                            " cannot be finished; each folder keeps its own last save");
        }
        return written;
    }
    std::vector<std::string> finished;
    // A folder that fails does not stop the others, but it keeps the joint manifest on disk for
    // another attempt.
    bool whole = true;
    for (const auto& [name, next] : joint->folders) {
        const fs::path folder = parent / name;
        std::string ownWhy;
        std::optional<SaveManifest> own = SaveManifest::read(folder, ownWhy);
        // With generation 7 in the joint manifest, a folder at 6 gets the new manifest, while one
        // at 7 or 8 is left alone so that a later commit is not undone.
        if (own && own->generation >= next.generation) {
            continue;  // written already, or committed again since
        }
        // The order matters: an unreadable manifest is set aside before the write would replace
        // it.
        if ((!ownWhy.empty() && !LoadSaveHelper::SetAside(SaveManifest::fileIn(folder), ownWhy)) ||
            !fs::is_directory(folder, ec) || !next.write(folder)) {
            eng::Log::error("save: cannot finish the save across folders in " + folder.string() +
                            "; it keeps its own last save for now");
            whole = false;
            continue;
        }
        finished.push_back(name);
        written.push_back(folder);
    }
    // Removed only after every folder has its manifest: until then the next start finishes it again.
    if (whole) {
        fs::remove(file, ec);
    }
    if (!finished.empty()) {
        eng::Log::warning("save: finished the interrupted save across " + joined(finished) + " in " +
                          parent.string());
    }
    return written;
}

std::optional<SaveManifest> SaveRecovery::recover(const fs::path& folder, FileHashCache& hashes) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return std::nullopt;
    }
    eng::removeLeftoverTemporaries(folder, isOurTemporaryTarget);

    std::string why;
    std::optional<SaveManifest> manifest = SaveManifest::read(folder, why);
    if (!manifest) {
        if (!why.empty()) {
            // Without it nothing can vouch for a Temp copy, nor condemn one; they stay for a person, set
            // aside with it, so that the next start (which finds no manifest) does not take them for
            // leftovers of a save that never committed.
            LoadSaveHelper::SetAside(SaveManifest::fileIn(folder), why);
            for (const fs::path& temp : tempsOf(folder, [](const std::string&) { return false; })) {
                LoadSaveHelper::SetAside(temp, "a Temp copy beside an unreadable manifest");
            }
            eng::Log::error("save: the records of " + folder.string() + " are read one by one");
        } else {
            removeUncommittedTemps(folder, [](const std::string&) { return false; });
        }
        return std::nullopt;
    }

    // The verdicts, and the roll forward after them, must come before Temp copies are removed,
    // since a Temp copy may be the only one of the committed generation.
    std::vector<Record> records = judge(folder, *manifest, hashes);
    std::vector<std::string> finished, damaged;
    for (Record& r : records) {
        if (r.state == State::RollForward) {
            rollForward(r, hashes);
            // rollForward leaves the state unchanged on success and sets Damaged on failure, so a
            // failed record falls through to the check below.
            if (r.state == State::RollForward) {
                finished.push_back(r.name);
            }
        }
        if (r.state == State::Damaged) {
            damaged.push_back(r.name);
        }
    }
    // A current copy named "xTemp.xml" belongs to the record "xTemp", not to "x".
    removeUncommittedTemps(folder, [&](const std::string& name) { return manifest->records.contains(name + "Temp"); });
    if (!finished.empty()) {
        eng::Log::warning("save: finished the interrupted save of " + joined(finished) + " in " + folder.string());
    }
    if (!damaged.empty()) {
        SaveManifest next = *manifest;
        // The raised number also guards against a joint manifest still on disk: if that one holds
        // 7 and this folder now has 8, recoverJoint skips it and does not bring back the
        // generation given up here.
        ++next.generation;
        if (std::optional<std::vector<Back>> plan = planRestore(records, hashes)) {
            next = restore(records, *plan, std::move(next), hashes);
            eng::Log::error("save: " + joined(damaged) + " in " + folder.string() +
                            " do not match the save that wrote them (damaged or missing); the save before it "
                            "is put back for all " +
                            std::to_string(records.size()) + " records");
        } else {
            // Only the damaged records leave; the others keep their entries and their newer
            // copies.
            for (const std::string& name : damaged) {
                next.records.erase(name);
            }
            eng::Log::error("save: " + joined(damaged) + " in " + folder.string() +
                            " do not match the save that wrote them (damaged or missing), and the save before "
                            "it is not whole either; each of them is read on its own");
        }
        // Written after the moves, so that it describes files already in place.
        next.write(folder);
        manifest = std::move(next);
    }
    // Renames change the folder's own entries, which need a sync of the folder to survive a power
    // cut. A failed sync is only logged.
    if (!finished.empty() || !damaged.empty()) {
        std::string syncWhy;
        if (!eng::syncFolder(folder, syncWhy)) {
            eng::Log::warning("save: " + syncWhy);
        }
    }
    return manifest;
}

}  // namespace Veldrin
