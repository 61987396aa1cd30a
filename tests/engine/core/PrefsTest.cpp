/*
 * Checks the Prefs key/value store against real files in a temporary folder: what it writes, what
 * it reads back and what it does with damaged input. Many tests fill one store, call save() and
 * then build another on the same path, because a fresh object proves that the values came from
 * disk. Others plant hand-written XML with write() before the store is constructed. The dirty()
 * flag runs through the cases: a real change sets it, a successful save clears it and a failed
 * save leaves it set.
 */
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Log output is silenced because several tests provoke warnings on purpose. Log::Capture must
// still see the lines while the log is quiet, since the tests on damaged input search them.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setQuiet(true); }
    void TearDown() override { Log::setQuiet(false); }

    // Binary mode gives the bytes as they are on disk, so a comparison with exact text also
    // catches changed line endings.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The folder is made first because the fixture names config but does not create it. The stream
    // is a temporary that closes at the end of its statement, so the text is on disk before a
    // Prefs opens the file.
    void write(const std::string& text) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }
    std::set<std::string> folderEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Must stay declared before file_, whose initializer uses it.
    test::TempDir dir_;
    fs::path file_ = dir_ / "config/prefs.xml";
};

TEST_F(PrefsTest, EveryTypeRoundTripsThroughTheFile) {
    const std::string oddKey = "<key & \"quotes\" 'and' more>";
    // A conforming XML parser turns a raw newline or tab inside an attribute into a space, so
    // these characters need escaping to survive the trip.
    const std::string oddText = "line one\nline\ttwo\r\n  spaced  & <tagged> \"quoted\" Язык 言語";
    {
        Prefs prefs(file_);
        prefs.setInt("zero", 0);
        prefs.setInt("min", INT_MIN);
        prefs.setInt("max", INT_MAX);
        prefs.setFloat("tenth", 0.1f);
        prefs.setFloat("tiny", -1e-30f);
        prefs.setFloat("huge", std::numeric_limits<float>::max());
        prefs.setFloat("denormal", std::numeric_limits<float>::denorm_min());
        prefs.setString(oddKey, oddText);
        prefs.setString("", "empty key");
        prefs.setString("empty value", "");
        ASSERT_TRUE(prefs.save());
    }
    Prefs prefs(file_);
    // The default 5 differs from the stored 0, so a lost key cannot pass as a zero.
    EXPECT_EQ(prefs.getInt("zero", 5), 0);
    EXPECT_EQ(prefs.getInt("min"), INT_MIN);
    EXPECT_EQ(prefs.getInt("max"), INT_MAX);
    EXPECT_EQ(prefs.getFloat("tenth"), 0.1f);
    EXPECT_EQ(prefs.getFloat("tiny"), -1e-30f);
    EXPECT_EQ(prefs.getFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(prefs.getFloat("denormal"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs.getString(oddKey), oddText);
    EXPECT_EQ(prefs.getString(""), "empty key");
    EXPECT_EQ(prefs.getString("empty value", "default"), "");
    EXPECT_FALSE(prefs.dirty());
}

TEST_F(PrefsTest, FileIsSmallXmlWithShortestFloats) {
    Prefs prefs(file_);
    prefs.setInt("CurrentSlot", 0);
    prefs.setFloat("volume", 0.1f);
    prefs.setString("lang", "EN");
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(read(file_),
              "<?xml version=\"1.0\"?>\n"
              "<prefs>\n"
              "    <int key=\"CurrentSlot\" value=\"0\" />\n"
              "    <string key=\"lang\" value=\"EN\" />\n"
              "    <float key=\"volume\" value=\"0.1\" />\n"
              "</prefs>\n");
}

// A key holds one value of one type, and getters do not convert between numbers and text. Setting
// slot as a string replaces the int, so getInt then gives its default 9.
TEST_F(PrefsTest, GetOfAnotherTypeOrAMissingKeyGivesTheDefault) {
    Prefs prefs(file_);
    prefs.setInt("slot", 3);
    EXPECT_EQ(prefs.getFloat("slot", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getString("slot", "none"), "none");
    EXPECT_EQ(prefs.getInt("slot", 9), 3);

    prefs.setString("slot", "three");
    EXPECT_EQ(prefs.getInt("slot", 9), 9);
    EXPECT_EQ(prefs.getString("slot"), "three");

    EXPECT_EQ(prefs.getInt("missing", -1), -1);
    EXPECT_EQ(prefs.getFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(prefs.getString("missing", "x"), "x");
}

// Runs several stores in turn over one file, each starting from what the previous one saved, so a
// deletion that was not written would bring the key back in the next store.
TEST_F(PrefsTest, DeletionsAreKeptAcrossSave) {
    Prefs prefs(file_);
    prefs.setInt("a", 1);
    prefs.setFloat("b", 2.0f);
    prefs.setString("c", "3");
    EXPECT_TRUE(prefs.hasKey("a"));
    prefs.deleteKey("a");
    EXPECT_FALSE(prefs.hasKey("a"));
    ASSERT_TRUE(prefs.save());

    Prefs reloaded(file_);
    EXPECT_FALSE(reloaded.hasKey("a"));
    EXPECT_TRUE(reloaded.hasKey("b"));
    // Deleting an absent key is no change, so the store stays clean.
    reloaded.deleteKey("never there");
    EXPECT_FALSE(reloaded.dirty());
    reloaded.deleteAll();
    EXPECT_TRUE(reloaded.dirty());
    ASSERT_TRUE(reloaded.save());

    Prefs empty(file_);
    EXPECT_FALSE(empty.hasKey("b"));
    EXPECT_FALSE(empty.hasKey("c"));
    empty.setInt("d", 4);
    ASSERT_TRUE(empty.save());

    Prefs once(file_);
    once.deleteKey("d");
    EXPECT_TRUE(once.dirty()) << "a deletion alone is a change";
    ASSERT_TRUE(once.save());
    EXPECT_FALSE(Prefs(file_).hasKey("d"));
}

// Saving an unchanged store succeeds without touching the disk. Removing the file between saves is
// the probe: a needless write would make it reappear.
TEST_F(PrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    Prefs prefs(file_);
    EXPECT_FALSE(prefs.dirty());
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(file_));

    prefs.setInt("slot", 1);
    prefs.setFloat("nan", std::nanf(""));
    EXPECT_TRUE(prefs.dirty());
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.dirty());

    // Setting what is already there is no change, so nothing is written.
    fs::remove(file_);
    prefs.setInt("slot", 1);
    // NaN does not compare equal to itself, so a plain == between the old and new value would call
    // this a change.
    prefs.setFloat("nan", std::nanf(""));
    EXPECT_FALSE(prefs.dirty());
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(file_));

    prefs.setInt("slot", 2);
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(Prefs(file_).dirty());
}

// The first save creates the file and the second has to replace it. The folder listing would show
// a temporary that was left behind.
TEST_F(PrefsTest, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    Prefs prefs(file_);
    prefs.setString("name", "first");
    ASSERT_TRUE(prefs.save());
    prefs.setString("name", "second");
    ASSERT_TRUE(prefs.save());

    EXPECT_EQ(folderEntries(), std::set<std::string>{"prefs.xml"});
    EXPECT_EQ(Prefs(file_).getString("name"), "second");
}

// A save killed before its rename leaves "<file>.tmp-XXXXXX"; the next start removes exactly those.
TEST_F(PrefsTest, StartUpRemovesLeftoverTemporariesOfItsFileOnly) {
    write("<prefs><int key=\"n\" value=\"3\"/></prefs>");
    // Near misses that must survive: suffixes of five and seven characters where the pattern has
    // six, a suffix with a dot in it, a temporary of another file, and a backup. prefs.xml is
    // listed because it must remain too.
    const std::set<std::string> others = {"prefs.xml",          "prefs.xml.tmp-Ab12C", "prefs.xml.tmp-Ab12Cd7",
                                          "prefs.xml.tmp-Ab.2Cd", "other.xml.tmp-Ab12Cd", "prefs.xml.bak"};
    for (const char* name : {"prefs.xml.tmp-Ab12Cd", "prefs.xml.tmp-000000"}) {
        std::ofstream(file_.parent_path() / name) << "<prefs><int key=";
    }
    for (const std::string& name : others) {
        // prefs.xml already holds the entry read below and must not be overwritten with filler.
        if (name != "prefs.xml") {
            std::ofstream(file_.parent_path() / name) << "theirs";
        }
    }
    EXPECT_EQ(Prefs(file_).getInt("n"), 3);
    EXPECT_EQ(folderEntries(), others);
}

// A regular file stands where the folder would have to be, so the save cannot succeed. The change
// stays in memory and dirty() stays true, which lets a later save() try again.
TEST_F(PrefsTest, FailedSaveIsReportedAndKeepsTheChanges) {
    std::ofstream(dir_ / "blocker") << "a file where the folder should be";
    Prefs prefs(dir_ / "blocker/prefs.xml");
    prefs.setInt("slot", 1);
    Log::Capture capture;
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.dirty());
    EXPECT_TRUE(capture.contains("blocker"));
    EXPECT_EQ(prefs.getInt("slot"), 1);
}

