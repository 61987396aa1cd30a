/*
 * Exercises the record store against real files: enciphering, rotation of copies, reading back,
 * and recovery when a copy is missing or damaged. The balance record serves as the main specimen:
 * a save writes the current copy and turns the earlier one into the Old copy, and since tests save
 * a different golds value each time, the value read from a file tells which save it came from.
 * Other tests overwrite a copy with chosen bytes, then check what the loader returns, which files
 * remain and what was logged. The cipher key depends on the device identifier, so tests that
 * change it call ResetKey before reading or writing again. The number of saves made before the
 * damage matters, because an Old copy exists only from the second one on.
 */
#include "game/persistence/LoadSaveHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Device.h"
#include "engine/core/Prefs.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SaveTemp.h"
#include "game/world/CloudCover.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;
using Veldrin::Save::BalanceDataCollection;

using test::readFile;
using test::writeFile;

// The files of a folder by name, for checks on what a save left behind.
std::vector<std::string> filesIn(const fs::path& folder) {
    // A missing folder gives an empty list instead of an exception. Directory iteration has no
    // defined order, so the names are sorted to let callers compare the whole list with a literal.
    std::vector<std::string> names;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Builds the exact text a balance save should hold. It goes through the same serializer, with the
// root name the loader expects, so it serves both as the expected plain text and as good material
// to damage.
std::string balanceXml(float golds) {
    BalanceDataCollection b;
    b.Golds = golds;
    return plat::XmlSerializer::write(b, "balance");
}

// Paths come from the helper itself, so the tests follow its naming; only the first test pins the
// names down literally.
class LoadSaveHelperTest : public test::HeadlessTest {
protected:
    fs::path folder() const { return eng::DataFolder::persistentDataPath() / "data"; }
    fs::path current() const { return LoadSaveHelper::currentFile("data/balance"); }
    fs::path old() const { return LoadSaveHelper::oldFile("data/balance"); }

    // Takes the record's own save route, with enciphering and rotation. It reports no result, so a
    // test of a failing save has to judge by the files and the log.
    void save(float golds) {
        BalanceDataCollection b;
        b.Golds = golds;
        BalanceDataCollection::SaveCurrentBalance(b);
    }

    // The golds of a stored copy, or -1 when it does not read.
    float goldsIn(const fs::path& file) {
        // No test saves negative golds, so -1 cannot be mistaken for a stored value.
        auto b = LoadSaveHelper::Load<BalanceDataCollection>(file);
        return b ? b->Golds : -1.0f;
    }

    // Matches the marker anywhere in the name, because the text before it differs (balanceCorrupt,
    // balanceOldCorrupt) and a time follows it. Gives bare names, which callers join to folder()
    // before reading.
    std::vector<std::string> corruptFiles() const {
        std::vector<std::string> found;
        for (const std::string& name : filesIn(folder())) {
            if (name.find("Corrupt") != std::string::npos) {
                found.push_back(name);
            }
        }
        return found;
    }
};

// The suffix goes between the record name and the extension, and the record name carries its own
// subfolder: data/balance becomes data/balanceOld.xml.
TEST_F(LoadSaveHelperTest, FilesLiveUnderThePersistentDataFolder) {
    EXPECT_EQ(current(), eng::DataFolder::persistentDataPath() / "data/balance.xml");
    EXPECT_EQ(old(), eng::DataFolder::persistentDataPath() / "data/balanceOld.xml");
    EXPECT_EQ(LoadSaveHelper::tempFile("data/balance"),
              eng::DataFolder::persistentDataPath() / "data/balanceTemp.xml");
}

// Expected lines from an independent AES-128-ECB/PKCS7 + Base64 run with the key "0123456789abcdef".
TEST_F(LoadSaveHelperTest, CipherMatchesFixedVectors) {
    struct Vector {
        const char* plain;
        const char* line;
    };
    // The lengths cover the padding cases. Four bytes are padded to one 16-byte block, 24 Base64
    // characters. Exactly 16 bytes gain a whole block of padding, so 32 bytes and 44 characters.
    // The 42-byte document fills three blocks, 64 characters.
    const Vector vectors[] = {
        {"<a/>", "ZcRYA1X61FEbRbyIIDBjEQ=="},
        {"exactly16bytes!!", "vySh1i6plfqwFBKXZlyeIjdyIuBhqSTFkc2cJ+oWPtQ="},
        {"<?xml version=\"1.0\"?><balance golds=\"1\" />",
         "I7GRvkbVhxQxdUt//Ml1BAHogeL41gAaBy2AosiOXXsAoLnstZ1tKnFxGCBxYWYl"},
    };
    for (const Vector& v : vectors) {
        // EncryptData gives the line without a line end, while DecryptData must accept it bare,
        // with LF or with CR LF.
        EXPECT_EQ(LoadSaveHelper::EncryptData(v.plain), v.line) << v.plain;
        EXPECT_EQ(LoadSaveHelper::DecryptData(v.line), v.plain) << v.plain;
        EXPECT_EQ(LoadSaveHelper::DecryptData(std::string(v.line) + "\n"), v.plain) << "with a line end";
        EXPECT_EQ(LoadSaveHelper::DecryptData(std::string(v.line) + "\r\n"), v.plain) << "with CR LF";
    }
}

// The key is the identifier's first 16 characters once dashes are gone: exactly 16 is enough.
TEST_F(LoadSaveHelperTest, KeyIgnoresDashesOfTheDeviceIdentifier) {
    // Saved once under the fixture's identifier; each identifier below must then open that same
    // file, which works only if all of them reduce to the same 16 characters.
    save(7);
    for (const char* id : {"0123-4567-89ab-cdef-0123-4567-89ab-cdef", "0123-4567-89ab-cdef", "0123456789abcdef"}) {
        engine().device().setUniqueIdentifierForTests(id);
        // Without this a key already derived from the previous identifier could still be in use,
        // and the check would prove nothing about the new one.
        LoadSaveHelper::ResetKey();
        EXPECT_EQ(goldsIn(current()), 7.0f) << id;
    }
}

TEST_F(LoadSaveHelperTest, ShortDeviceKeyFailsEncipheredWritesAndReadsWithALogLine) {
    save(7);
    // Ten characters remain once the dashes are gone, six short of a key. The save above ran under
    // the good identifier, so there is a valid file that the failing calls could harm.
    engine().device().setUniqueIdentifierForTests("ab-cd-ef-0123");
    LoadSaveHelper::ResetKey();
    log.clear();

    EXPECT_FALSE(LoadSaveHelper::EncryptData("<a/>"));
    EXPECT_FALSE(LoadSaveHelper::DecryptData("ZcRYA1X61FEbRbyIIDBjEQ=="));
    EXPECT_TRUE(log.contains("key bytes"));
    // Looks for the form without dashes, since that is the text the key would be made from.
    EXPECT_FALSE(log.contains("abcdef0123")) << "the key never reaches the log";

    std::string before = readFile(current());
    save(9);
    EXPECT_EQ(readFile(current()), before) << "a save that cannot be enciphered leaves the copies alone";
    EXPECT_FALSE(fs::exists(LoadSaveHelper::tempFile("data/balance")));

    // Null here, not the default: a missing key says nothing about the file's condition. Falling
    // back to a default as for damaged copies would set good files aside and store the default in
    // their place.
    EXPECT_EQ(BalanceDataCollection::LoadFromPersistentData(), nullptr);
    EXPECT_EQ(readFile(current()), before) << "a file that cannot be judged is not set aside";
    EXPECT_TRUE(corruptFiles().empty());
}

TEST_F(LoadSaveHelperTest, EncipheredFileIsOneBase64LineOfTheDocument) {
    save(120);
    std::string text = readFile(current());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The first line end being also the last character rules out wrapped Base64.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "exactly one line";
    EXPECT_EQ(LoadSaveHelper::DecryptData(text), balanceXml(120));

    // A file without the line end reads the same.
    writeFile(current(), text.substr(0, text.size() - 1));
    EXPECT_EQ(goldsIn(current()), 120.0f);
}

TEST_F(LoadSaveHelperTest, RotationAfterOneTwoAndThreeSaves) {
    save(1);
    // The first save has no earlier copy to rotate, so there is no Old file yet, but the manifest
    // is already written.
    EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"balance.xml", "manifest"}));
    EXPECT_EQ(goldsIn(current()), 1.0f);

    save(2);
    EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"balance.xml", "balanceOld.xml", "manifest"}));
    EXPECT_EQ(goldsIn(current()), 2.0f);
    EXPECT_EQ(goldsIn(old()), 1.0f);

    save(3);
    // The file list stays the same from the second save on: Old now holds 2, the copy with 1 is
    // gone, and no Temp copy is left behind.
    EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"balance.xml", "balanceOld.xml", "manifest"}));
    EXPECT_EQ(goldsIn(current()), 3.0f);
    EXPECT_EQ(goldsIn(old()), 2.0f);
}

