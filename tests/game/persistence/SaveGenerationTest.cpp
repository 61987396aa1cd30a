/*
 * Checks that a save of several records is kept or lost as a whole, whatever interrupts it.
 * SaveWithBackup writes a Temp copy of each record; when the outermost SaveGeneration ends, a
 * manifest with the hashes of the new and previous texts is written, and then current files become
 * Old and Temp files become current. A save over two folders first writes a joint manifest in
 * their parent. The tests save, stop or damage something, restart, and load, which lets recovery
 * compare the files with the manifest and finish or undo the save.
 */
#include "game/persistence/SaveGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SaveJointManifest.h"
#include "game/persistence/SaveManifest.h"
#include "platform/crypto/Sha256.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;
using Veldrin::SaveGeneration;
using Veldrin::SaveManifest;
using Veldrin::Save::BalanceDataCollection;

using test::readFile;
using test::writeFile;

// Three records of one folder stand for a save of several records; the value of each tells which
// save wrote it.
class SaveGenerationTest : public test::HeadlessTest {
protected:
    // The last part is the record's name in the manifest and the stem of its files, as in
    // bTemp.xml and bOld.xml for data/b.
    static constexpr const char* kRecords[] = {"data/a", "data/b", "data/c"};

    static fs::path folder() { return eng::DataFolder::persistentDataPath() / "data"; }