// Damage to the file as a whole costs all of it, even the intact slot entry that some of these
// texts begin with. The bytes move unchanged to a .corrupt file beside it, which frees the
// original name for the next save.
TEST_F(PrefsTest, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string cases[] = {
        "<prefs><int key=\"slot\" value=\"1\"/>",  // cut short
        "",
        "not xml at all",
        "<settings><int key=\"slot\" value=\"1\"/></settings>",
        "<prefs><int key=\"slot\" value=\"1\"/><string key=\"s\" value=\"a\x01b\"/></prefs>",
        "<prefs><int key=\"slot\" value=\"1\"/><string key=\"s\" value=\"\xC3(\"/></prefs>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("contents: " + text);
        write(text);
        Log::Capture capture;
        Prefs prefs(file_);

        EXPECT_FALSE(prefs.hasKey("slot"));
        EXPECT_TRUE(capture.contains(file_.string()));
        EXPECT_FALSE(fs::exists(file_));
        // From the second round on, the .corrupt file of the previous case is still there, so
        // setting a file aside has to replace an older one.
        EXPECT_EQ(read(fs::path(file_.string() + ".corrupt")), text);

        prefs.setInt("slot", 2);
        ASSERT_TRUE(prefs.save());
        EXPECT_EQ(Prefs(file_).getInt("slot"), 2);
        fs::remove(file_);
    }
}