TEST_F(LoadSaveHelperTest, PlainSavesStoreTheDocumentItself) {
    BalanceDataCollection b;
    b.Golds = 4;
    LoadSaveHelper::SaveWithBackup("data/plain", b, "balance", Encipher::No);
    // Compared byte for byte: a plain copy gets no added line end, unlike an enciphered one.
    EXPECT_EQ(readFile(LoadSaveHelper::currentFile("data/plain")), balanceXml(4));
    EXPECT_TRUE(LoadSaveHelper::CheckData(LoadSaveHelper::currentFile("data/plain"),
                                          LoadSaveHelper::serializerFor<BalanceDataCollection>("balance"),
                                          Encipher::No));
    // The loaders read it the way they were told it is stored.
    std::shared_ptr<BalanceDataCollection> back =
        LoadSaveHelper::LoadExisting<BalanceDataCollection>("data/plain", Encipher::No);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Golds, 4);
    back = LoadSaveHelper::LoadOrDefault<BalanceDataCollection>("data/plain", Encipher::No,
                                                                &BalanceDataCollection::NewTestCollections);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Golds, 4);
}

TEST_F(LoadSaveHelperTest, SaveThatDoesNotReadBackKeepsThePreviousCopies) {
    Veldrin::Save::SaveTemp temp;
    temp.timer = 5;
    Veldrin::Save::SaveTemp::SaveCurrentTemp(temp);
    fs::path file = LoadSaveHelper::currentFile("data/temp");
    std::string before = readFile(file);

    temp.Clouds = static_cast<CloudCover>(99);  // written as a number, which no reader takes
    log.clear();
    Veldrin::Save::SaveTemp::SaveCurrentTemp(temp);

    EXPECT_EQ(readFile(file), before);
    // Only one save has succeeded, so an Old copy here would mean that the rotation ran before the
    // new copy was verified.
    EXPECT_FALSE(fs::exists(LoadSaveHelper::oldFile("data/temp")));
    EXPECT_FALSE(fs::exists(LoadSaveHelper::tempFile("data/temp")));
    EXPECT_TRUE(log.contains("does not read back"));
}