    // Called on its own this commits at once as a save of one record; inside an open
    // SaveGeneration it only adds its record to that one.
    static void saveOne(const std::string& rel, float value) {
        BalanceDataCollection b;
        b.Golds = value;
        LoadSaveHelper::SaveWithBackup(rel, b, "balance", Encipher::Yes);
    }
    static void saveAll(float value) {
        // The commit happens when this object goes out of scope at the end of the function, after
        // all three records were written. Under an outer generation it waits for that one.
        SaveGeneration generation;
        for (const char* rel : kRecords) {
            saveOne(rel, value);
        }
    }
    // The value a fresh process loads for the record; -1 when it has none.
    static float loaded(const std::string& rel) {
        auto b = LoadSaveHelper::LoadExisting<BalanceDataCollection>(rel, Encipher::Yes);
        // No test saves a negative value, so -1 cannot be mistaken for a loaded one.
        return b ? b->Golds : -1.0f;
    }
    std::vector<float> loadAll() {
        std::vector<float> values;
        for (const char* rel : kRecords) {
            values.push_back(loaded(rel));
        }
        return values;
    }
    // A new process: nothing of the store's memory survives.
    void restart() {
        // The log is cleared before the restart, so what recovery reports during or after it stays
        // visible to the checks.
        log.clear();
        restartEngine();
    }
    // Looks only at the data folder, not at data-Low or the parent. The names are sorted because a
    // directory is listed in no fixed order.
    static std::vector<std::string> files(std::string_view containing) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder())) {
            std::string name = entry.path().filename().string();
            if (name.find(containing) != std::string::npos) {
                found.push_back(name);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // Builds the text of a record file without going through a save, so a test can place a
    // readable file that the manifest knows nothing about.
    static std::string enciphered(float value) {
        BalanceDataCollection b;
        b.Golds = value;
        return *LoadSaveHelper::EncryptData(plat::XmlSerializer::write(b, "balance")) + "\n";
    }
    // After recovery the manifest describes the files: a second start finds nothing to put right.
    void expectSettled() {
        // The loads are part of the check: repairs that wait until a record is first asked for
        // would otherwise go unnoticed.
        restart();
        loadAll();
        for (const char* repair :
             {"finished the interrupted", "put back", "not whole", "removed", "kept as"}) {
            EXPECT_FALSE(log.contains(repair)) << "a second start still had to do this: " << repair;
        }
    }
};

TEST_F(SaveGenerationTest, AKillAtEachStepOfTheCommitLoadsOneWholeSave) {
    // The manifest write, two renames for each of the three records saved before, one for the new
    // record.
    constexpr int kSteps = 1 + 3 * 2 + 1;
    // This runs from 0, where not even the manifest is written, to 8, where the commit completes,
    // so both ends are covered along with each step between them.
    for (int stopAfter = 0; stopAfter <= kSteps; ++stopAfter) {
        SCOPED_TRACE("stopped after step " + std::to_string(stopAfter));
        fs::remove_all(eng::DataFolder::persistentDataPath());
        restart();
        // Two saves give each of the three records both a current and an Old copy before the
        // interrupted one begins.
        saveAll(1);
        saveAll(2);
        // Set only now, so that the steps counted are those of the third save.
        SaveGeneration::stopCommitsAfterForTests(stopAfter);
        {
            // The outer generation puts data/d into the same commit as the other three. Without it
            // saveAll would commit by itself and data/d would be a save of its own.
            SaveGeneration generation;
            saveAll(3);
            saveOne("data/d", 3);  // new in this save: absent from the one before
        }
        restart();
        // Writing the manifest is the point of no return. Before it, the Temp copies are dropped
        // and save 2 stays; from step 1 on, recovery finishes the renames and save 3 loads.
        const float expected = stopAfter == 0 ? 2.0f : 3.0f;
        EXPECT_EQ(loadAll(), std::vector<float>(3, expected));
        // At step 0 the new record has no earlier copy to fall back on, so it must be absent
        // instead of appearing beside the records of save 2.
        EXPECT_EQ(loaded("data/d"), stopAfter == 0 ? -1.0f : 3.0f);
        EXPECT_TRUE(files("Temp").empty());
        EXPECT_TRUE(files("Corrupt").empty());
        EXPECT_TRUE(files(".tmp-").empty());
        expectSettled();
    }
}

// What a power cut keeps depends on the order of syncs and renames, which no look at the files after
// the save can tell: each Temp copy is synced before the manifest names it and before its rename, and
// the folder, with the manifest's new name and the Temp copies' names, is synced before any record is
// renamed (a rotation that a power cut takes back is then rolled forward from the Temp copies).
TEST_F(SaveGenerationTest, ASaveSyncsEachTempCopyAndTheCommitBeforeAnyRecordIsRenamed) {
    saveAll(1);
    // All three records hold the same value, so this one text serves as the previous content of
    // each.
    const std::string before = readFile(LoadSaveHelper::currentFile(kRecords[0]));
    // One entry for each sync, with the state of the folder at that moment: whether each Temp copy
    // exists and what each current file holds, in the order of kRecords.
    struct Sync {
        eng::SyncKind kind;
        fs::path what;
        std::vector<bool> tempsPresent;
        std::vector<std::string> currents;
    };
    std::vector<Sync> syncs;
    // The observer runs in the middle of the save and refers to the local list, so it has to be
    // taken out again before this test ends.
    eng::setSyncObserverForTests([&](eng::SyncKind kind, const fs::path& what) {
        Sync sync{kind, what, {}, {}};
        for (const char* rel : kRecords) {
            sync.tempsPresent.push_back(fs::exists(LoadSaveHelper::tempFile(rel)));
            sync.currents.push_back(readFile(LoadSaveHelper::currentFile(rel)));
        }
        syncs.push_back(std::move(sync));
    });
    saveAll(2);
    eng::setSyncObserverForTests({});

    // The exact count matters as much as the order: an extra sync would shift the entries that the
    // checks below pick by index.
    ASSERT_EQ(syncs.size(), 3u + 2u) << "three Temp copies, the manifest and its folder";
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(kRecords[i]);
        EXPECT_EQ(syncs[i].kind, eng::SyncKind::File);
        EXPECT_EQ(syncs[i].what, LoadSaveHelper::tempFile(kRecords[i]));
        // Only the record's own Temp copy is looked at, because those of later records need not
        // exist yet.
        EXPECT_TRUE(syncs[i].tempsPresent[i]);
        EXPECT_EQ(syncs[i].currents[i], before) << "renamed before it was synced";
    }
    EXPECT_EQ(syncs[3].kind, eng::SyncKind::File);
    EXPECT_EQ(syncs[3].what.parent_path(), folder());
    // The manifest goes through the atomic writer, which syncs it under a temporary name that
    // begins with the final one, so the name is compared by its beginning.
    EXPECT_TRUE(
        syncs[3].what.filename().string().starts_with(SaveManifest::fileIn(folder()).filename().string()))
        << syncs[3].what;
    EXPECT_EQ(syncs[4].kind, eng::SyncKind::Folder);

    const Sync& last = syncs.back();
    EXPECT_EQ(last.kind, eng::SyncKind::Folder);
    EXPECT_EQ(last.what, folder());
    // The observer saw the folder sync as the last one; by now the manifest must also stand under
    // its final name.
    EXPECT_TRUE(fs::exists(SaveManifest::fileIn(folder())));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(last.tempsPresent[i]) << kRecords[i] << ": renamed before the commit was on disk";
        EXPECT_EQ(last.currents[i], before) << kRecords[i];
        // This reads the file as it is now. Together with the line above it shows that the rename
        // did happen, and only after the folder was synced.
        EXPECT_NE(readFile(LoadSaveHelper::currentFile(kRecords[i])), before) << kRecords[i];
    }
    EXPECT_EQ(loadAll(), (std::vector<float>{2, 2, 2}));
}