// The XML is well formed here, so a fault costs just the entry it is in. 99999999999 is beyond
// INT_MAX, 12x has text after the number, one int has no key, and lang has no value.
TEST_F(PrefsTest, BadEntriesAreSkippedAndTheRestKept) {
    write(
        "<prefs>"
        "<int key=\"word\" value=\"abc\"/>"
        "<int key=\"trailing\" value=\"12x\"/>"
        "<int key=\"overflow\" value=\"99999999999\"/>"
        "<float key=\"good\" value=\"1.5\"/>"
        "<int value=\"3\"/>"
        "<vector key=\"flag\" value=\"1 2 3\"/>"
        "<string key=\"lang\"/>"
        "</prefs>");
    Log::Capture capture;
    Prefs prefs(file_);
    EXPECT_EQ(prefs.getFloat("good"), 1.5f);
    for (const char* key : {"word", "trailing", "overflow", "flag", "lang"}) {
        EXPECT_FALSE(prefs.hasKey(key)) << key;
    }
    EXPECT_TRUE(capture.contains("'abc' is not an int"));
    EXPECT_TRUE(capture.contains("<vector>"));
    EXPECT_TRUE(fs::exists(file_));
    // Skipping entries is not a change, so a save() right after loading leaves the file as it was,
    // skipped entries included.
    EXPECT_FALSE(prefs.dirty());
}