// A text no XML can carry would make every later load refuse the copy: the save refuses it instead,
// naming the member, and the copies on disk stay as they were.
TEST_F(LoadSaveHelperTest, SaveOfATextXmlCannotCarryFailsAndKeepsTheCopies) {
    // The good record is saved twice so that both a current and an Old copy exist to be compared
    // after the failed save.
    Veldrin::Save::SaveItems items;
    auto stack = std::make_shared<PlayerItemsTemplate>();
    stack->itemInfo = std::make_shared<ItemTemplate>();
    stack->itemInfo->itemName = "Spear";
    items.Items.push_back(stack);
    Veldrin::Save::SaveItems::SaveCurrentItems(items);
    Veldrin::Save::SaveItems::SaveCurrentItems(items);
    const fs::path file = LoadSaveHelper::currentFile("data/items");
    const std::string before = readFile(file);
    const std::string oldBefore = readFile(LoadSaveHelper::oldFile("data/items"));

    // The record holds the same shared pointer, so this changes what the next save writes. The bad
    // character follows S, p and e, hence byte 3 in the logged message, counted from zero.
    stack->itemInfo->itemName = "Spe\x01r";
    log.clear();
    Veldrin::Save::SaveItems::SaveCurrentItems(items);

    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(readFile(LoadSaveHelper::oldFile("data/items")), oldBefore);
    EXPECT_FALSE(fs::exists(LoadSaveHelper::tempFile("data/items")));
    EXPECT_TRUE(log.contains("save data/items failed: XML: cannot write the record: "
                             "items/items/item_template/@name holds U+0001 at byte 3"));
    auto back = LoadSaveHelper::Load<Veldrin::Save::SaveItems>(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Items.at(0)->itemInfo->itemName, "Spear");
}

TEST_F(LoadSaveHelperTest, SaveCreatesAMissingFolder) {
    // Removes the parent as well as the data folder, so the save has to create the whole path.
    fs::remove_all(eng::DataFolder::persistentDataPath());
    save(5);
    EXPECT_EQ(goldsIn(current()), 5.0f);
}

TEST_F(LoadSaveHelperTest, LoadOfAMissingFileWarnsAndGivesNull) {
    log.clear();
    EXPECT_EQ(LoadSaveHelper::Load<BalanceDataCollection>(current()), nullptr);
    EXPECT_TRUE(log.contains("File " + current().string() + " does not exist!"));
}