TEST_F(SaveGenerationTest, NestedGenerationsCommitOnceAtTheOutermostAndKeepTheLastText) {
    saveAll(1);
    {
        SaveGeneration outer;
        saveAll(2);  // an inner generation joins the outer one
        // Temp copies of value 2 exist by now, but a load reads only the current files.
        EXPECT_EQ(loadAll(), std::vector<float>(3, 1.0f)) << "nothing is current before the outer commit";
        saveOne("data/b", 5);
    }
    EXPECT_EQ(loadAll(), (std::vector<float>{2, 5, 2}));
    // data/b was written twice in this generation but rotated once, so its Old copy is the 1 from
    // before and not the 2 that was replaced within the same save.
    EXPECT_EQ(LoadSaveHelper::Load<BalanceDataCollection>(LoadSaveHelper::oldFile("data/b"))->Golds, 1.0f);
    expectSettled();
}

// A full disk (here: a folder in one Temp copy's place) fails one record's write: the whole save keeps
// the one before, never the new records beside an old one.
TEST_F(SaveGenerationTest, ARecordThatCannotBeWrittenFailsTheWholeSave) {
    saveAll(1);
    // The folder is given content so that it can be neither replaced by a file nor removed as an
    // empty folder.
    fs::create_directories(folder() / "bTemp.xml" / "inside");
    ASSERT_TRUE(fs::is_directory(LoadSaveHelper::tempFile("data/b")));
    saveAll(2);
    EXPECT_TRUE(log.contains("the previous save stays whole"));
    EXPECT_EQ(loadAll(), std::vector<float>(3, 1.0f));
    // Once the obstacle is gone no Temp file may be left, which shows that the copies of a and c
    // were cleaned up when the save failed.
    fs::remove_all(LoadSaveHelper::tempFile("data/b"));
    EXPECT_TRUE(files("Temp").empty());
    saveAll(3);
    EXPECT_EQ(loadAll(), std::vector<float>(3, 3.0f)) << "the next save commits again";
    expectSettled();
}

// The failed save's records (a and c were written and enlisted, b failed) lose their Temp copies:
// a later save of other records must not take them along as if they were still waiting.
TEST_F(SaveGenerationTest, AFailedSaveLeavesNothingForTheNextSaveToCommit) {
    saveAll(1);
    fs::create_directories(folder() / "bTemp.xml" / "inside");
    saveAll(2);
    fs::remove_all(LoadSaveHelper::tempFile("data/b"));
    // The failure of save 2 was logged as expected; without clearing it the check for "failed"
    // below would find that line.
    log.clear();

    saveOne("data/d", 4);
    EXPECT_FALSE(log.contains("failed"));
    EXPECT_EQ(loadAll(), std::vector<float>(3, 1.0f));
    for (const char* rel : kRecords) {
        // The records were committed once, so they have no Old copy yet. One appearing here would
        // mean that the save of data/d had rotated them.
        EXPECT_FALSE(fs::exists(LoadSaveHelper::oldFile(rel))) << rel << " was rotated by a save not its own";
    }
    restart();
    EXPECT_EQ(loadAll(), std::vector<float>(3, 1.0f));
    // After the restart the manifest has to vouch for the three old records and for the new one
    // together.
    EXPECT_EQ(loaded("data/d"), 4.0f);
    expectSettled();
}