// The s suffix keeps the NUL inside the first string, where a plain literal would end. The bytes
// ED A0 80 encode the surrogate U+D800, and the last two strings are U+FFFE and U+FFFF, which XML
// 1.0 also excludes.
TEST_F(PrefsTest, TextTheFileCannotHoldIsRefused) {
    // A NUL would cut the text short; a control character or broken UTF-8 would make the whole file
    // unreadable on the next start.
    for (const std::string& bad :
         {"cut\0short"s, "bell\x07"s, "broken \xC3("s, "\xED\xA0\x80"s, "\xEF\xBF\xBE"s, "\xEF\xBF\xBF"s}) {
        SCOPED_TRACE(bad);
        Prefs prefs(file_);
        Log::Capture capture;
        prefs.setString("name", bad);
        prefs.setInt("bad" + bad, 1);
        EXPECT_FALSE(prefs.hasKey("name"));
        EXPECT_FALSE(prefs.hasKey("bad" + bad));
        EXPECT_FALSE(prefs.dirty());
        // One line for the refused value and one for the refused key.
        EXPECT_EQ(capture.lines().size(), 2u);
    }
}

TEST_F(PrefsTest, WideIntsBoolsAndVectorArraysRoundTripThroughTheFile) {
    const std::vector<Vector3> points = {{1.5f, -2.0f, 1e-30f}, {0, 0, 0}, {-0.0f, 3e38f, 0.1f}};
    {
        Prefs prefs(file_);
        prefs.setInt64("min", INT64_MIN);
        prefs.setInt64("max", INT64_MAX);
        prefs.setBool("yes", true);
        prefs.setBool("no", false);
        prefs.setVector3Array("points", points);
        prefs.setVector3Array("none", {});
        ASSERT_TRUE(prefs.save());
    }
    Prefs prefs(file_);
    EXPECT_EQ(prefs.getInt64("min"), INT64_MIN);
    EXPECT_EQ(prefs.getInt64("max"), INT64_MAX);
    EXPECT_TRUE(prefs.getBool("yes"));
    EXPECT_FALSE(prefs.getBool("no", true));
    const std::vector<Vector3> read = prefs.getVector3Array("points");
    ASSERT_EQ(read.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Negative and positive zero are equal under ==, so x is compared by its bits to show that
        // the third point keeps its sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read[i].x), std::bit_cast<std::uint32_t>(points[i].x));
        EXPECT_EQ(read[i].y, points[i].y);
        EXPECT_EQ(read[i].z, points[i].z);
    }
    EXPECT_TRUE(prefs.getVector3Array("none").empty());
    EXPECT_EQ(prefs.getString("none"), "BQ==") << "an empty array is its kind byte alone";
    EXPECT_FALSE(prefs.dirty());
}