// Each of these is treated like a missing file: CheckData is false and the loader falls back.
TEST_F(LoadSaveHelperTest, UnreadableFormsAreRejected) {
    std::string good = *LoadSaveHelper::EncryptData(balanceXml(3)) + "\n";
    struct Case {
        const char* name;
        std::string content;
    };
    // Each entry fails at a different stage. The foreign key and the half file fail around the
    // cipher, "wallet" is well enciphered XML with the wrong root, "golds=3" deciphers to
    // something that is no XML, and the plain document is correct but not enciphered as the reader
    // was told.
    const Case cases[] = {
        {"another device's key",
         plat::base64Encode(*plat::aes128EcbEncrypt("fedcba9876543210", balanceXml(3)))},
        {"truncated", good.substr(0, good.size() / 2)},
        {"bad Base64", "this is not base64!\n"},
        {"wrong root",
         *LoadSaveHelper::EncryptData(plat::XmlSerializer::write(BalanceDataCollection{}, "wallet"))},
        {"not XML", *LoadSaveHelper::EncryptData("golds=3")},
        {"plain XML", balanceXml(3)},
        {"empty", ""},
    };
    auto serializer = LoadSaveHelper::serializerFor<BalanceDataCollection>("balance");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(current(), c.content);
        EXPECT_FALSE(LoadSaveHelper::CheckData(current(), serializer, Encipher::Yes));
        EXPECT_EQ(LoadSaveHelper::Load<BalanceDataCollection>(current()), nullptr);
    }
    // The counter-check: the same path and serializer accept a good file, so the refusals above
    // come from the contents and not from the setup.
    writeFile(current(), good);
    EXPECT_TRUE(LoadSaveHelper::CheckData(current(), serializer, Encipher::Yes));
}

// The fallback to the Old copy names the real fault, and bytes of the damaged file reach the log
// escaped, so that it stays valid UTF-8.
TEST_F(LoadSaveHelperTest, FallbackLogNamesTheFaultWithTheFilesBytesEscaped) {
    std::string good = *LoadSaveHelper::EncryptData(balanceXml(3)) + "\n";
    struct Case {
        const char* name;
        std::string content;
        const char* logged;
    };
    // The cuts are chosen by arithmetic. 30 characters are not a multiple of 4, so the Base64
    // itself is incomplete; 28 are seven whole quartets giving 21 bytes, which is not a multiple
    // of the 16-byte cipher block. In "QR==" the R has value 17, binary 010001, and its low four
    // bits lie under the padding, where they must be zero.
    const Case cases[] = {
        {"cut short", good.substr(0, 30), "truncated: the Base64 length 30"},
        {"cut at a quartet", good.substr(0, 28), "truncated: 21 bytes of cipher text"},
        {"a control byte", "QUJD\x01RA==\n", "not Base64: byte \\x01 at offset 4"},
        {"bits under the padding", "QR==\n", "bad padding"},
        {"another device's key",
         plat::base64Encode(*plat::aes128EcbEncrypt("fedcba9876543210", balanceXml(3))), "bad key"},
        {"not XML", *LoadSaveHelper::EncryptData("golds=3"), "line 1: malformed XML"},
        // U+0085 is a character XML allows and a control character a log must not carry.
        {"a control character in a value", *LoadSaveHelper::EncryptData("<balance golds=\"3\xC2\x85\"/>"),
         "3\\xC2\\x85"},
        {"empty", "", "is unreadable (empty)"},
    };
    // Leaves 2 in the current copy and 1 in the Old one. The cases overwrite only the current copy
    // and loading leaves the Old one alone, so each of them must come back with 1.
    save(1);
    save(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(current(), c.content);
        log.clear();
        ParseObjects::Reset();
        auto loaded = BalanceDataCollection::LoadFromPersistentData();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Golds, 1.0f);
        std::string lines;
        for (const eng::Log::Line& line : log.lines()) {
            // Searches for either raw byte. The escaped form is spelled with a backslash, x and
            // digits, so it does not match.
            EXPECT_EQ(line.text.find_first_of("\x01\x85"), std::string::npos) << line.text;
            lines += line.text + "\n";
        }
        EXPECT_TRUE(log.contains(c.logged)) << "expected: " << c.logged << "\nlogged:\n" << lines;
    }
}

