/*
 * Tests how a keyed table is written to XML and read back, and how it behaves in memory. A small
 * enum, a record and two owner types give it keys and values of several kinds. Most tests send an
 * owner through XmlSerializer and compare the exact text, then the contents and key order after
 * reading. Malformed lists are matched against their full error messages. The last two tests leave
 * XML aside and check cloning and keyed access.
 */
#include "game/persistence/XmlSerializableDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/persistence/SerializableVector3.h"
#include "platform/xml/XmlSerializer.h"

namespace dicttest {

enum class StatEnum { HP, MAX_HP, SPEED };

}  // namespace dicttest

// A specialisation has to stand outside dicttest, in a namespace enclosing the template's own, and
// be seen before the first use that needs it. That is why the test namespace closes here and opens
// again below.
template <>
struct eng::EnumNames<dicttest::StatEnum> {
    using S = dicttest::StatEnum;
    // These strings are the key text in the document. A name absent from the table, such as LUCK
    // in the malformed cases, fails the read.
    static constexpr std::pair<std::string_view, S> entries[] = {
        {"HP", S::HP}, {"MAX_HP", S::MAX_HP}, {"SPEED", S::SPEED}};
};

template <>
struct plat::XmlTypeName<dicttest::StatEnum> {
    // Names the element around each key, as in <StatEnum>HP</StatEnum>, and also appears in the
    // error for an unknown name.
    static constexpr const char* value = "StatEnum";
};

namespace dicttest {

struct Box {
    int id = 0;
    SerializableVector3 position;
    // A Box used as a dictionary value is wrapped in <DropBox>, not <Box>; the round trip below
    // looks for that tag.
    static constexpr const char* xmlType = "DropBox";
    static void xml(plat::XmlMap<Box>& m) {
        m.element("id", &Box::id);
        m.element("position", &Box::position);
    }
};

struct SaveStats {
    XmlSerializableDictionary<StatEnum, float> playerStats;
    static void xml(plat::XmlMap<SaveStats>& m) { m.element("list", &SaveStats::playerStats); }
};

struct SaveChest {
    // The table is created with the chest, so a fresh chest can take boxes->Add at once. Holding
    // it by pointer also covers the serializer's path for a dictionary behind a shared_ptr, while
    // counts covers one held by value.
    std::shared_ptr<XmlSerializableDictionary<int, std::shared_ptr<Box>>> boxes =
        std::make_shared<XmlSerializableDictionary<int, std::shared_ptr<Box>>>();
    XmlSerializableDictionary<std::string, int> counts;
    static void xml(plat::XmlMap<SaveChest>& m) {
        m.element("boxes", &SaveChest::boxes);
        m.element("create_dict", &SaveChest::counts);
    }
};

// Compared as a whole string, so the declaration, the namespace order, the two-space indent and
// the final line break all count. The floats come out in short form: 85.5 and 100, not 100.0.
const char* const statsText = R"(<?xml version="1.0" encoding="utf-8"?>
<stats xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <list>
    <item>
      <key>
        <StatEnum>HP</StatEnum>
      </key>
      <value>
        <float>85.5</float>
      </value>
    </item>
    <item>
      <key>
        <StatEnum>MAX_HP</StatEnum>
      </key>
      <value>
        <float>100</float>
      </value>
    </item>
  </list>
</stats>
)";

std::string statsDocument(const std::string& list) {
    return "<stats>\n<list>" + list + "</list>\n</stats>";
}

TEST(XmlSerializableDictionaryTest, WritesItemKeyValueEntriesInInsertionOrderAndReadsThemBack) {
    SaveStats stats;
    stats.playerStats.Add(StatEnum::HP, 85.5f);
    stats.playerStats.Add(StatEnum::MAX_HP, 100);
    EXPECT_EQ(plat::XmlSerializer::write(stats, "stats"), statsText);

    SaveStats back;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(statsText, "stats", back, error)) << error;
    EXPECT_EQ(back.playerStats.Keys(), (std::vector<StatEnum>{StatEnum::HP, StatEnum::MAX_HP}));
    EXPECT_EQ(back.playerStats[StatEnum::HP], 85.5f);

    // Reading keeps the document's order, not the enumeration's.
    ASSERT_TRUE(plat::XmlSerializer::read(
        statsDocument("<item><key><StatEnum>SPEED</StatEnum></key><value><float>2</float></value></item>"
                      "<item><key><StatEnum>HP</StatEnum></key><value><float>1</float></value></item>"),
        "stats", back, error))
        << error;
    EXPECT_EQ(back.playerStats.Keys(), (std::vector<StatEnum>{StatEnum::SPEED, StatEnum::HP}));
}

TEST(XmlSerializableDictionaryTest, EmptyTableIsAnEmptyElement) {
    SaveStats stats;
    stats.playerStats.Add(StatEnum::HP, 1);  // replaced by the empty table read below
    std::string text = plat::XmlSerializer::write(SaveStats{}, "stats");
    EXPECT_NE(text.find("  <list />\n"), std::string::npos) << text;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(text, "stats", stats, error)) << error;
    EXPECT_EQ(stats.playerStats.Count(), 0);
    // White space alone inside <list> still reads as an empty table; other loose text is an error,
    // as the "stray" case below shows.
    ASSERT_TRUE(plat::XmlSerializer::read(statsDocument("\n  \n"), "stats", stats, error)) << error;
}