// In the pixel world the wallet lives in data/ and the bag in data-Low/: one save of both is one
// commit, so that no kill leaves gold paid for goods the bag never got.
class JointSaveTest : public SaveGenerationTest {
protected:
    static fs::path lowFolder() { return eng::DataFolder::persistentDataPath() / "data-Low"; }
    static fs::path joint() { return Veldrin::SaveJointManifest::fileIn(eng::DataFolder::persistentDataPath()); }
    // The save number goes into both records, so a wallet and a bag from different saves are told
    // apart by comparing two numbers.
    static void saveBoth(int n) {
        SaveGeneration generation;
        BalanceDataCollection wallet;
        wallet.Golds = static_cast<float>(n);
        LoadSaveHelper::SaveWithBackup(BalanceDataCollection::kPath, wallet, "balance", Encipher::Yes);
        Veldrin::Save::SaveItems bag;
        bag.bagSize = n;
        LoadSaveHelper::SaveWithBackup("data-Low/items", bag, "items", Encipher::Yes);
    }
    // The save number of the wallet and of the bag a fresh start reads.
    std::pair<int, int> loadBoth() {
        // Each call is a new start, so recovery runs before the two records are compared, and the
        // log is emptied as well.
        restart();
        auto wallet = LoadSaveHelper::LoadExisting<BalanceDataCollection>(BalanceDataCollection::kPath,
                                                                          Encipher::Yes);
        auto bag = LoadSaveHelper::LoadExisting<Veldrin::Save::SaveItems>("data-Low/items", Encipher::Yes);
        return {wallet ? static_cast<int>(wallet->Golds) : -1, bag ? bag->bagSize : -1};
    }
    // Finds what an unfinished save or a repair leaves behind: Temp copies, files set aside as
    // Corrupt, and partial files of the atomic writer.
    static bool leftovers(const fs::path& in) {
        for (const auto& entry : fs::directory_iterator(in)) {
            std::string name = entry.path().filename().string();
            if (name.find("Temp") != std::string::npos || name.find("Corrupt") != std::string::npos ||
                name.find(".tmp-") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(JointSaveTest, AKillAtEachStepOfASaveOfBothFoldersLoadsOneWholeSave) {
    // Index 0 is for rounds that ended with save 2, index 1 for those with save 3. The check after
    // the loop demands both, so the range of steps cannot lie wholly on one side of the commit.
    bool sawEachOutcome[2] = {false, false};
    for (int stopAfter = 0; stopAfter <= 16; ++stopAfter) {
        SCOPED_TRACE("stopped after step " + std::to_string(stopAfter));
        fs::remove_all(eng::DataFolder::persistentDataPath());
        restart();
        saveBoth(1);
        saveBoth(2);
        SaveGeneration::stopCommitsAfterForTests(stopAfter);
        saveBoth(3);
        // The limit is lifted so that recovery and the save of 4 below are not cut short as well.
        SaveGeneration::stopCommitsAfterForTests(std::nullopt);

        const auto [wallet, bag] = loadBoth();
        // Equality alone would also hold if both were lost and read as -1, which is why the next
        // line asks for save 2 or 3.
        EXPECT_EQ(wallet, bag) << "the wallet and the bag are of different saves";
        EXPECT_TRUE(wallet == 2 || wallet == 3) << wallet;
        sawEachOutcome[wallet == 3] = true;
        EXPECT_FALSE(leftovers(folder()));
        EXPECT_FALSE(leftovers(lowFolder()));
        EXPECT_FALSE(leftovers(eng::DataFolder::persistentDataPath()));
        EXPECT_FALSE(fs::exists(joint())) << "the joint manifest outlived its save";
        log.clear();
        // A further start must give the same pair; an answer that changed would mean that the
        // first recovery left the files half done.
        EXPECT_EQ(loadBoth(), std::make_pair(wallet, bag));
        EXPECT_FALSE(log.contains("finished the interrupted")) << "a second start still had to finish it";

        // Recovery has to leave manifests that a new save can build on, not just files that can be
        // read.
        saveBoth(4);  // and the slot goes on saving
        EXPECT_EQ(loadBoth(), std::make_pair(4, 4));
    }
    EXPECT_TRUE(sawEachOutcome[0] && sawEachOutcome[1]);
}

// A joint manifest that outlived its save (its removal never reached the disk) must not take the
// folders back to it once they have committed later saves.
TEST_F(JointSaveTest, AJointManifestOlderThanTheFoldersIsDroppedUnused) {
    saveBoth(1);
    // With only the joint manifest written, neither folder has its own manifest of save 2 and no
    // record is renamed, so the next start has to do all of that from the joint one.
    SaveGeneration::stopCommitsAfterForTests(1);  // the joint commit only
    saveBoth(2);
    SaveGeneration::stopCommitsAfterForTests(std::nullopt);
    ASSERT_TRUE(fs::exists(joint())) << "no joint manifest in the folders' parent";
    // The text is kept because the start below deletes the file once it has finished save 2.
    const std::string stale = readFile(joint());
    EXPECT_EQ(loadBoth(), std::make_pair(2, 2));
    EXPECT_FALSE(fs::exists(joint())) << "the start that finished the save removed it";
    saveBoth(3);
    // Stands for a removal that was lost: the joint manifest describes save 2 while both folders
    // have moved on to save 3. Following it would undo a finished save.
    writeFile(joint(), stale);
    EXPECT_EQ(loadBoth(), std::make_pair(3, 3));
    EXPECT_FALSE(fs::exists(joint()));
    expectSettled();
}

// One folder's manifest that cannot be written leaves the joint manifest to finish that folder at the
// next start.
TEST_F(JointSaveTest, TheJointManifestStaysUntilEveryFolderHasItsManifest) {
    saveBoth(1);
    const fs::path blocked = SaveManifest::fileIn(lowFolder());
    // The first save left a file here, which must go before a folder can take its place. The
    // content keeps that folder from being replaced.
    fs::remove(blocked);
    fs::create_directories(blocked / "in-the-way");
    // The folder data can finish, while data-Low cannot get its manifest. The joint manifest is
    // then the one record of what data-Low should hold.
    saveBoth(2);
    EXPECT_TRUE(fs::exists(joint())) << "removed at the save";
    fs::remove_all(blocked);
    // With the way clear, the start writes the manifest that was missing and only then drops the
    // joint one.
    EXPECT_EQ(loadBoth(), std::make_pair(2, 2));
    EXPECT_FALSE(fs::exists(joint()));
}

// Saves of one folder each, as an older version committed them, still load and go on.
TEST_F(JointSaveTest, FoldersCommittedOneByOneStillLoad) {
    {
        // This scope ends before the bag is saved, so the wallet and the bag are two commits, each
        // known only to the manifest of its own folder.
        SaveGeneration generation;
        saveOne(BalanceDataCollection::kPath, 5);
    }
    Veldrin::Save::SaveItems bag;
    bag.bagSize = 5;
    LoadSaveHelper::SaveWithBackup("data-Low/items", bag, "items", Encipher::Yes);
    EXPECT_EQ(loadBoth(), std::make_pair(5, 5));
    // The first joint save on top of separately committed folders must take over their manifests
    // as they are.
    saveBoth(6);
    EXPECT_EQ(loadBoth(), std::make_pair(6, 6));
    expectSettled();
}

// Whatever happened to one record, all of them come back from the save before, together.
TEST_F(SaveGenerationTest, ADamagedRecordPutsBackThePreviousSaveOfAllRecords) {
    struct Case {
        const char* name;
        // Receives the path of the current file of data/b and changes it in place.
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"one flipped Base64 character",
         [](const fs::path& f) {
             std::string text = readFile(f);
             // Puts in B where there is an A and A elsewhere, so the character does change and the
             // text stays valid Base64.
             text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
             writeFile(f, text);
         }},
        {"a whole other record that reads well", [&](const fs::path& f) { writeFile(f, enciphered(99)); }},
        {"missing", [](const fs::path& f) { fs::remove(f); }},
        {"truncated", [](const fs::path& f) { writeFile(f, readFile(f).substr(0, 24)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(eng::DataFolder::persistentDataPath());
        restart();
        saveAll(1);
        saveAll(2);
        // At this point the current files hold save 2 and the Old copies save 1. Only b is
        // damaged, so a and c are whole and still have to go back with it.
        c.damage(LoadSaveHelper::currentFile("data/b"));

        restart();
        EXPECT_EQ(loadAll(), std::vector<float>(3, 1.0f));
        EXPECT_TRUE(log.contains("the save before it is put back for all 3 records"));
        // The newer copies are kept aside, never deleted.
        EXPECT_EQ(files("Corrupt").size(), std::string(c.name) == "missing" ? 2u : 3u);
        expectSettled();
    }
}

TEST_F(SaveGenerationTest, WithoutAWholePreviousSaveEachDamagedRecordFallsBackOnItsOwn) {
    saveAll(1);
    saveAll(2);
    // Without the Old copy of a, save 1 cannot be put back whole, so going back with all records
    // is ruled out.
    fs::remove(LoadSaveHelper::oldFile("data/a"));
    writeFile(LoadSaveHelper::currentFile("data/b"), "garbage\n");

    restart();
    EXPECT_EQ(loadAll(), (std::vector<float>{2, 1, 2})) << "b from its Old copy, the others as saved";
    EXPECT_TRUE(log.contains("not whole either"));
    // A record line ends with its name, so this looks for the line of b. Its loaded text is not
    // the one the manifest named; if the entry stayed, each start would find the same damage
    // again.
    EXPECT_EQ(readFile(SaveManifest::fileIn(folder())).find(" b\n"), std::string::npos)
        << "b left the manifest";
    expectSettled();
}

TEST_F(SaveGenerationTest, ASingleRecordSavedOnItsOwnKeepsTheManifestTrue) {
    saveAll(1);
    // Only b is rotated, with 1 in its Old copy and 7 in the current file. The manifest must carry
    // the entries of a and c over unchanged.
    saveOne("data/b", 7);
    EXPECT_TRUE(SaveGeneration::isTracked(LoadSaveHelper::currentFile("data/b")));
    restart();
    EXPECT_EQ(loadAll(), (std::vector<float>{1, 7, 1}));
    EXPECT_FALSE(log.contains("save:")) << "nothing to put right";

    // Damage after it puts back the save before the single record, for all records.
    writeFile(LoadSaveHelper::currentFile("data/b"), enciphered(99));
    restart();
    // a and c were saved once and have no Old copy. Their current text belongs to the save before
    // as well, so going back changes b alone.
    EXPECT_EQ(loadAll(), (std::vector<float>{1, 1, 1}));
}

TEST_F(SaveGenerationTest, DeletedRecordsAndDefaultsAreNotTakenForDamage) {
    saveAll(1);
    saveAll(2);
    // Deleting through the helper also takes the record out of the manifest; otherwise the next
    // start would see a missing file and put back the whole previous save.
    EXPECT_TRUE(LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data/a")));
    EXPECT_FALSE(SaveGeneration::isTracked(LoadSaveHelper::currentFile("data/a")));
    BalanceDataCollection def;
    def.Golds = 50;
    // Save writes straight to the current path without a Temp or Old copy, so the entry in the
    // manifest would no longer match and has to go.
    LoadSaveHelper::Save(LoadSaveHelper::currentFile("data/b"), def, "balance");
    EXPECT_FALSE(SaveGeneration::isTracked(LoadSaveHelper::currentFile("data/b")));

    restart();
    // c keeps 2 from the last save, which shows that neither change made recovery go back to save
    // 1.
    EXPECT_EQ(loadAll(), (std::vector<float>{1, 50, 2})) << "a from its Old copy, as before";
    EXPECT_FALSE(log.contains("damaged"));
    EXPECT_TRUE(files("Corrupt").empty());
}

TEST_F(SaveGenerationTest, FoldersWithoutAManifestReadAsBefore) {
    // The values 4, 3 and 5 tell which of the three files of a is read. b has only an Old copy, to
    // bring out the fallback.
    writeFile(LoadSaveHelper::currentFile("data/a"), enciphered(4));
    writeFile(LoadSaveHelper::oldFile("data/a"), enciphered(3));
    writeFile(LoadSaveHelper::tempFile("data/a"), enciphered(5));
    writeFile(LoadSaveHelper::oldFile("data/b"), enciphered(6));

    restart();
    EXPECT_EQ(loaded("data/a"), 4.0f);
    EXPECT_EQ(loaded("data/b"), 6.0f);
    EXPECT_TRUE(log.contains("bOld.xml")) << "the fallback for a missing current copy is logged";
    EXPECT_FALSE(fs::exists(LoadSaveHelper::tempFile("data/a"))) << "no commit vouches for it";
    EXPECT_FALSE(fs::exists(SaveManifest::fileIn(folder()))) << "reading writes no manifest";

    saveOne("data/a", 8);
    // The first save that writes a manifest rotates the file that was there before, so 4 becomes
    // the Old copy and not the 3.
    EXPECT_EQ(LoadSaveHelper::Load<BalanceDataCollection>(LoadSaveHelper::oldFile("data/a"))->Golds, 4.0f);
    EXPECT_TRUE(SaveGeneration::isTracked(LoadSaveHelper::currentFile("data/a")));
    // b was not part of that save, so the manifest does not vouch for it and it goes on being read
    // through the fallback.
    EXPECT_FALSE(SaveGeneration::isTracked(LoadSaveHelper::currentFile("data/b")));
    expectSettled();
}

// A manifest written by hand from the documented form: one record committed and rotated, one whose
// rotation a kill cut short after the commit, and a Temp copy of a save that never committed.
TEST_F(SaveGenerationTest, AManifestWrittenByHandReads) {
    const std::string a1 = enciphered(1), a2 = enciphered(2), b1 = enciphered(1), b2 = enciphered(2);
    writeFile(LoadSaveHelper::currentFile("data/a"), a2);
    writeFile(LoadSaveHelper::oldFile("data/a"), a1);
    writeFile(LoadSaveHelper::currentFile("data/b"), b1);
    writeFile(LoadSaveHelper::tempFile("data/b"), b2);
    writeFile(LoadSaveHelper::tempFile("data/c"), enciphered(9));
    // Each record line gives the hash of the current text, then that of the previous one, then the
    // name. The hashes cover the whole file text with its line end. For b the current file matches
    // the previous hash and the Temp copy the current one, which is how recovery knows that only
    // the renames are left.
    writeFile(SaveManifest::fileIn(folder()),
              "island save manifest 1\n"
              "generation 2\n"
              "record " +
                  plat::sha256Hex(a2) + " " + plat::sha256Hex(a1) +
                  " a\n"
                  "record " +
                  plat::sha256Hex(b2) + " " + plat::sha256Hex(b1) +
                  " b\n"
                  "end\n");
    restart();
    EXPECT_EQ(loaded("data/a"), 2.0f);
    EXPECT_EQ(loaded("data/b"), 2.0f) << "rolled forward";
    EXPECT_EQ(LoadSaveHelper::Load<BalanceDataCollection>(LoadSaveHelper::oldFile("data/b"))->Golds, 1.0f);
    EXPECT_TRUE(log.contains("finished the interrupted save of b"));
    // Covers both ways a Temp copy goes: that of b was renamed into place, that of c was removed
    // because the manifest does not list it.
    EXPECT_TRUE(files("Temp").empty());
    expectSettled();
}

TEST_F(SaveGenerationTest, ManifestTextRoundTripsAndFaultsNameTheirLine) {
    SaveManifest manifest;
    manifest.generation = 12;
    // An empty previous hash means that there is no earlier copy, as after a record's first save,
    // and it must come back empty.
    manifest.records["items"] = {std::string(64, 'a'), ""};
    // The name has spaces in it, so it has to be read as the rest of the line and not as one word.
    manifest.records["objects_ground Island 1"] = {std::string(64, 'b'), std::string(64, 'c')};
    std::string why;
    std::optional<SaveManifest> back = SaveManifest::parse(manifest.text(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->text(), manifest.text());
    EXPECT_EQ(back->records.at("items").previous, "");

    const std::string hash(64, 'd');
    const std::string head = "island save manifest 1\ngeneration 3\n";
    struct Case {
        std::string text;
        const char* fault;
    };
    // Each text has one fault, and the message must name its line. Cutting the first digit leaves
    // a hash of 63 characters. The name ../a would lead out of the folder. In the pairs with aOld
    // and aTemp the clash is found at the second of the two lines, whichever of them comes first.
    const Case cases[] = {
        {"", "line 1: not a save manifest"},
        {"island save manifest 2\ngeneration 1\nend\n", "line 1: format version 2"},
        {"island save manifest 1\ngeneration x\nend\n", "line 2:"},
        {head + "record " + hash + " - a\n", "line 3: no \"end\""},
        {head + "record " + hash.substr(1) + " - a\nend\n", "line 3:"},
        {head + "record " + hash + " - ../a\nend\n", "line 3: not a record name"},
        {head + "record " + hash + " - a\nrecord " + hash + " - a\nend\n",
         "line 4: record a is listed twice"},
        {head + "end\nrecord " + hash + " - a\n", "line 4: text after"},
        // One file for two records: a recovery of one would overwrite the other.
        {head + "record " + hash + " - a\nrecord " + hash + " - aOld\nend\n",
         "line 4: record aOld is the Old copy of record a"},
        {head + "record " + hash + " - aTemp\nrecord " + hash + " - a\nend\n",
         "line 4: record aTemp is the Temp copy of record a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(SaveManifest::parse(c.text, why));
        // Only a part of the message is compared, so wording after the line number may change
        // without breaking this.
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
    // Upper-case digits and a CR LF line end, as a hand-written file may have.
    std::string handWritten = head + "record " + std::string(64, 'D') + " -  a b\r\nend\r\n\n";
    back = SaveManifest::parse(handWritten, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->records.at(" a b").current, hash);
}

TEST_F(SaveGenerationTest, JointManifestTextRoundTripsAndFaultsNameTheirLine) {
    Veldrin::SaveJointManifest joint;
    // Each folder counts its own generations, so 4 and 9 side by side are normal and must not be
    // evened out.
    joint.folders["data"].generation = 4;
    joint.folders["data"].records["balance"] = {std::string(64, 'a'), std::string(64, 'b')};
    joint.folders["data-Low"].generation = 9;
    joint.folders["data-Low"].records["items"] = {std::string(64, 'c'), ""};
    std::string why;
    std::optional<Veldrin::SaveJointManifest> back = Veldrin::SaveJointManifest::parse(joint.text(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->text(), joint.text());
    EXPECT_EQ(back->folders.at("data-Low").generation, 9u);

    const std::string inner = "island save manifest 1\ngeneration 2\nend\n";
    const std::string head = "island joint save manifest 1\n";
    struct Case {
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"island save manifest 1\n", "line 1: not a joint save manifest"},
        {"island joint save manifest 2\nend\n", "line 1: a format version"},
        {head + "folder ../x\n" + inner + "end\n", "line 2: expected \"folder"},
        {head + "folder ..\n" + inner + "end\n", "line 2: expected \"folder"},
        {head + "folder .\n" + inner + "end\n", "line 2: expected \"folder"},
        {head + "folder data\n" + inner, "line 5: no \"end\""},
        {head + "folder data\nisland save manifest 1\n", "cut short"},
        {head + "folder data\nisland save manifest 1\ngeneration x\nend\nend\n", "line 3: folder data: line 2:"},
        {head + "folder data\n" + inner + "folder data\n" + inner + "end\n", "line 6: folder data is listed twice"},
        {head + "end\nfolder data\n", "line 3: text after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(Veldrin::SaveJointManifest::parse(c.text, why));
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
}

TEST_F(SaveGenerationTest, AnUnreadableManifestIsSetAsideAndTheRecordsReadOneByOne) {
    saveAll(1);
    saveAll(2);
    // The text breaks off inside a record line and has no end line, so none of it may be used, not
    // even the generation.
    writeFile(SaveManifest::fileIn(folder()), "island save manifest 1\ngeneration 4\nrecord ");
    restart();
    // With no manifest to judge them, the current files are taken as they are, since each can be
    // read by itself.
    EXPECT_EQ(loadAll(), std::vector<float>(3, 2.0f));
    EXPECT_TRUE(log.contains("read one by one"));
    EXPECT_EQ(files("manifestCorrupt").size(), 1u);
}

TEST_F(SaveGenerationTest, TempCopiesBesideAnUnreadableManifestOutliveTheStartsAfterIt) {
    saveAll(1);
    writeFile(SaveManifest::fileIn(folder()), "island save manifest 1\ngeneration 4\nrecord ");
    // This is not a readable record on purpose: it must not be loaded, only kept, and its text
    // makes it easy to find again.
    const std::string newest = "the newest copy of a, which no manifest vouches for any more";
    writeFile(folder() / "aTemp.xml", newest);
    // Two starts are needed. The first sets the bad manifest aside, so the second finds a folder
    // without one, where a plain Temp copy would be removed.
    for (int start = 0; start < 2; ++start) {
        restart();
        EXPECT_EQ(loadAll(), std::vector<float>(3, 1.0f));
    }
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(folder())) {
        // The search goes by content because the copy may have been renamed when it was set aside.
        kept = kept || readFile(entry.path()) == newest;
    }
    EXPECT_TRUE(kept) << "set aside for a person, never removed";
}

TEST_F(SaveGenerationTest, LeftoversOfTheAtomicWriterAreSweptOursOnly) {
    saveAll(1);
    // A leftover is known by the name of a save file, then .tmp- and exactly six letters or
    // digits.
    const std::vector<std::string> ours = {"a.xml.tmp-Ab12Cd", "manifest.tmp-zzzzzz"};
    // Each name misses the pattern in one way: five characters, seven characters, an underscore, a
    // file that is not a record of this save, and another ending.
    const std::vector<std::string> others = {"a.xml.tmp-Ab12C", "a.xml.tmp-Ab12Cd7", "a.xml.tmp-Ab_2Cd",
                                             "notes.txt.tmp-Ab12Cd", "a.xml.bak"};
    for (const std::string& name : ours) {
        writeFile(folder() / name, "partial");
    }
    for (const std::string& name : others) {
        writeFile(folder() / name, "theirs");
    }
    // The name fits the pattern, but this is a folder; the atomic writer leaves files, so it has
    // to stay.
    fs::create_directories(folder() / "b.xml.tmp-Ab12Cd");
    restart();
    EXPECT_EQ(loadAll(), std::vector<float>(3, 1.0f));
    for (const std::string& name : ours) {
        EXPECT_FALSE(fs::exists(folder() / name)) << name;
    }
    for (const std::string& name : others) {
        EXPECT_TRUE(fs::exists(folder() / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(folder() / "b.xml.tmp-Ab12Cd"));
}

}  // namespace