TEST_F(LoadSaveHelperTest, UnreadableCurrentLoadsOldAndTheNextSaveSetsItAside) {
    save(1);
    save(2);
    writeFile(current(), "garbage\n");

    log.clear();
    auto loaded = BalanceDataCollection::LoadFromPersistentData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Golds, 1.0f);
    EXPECT_TRUE(log.contains("unreadable"));
    EXPECT_EQ(readFile(current()), "garbage\n") << "the load changes no file";

    save(3);
    // An ordinary third save would have moved the current copy to Old. Here that copy is garbage,
    // so it goes to a Corrupt file and Old keeps 1, the last readable state.
    EXPECT_EQ(goldsIn(current()), 3.0f);
    EXPECT_EQ(goldsIn(old()), 1.0f) << "the unreadable copy never becomes the Old copy";
    std::vector<std::string> aside = corruptFiles();
    ASSERT_EQ(aside.size(), 1u);
    // Only the start of the name is compared, because the rest depends on the time.
    EXPECT_EQ(aside[0].rfind("balanceCorrupt", 0), 0u) << aside[0];
    EXPECT_EQ(readFile(folder() / aside[0]), "garbage\n");
}

TEST_F(LoadSaveHelperTest, BothCopiesUnreadableAreSetAsideBeforeTheDefault) {
    writeFile(current(), "bad current\n");
    writeFile(old(), "bad old\n");
    // The default balance takes its golds from this preference, so 50 tells the default apart from
    // anything read from the files.
    engine().prefs().setFloat("BalanceGold", 50);

    log.clear();
    auto loaded = BalanceDataCollection::LoadFromPersistentData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Golds, 50.0f) << "the default";
    EXPECT_TRUE(log.contains("kept as balanceCorrupt"));
    EXPECT_TRUE(log.contains("kept as balanceOldCorrupt"));

    std::vector<std::string> aside = corruptFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{readFile(folder() / aside[0]), readFile(folder() / aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"bad current\n", "bad old\n"}));
    EXPECT_FALSE(fs::exists(old()));
    // The load itself stores the default as the new current copy, and the check above shows that
    // no Old copy comes with it.
    EXPECT_EQ(goldsIn(current()), 50.0f);
}

// Set-aside names carry the time to the second; a second copy set aside within it must not replace
// the first.
TEST_F(LoadSaveHelperTest, CopiesSetAsideWithinOneSecondAreAllKept) {
    for (const char* text : {"first\n", "second\n", "third\n"}) {
        // Written anew in each round, as setting a copy aside takes it away from this path. A
        // reused name would leave fewer than three texts below.
        writeFile(current(), text);
        ASSERT_TRUE(LoadSaveHelper::SetAside(current(), "test"));
    }
    std::vector<std::string> contents;
    for (const std::string& name : corruptFiles()) {
        contents.push_back(readFile(folder() / name));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first\n", "second\n", "third\n"}));
}

TEST_F(LoadSaveHelperTest, MoveTempSaveDeletesATempCopyThatDoesNotRead) {
    save(1);
    const fs::path temp = LoadSaveHelper::tempFile("data/balance");
    writeFile(temp, "not a record\n");
    log.clear();
    LoadSaveHelper::MoveTempSave(temp, current(), old(),
                                 LoadSaveHelper::serializerFor<BalanceDataCollection>("balance"), Encipher::Yes);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(goldsIn(current()), 1.0f);
    // The Temp copy is judged before anything is rotated; otherwise the good current copy would
    // have become the Old one.
    EXPECT_FALSE(fs::exists(old()));
    EXPECT_TRUE(log.contains("does not read back"));
}

TEST_F(LoadSaveHelperTest, CheckCurrentAndOldPicksTheReadableCopy) {
    auto serializer = LoadSaveHelper::serializerFor<BalanceDataCollection>("balance");
    fs::path picked;
    EXPECT_FALSE(LoadSaveHelper::CheckCurrentAndOld("data/balance", serializer, Encipher::Yes, picked));
    // The path is filled in even when the result is false, so a caller must test the result before
    // relying on the file.
    EXPECT_EQ(picked, current()) << "no file at all";

    save(1);
    save(2);
    EXPECT_TRUE(LoadSaveHelper::CheckCurrentAndOld("data/balance", serializer, Encipher::Yes, picked));
    EXPECT_EQ(picked, current());

    // The path still holds the current copy from the call before, so finding the Old one
    // afterwards shows that it was picked anew.
    fs::remove(current());
    EXPECT_TRUE(LoadSaveHelper::CheckCurrentAndOld("data/balance", serializer, Encipher::Yes, picked));
    EXPECT_EQ(picked, old());
}

}  // namespace