TEST(XmlSerializableDictionaryTest, RecordValuesAndTextKeysRoundTrip) {
    SaveChest chest;
    auto box = std::make_shared<Box>();
    box->id = 12;
    box->position = {1, 2, 3};
    chest.boxes->Add(12, box);
    chest.counts.Add("Stone", 4);
    chest.counts.Add("", 0);
    std::string text = plat::XmlSerializer::write(chest, "chests");
    EXPECT_NE(text.find("      <key>\n        <int>12</int>\n      </key>\n      <value>\n        <DropBox>\n"
                        "          <id>12</id>\n          <position>\n            <x>1</x>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<key>\n        <string>Stone</string>\n      </key>"), std::string::npos) << text;

    SaveChest back;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(text, "chests", back, error)) << error;
    ASSERT_NE(back.boxes->Find(12), nullptr);
    EXPECT_EQ((*back.boxes->Find(12))->position, SerializableVector3(1, 2, 3));
    EXPECT_EQ(back.counts.Keys(), (std::vector<std::string>{"Stone", ""}));
    // Writing the chest again must give the same text, which also covers what is not compared one
    // by one, such as the box id and the count of 4 for Stone.
    EXPECT_EQ(plat::XmlSerializer::write(back, "chests"), text);
}

TEST(XmlSerializableDictionaryTest, DeviationsFromTheShapeFailTheWholeDocument) {
    const std::string hp = "<key><StatEnum>HP</StatEnum></key>";
    const std::string one = "<value><float>1</float></value>";
    const struct {
        std::string list;
        const char* error;
    } cases[] = {
        {"<item>" + hp + one + "</item>\n<item>" + hp + one + "</item>",
         "stats.xml:3: element <item>: duplicate key \"HP\""},
        {"<entry>" + hp + one + "</entry>", "stats.xml:2: element <list>: expected <item>, found <entry>"},
        {"<item>" + one + hp + "</item>",
         "stats.xml:2: element <item>: expected <key> then <value> and nothing else"},
        {"<item>" + hp + "</item>",
         "stats.xml:2: element <item>: expected <key> then <value> and nothing else"},
        {"<item>" + hp + one + "<extra/></item>",
         "stats.xml:2: element <item>: expected <key> then <value> and nothing else"},
        {"<item><key><int>1</int></key>" + one + "</item>",
         "stats.xml:2: element <key>: expected one <StatEnum>"},
        {"<item>" + hp + "<value/></item>", "stats.xml:2: element <value>: expected one <float>"},
        {"<item><key><StatEnum>LUCK</StatEnum></key>" + one + "</item>",
         "stats.xml:2: element <StatEnum>: \"LUCK\" is not a name of StatEnum"},
        {"<item>" + hp + "<value><float>lots</float></value></item>",
         "stats.xml:2: element <float>: \"lots\" is not a number"},
        {"stray", "stats.xml:2: element <list>: unexpected text \"stray\""},
    };
    for (const auto& c : cases) {
        SaveStats stats;
        std::string error;
        // The last argument is the document name that the message puts before the line number.
        EXPECT_FALSE(plat::XmlSerializer::read(statsDocument(c.list), "stats", stats, error, "stats.xml"))
            << c.list;
        EXPECT_EQ(error, c.error) << c.list;
    }
}

// Clone copies the entries but not the objects behind pointer values. Removing 1 and adding 3 in
// the clone leaves the source keys at 1 and 2, while the id of 99 set through the clone's entry 2
// is seen in the source as well.
TEST(XmlSerializableDictionaryTest, CloneHasItsOwnEntriesButSharesRecordValues) {
    XmlSerializableDictionary<int, std::shared_ptr<Box>> source;
    source.Add(1, std::make_shared<Box>());
    source.Add(2, std::make_shared<Box>());
    auto clone = source.Clone();
    clone.Remove(1);
    clone.Add(3, std::make_shared<Box>());
    EXPECT_EQ(source.Keys(), (std::vector<int>{1, 2}));
    EXPECT_EQ(clone.Keys(), (std::vector<int>{2, 3}));
    (*clone.Find(2))->id = 99;
    EXPECT_EQ((*source.Find(2))->id, 99);

    XmlSerializableDictionary<int, int> counts;
    // Indexing an absent key inserts a zero first, so adding 2 leaves 2.
    counts[5] += 2;
    auto copy = counts.Clone();
    copy[5] = 7;
    EXPECT_EQ(counts[5], 2);
}

TEST(XmlSerializableDictionaryTest, BehavesAsAKeyedTable) {
    XmlSerializableDictionary<std::string, int> d;
    EXPECT_TRUE(d.Add("a", 1));
    // Adding a key that is present is refused and the old value stays; indexing, by contrast, may
    // insert or overwrite.
    EXPECT_FALSE(d.Add("a", 2));
    EXPECT_EQ(d["a"], 1);
    d["b"] = 3;
    d["c"] = 4;
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_FALSE(d.Remove("b"));
    EXPECT_FALSE(d.ContainsKey("b"));
    d["b"] = 5;  // added again: now last
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"a", "c", "b"}));
    int value = 0;
    EXPECT_TRUE(d.TryGetValue("c", value));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(d.TryGetValue("z", value));
    int sum = 0;
    for (auto& [key, v] : d) {
        sum += v;
    }
    // The entries are a=1, c=4 and b=5; the removed b=3 must not be counted.
    EXPECT_EQ(sum, 10);
    auto moved = std::move(d);
    EXPECT_EQ(moved.Count(), 3);
    // Removing by key after the move shows that lookup still matches the moved entries and that
    // the rest keep their order.
    moved.Remove("a");
    EXPECT_EQ(moved.Keys(), (std::vector<std::string>{"c", "b"}));
    moved.Clear();
    EXPECT_EQ(moved.Count(), 0);
}

}  // namespace dicttest