// The element names an older build skips with a warning, keeping every entry it knows.
TEST_F(PrefsTest, NewKindsAreTheirOwnElementsAndArraysAreText) {
    Prefs prefs(file_);
    // 3976000000 is above INT_MAX, 2147483647, so it needs the wide kind.
    prefs.setInt64("NextPushTime", 3'976'000'000LL);
    prefs.setBool("taken", true);
    // Stored as 13 bytes: the kind byte 5, then three little-endian floats, 1.0f being 00 00 80
    // 3F. Base64 turns 13 bytes into 20 characters, the last two of them padding.
    prefs.setVector3Array("spot", std::vector<Vector3>{{1, 2, 3}});
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(read(file_),
              "<?xml version=\"1.0\"?>\n"
              "<prefs>\n"
              "    <long key=\"NextPushTime\" value=\"3976000000\" />\n"
              "    <string key=\"spot\" value=\"BQAAgD8AAABAAABAQA==\" />\n"
              "    <bool key=\"taken\" value=\"true\" />\n"
              "</prefs>\n");
    EXPECT_EQ(prefs.text("NextPushTime"), "3976000000");
    EXPECT_EQ(prefs.text("taken"), "true");
    EXPECT_EQ(prefs.text("missing"), std::nullopt);
}

// An int entry can be read as a wide one because nothing is lost. The reverse is refused by kind
// and not by size: the wide value 1 would fit an int, yet getInt gives its default 4.
TEST_F(PrefsTest, AnOlderFileStillReadsAndItsIntsReadAsWideOnes) {
    write(
        "<prefs><int key=\"NextPushTime\" value=\"-7\"/><float key=\"v\" value=\"0.5\"/>"
        "<string key=\"s\" value=\"x\"/></prefs>");
    Prefs prefs(file_);
    EXPECT_EQ(prefs.getInt64("NextPushTime", 9), -7);
    EXPECT_EQ(prefs.getInt("NextPushTime"), -7);
    EXPECT_EQ(prefs.getFloat("v"), 0.5f);
    EXPECT_EQ(prefs.getString("s"), "x");
    // The other way a get of another kind stays the default.
    prefs.setInt64("wide", 1);
    EXPECT_EQ(prefs.getInt("wide", 4), 4);
    EXPECT_EQ(prefs.getBool("NextPushTime", true), true);
    // The same value under another kind is a change.
    prefs.setInt64("NextPushTime", -7);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.text("NextPushTime"), "-7");
}

// 9223372036854775808 is INT64_MAX + 1 and is skipped, while its negative is exactly INT64_MIN and
// is kept. A bool must be spelled true or false, so 1 and True are skipped as well.
TEST_F(PrefsTest, DamagedNewValuesAreSkippedOrReadAsEmptyArrays) {
    write(
        "<prefs>"
        "<long key=\"over\" value=\"9223372036854775808\"/>"
        "<long key=\"half\" value=\"1.5\"/>"
        "<bool key=\"one\" value=\"1\"/>"
        "<bool key=\"caps\" value=\"True\"/>"
        "<long key=\"good\" value=\"-9223372036854775808\"/>"
        "</prefs>");
    Log::Capture capture;
    Prefs prefs(file_);
    for (const char* key : {"over", "half", "one", "caps"}) {
        EXPECT_FALSE(prefs.hasKey(key)) << key;
    }
    EXPECT_EQ(prefs.getInt64("good"), INT64_MIN);
    EXPECT_TRUE(capture.contains("is not a 64-bit int"));
    EXPECT_TRUE(capture.contains("'True' is not true or false"));

    // A valid array is the byte 5 followed by 12 bytes per vector. The second case has the right
    // length but kind 4, and the third has 11 bytes where a vector needs 12.
    const struct {
        const char* what;
        std::string text;
    } arrays[] = {
        {"not Base64", "BQ=!"},
        {"another kind", base64Encode("\x04"s + std::string(12, '\0'))},
        {"a vector cut short", base64Encode("\x05"s + std::string(11, '\0'))},
        {"no kind byte", ""},
    };
    for (const auto& c : arrays) {
        SCOPED_TRACE(c.what);
        // Arrays are stored as strings, so setString can plant broken text for getVector3Array to
        // read.
        prefs.setString("spots", c.text);
        Log::Capture arrayCapture;
        EXPECT_TRUE(prefs.getVector3Array("spots").empty());
        EXPECT_TRUE(arrayCapture.contains("'spots' is not an array of vectors"));
        EXPECT_EQ(prefs.getString("spots"), c.text) << "the damaged text is kept, not overwritten";
    }
    Log::Capture quiet;
    // A key that was never set gives an empty array without a log line, unlike the damaged text
    // above.
    EXPECT_TRUE(prefs.getVector3Array("never set").empty());
    EXPECT_TRUE(quiet.lines().empty());
}

}  // namespace
}  // namespace eng
