#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin {

// One save of several records that commits as a whole. While a generation is open,
// LoadSaveHelper::SaveWithBackup only writes and checks each record's Temp copy and enlists it; when
// the outermost generation closes, its commit
//   1. writes the folder's manifest atomically, naming the hash of every new copy: that is the commit;
//   2. rotates each record (a good current copy becomes the Old copy, a bad one is set aside, the
//      Temp copy becomes the current one), without a folder sync of its own: the manifest's sync made
//      the commit durable, and a rotation a power cut takes back is rolled forward at the next start.
// A save of records in several folders side by side (the pixel world's data/ and data-Low/) commits
// once, by a joint manifest in their parent that holds every folder's next manifest
// (SaveJointManifest); then each folder takes steps 1 and 2, and the joint manifest goes.
// A kill at any moment leaves either the last committed save or this one; SaveRecovery puts the
// folders right before their next use. A save outside any generation is a generation of one record.
// Generations nest: an inner one joins the outer. A record saved twice keeps the last text.
// Main thread only, like every save.
class SaveGeneration {
public:
    SaveGeneration();
    ~SaveGeneration();
    SaveGeneration(const SaveGeneration&) = delete;
    SaveGeneration& operator=(const SaveGeneration&) = delete;

    static bool isOpen();

    // A record's Temp copy, written, synced and checked.
    struct Record {
        std::filesystem::path current;
        std::filesystem::path old;
        std::filesystem::path temp;
        std::string hash;                  // of the Temp copy's bytes
        LoadSaveHelper::Serializer check;  // judges a current copy no manifest vouches for
        Encipher encrypt = Encipher::Yes;
    };
    // Becomes part of the open generation (there must be one).
    static void enlist(Record record);
    // A record of the open generation could not be written: the generation commits nothing when it
    // closes, so a full disk never leaves new records beside old ones. No effect outside a generation.
    static void fail();
    // Runs when the outermost open generation has closed, told whether it committed: memory that
    // stands for one of its records can follow a save that failed. Outside a generation it runs at once,
    // as committed.
    static void onClose(std::function<void(bool committed)> action);

    // Before the first load or save in a record folder in this process: SaveRecovery.
    static void prepareFolder(const std::filesystem::path& folder);
    // The current copy is about to be deleted, replaced by a default or set aside: its manifest entry
    // goes first, so that the next start does not take its absence for damage.
    // False when the manifest cannot be written (then the copy must stay).
    static bool untrack(const std::filesystem::path& currentFile);
    // True when the folder's manifest vouches for this current copy.
    static bool isTracked(const std::filesystem::path& currentFile);

    // Forgets every folder's state and every remembered hash (tests, and the engine's reset hooks).
    static void reset();

    // Tests: the next commits stop after this many of their steps (the joint manifest of a save across
    // folders; per folder the manifest write and each rename of each record; the joint manifest's
    // removal), leaving the files as a kill at that moment would.
    static void stopCommitsAfterForTests(std::optional<int> steps);

private:
    static bool commit();
};

}  // namespace Veldrin
