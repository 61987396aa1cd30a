/*
 * Drives XmlSerializer through records that cover its ways of mapping members: attributes,
 * elements, wrapped and flat lists, optionals, shared pointers and types chosen by xsi:type. A
 * record lists its members in a static xml() function, and its attributes and its elements each
 * come out in that order. Tests write a record and read it back, or read a short text and look at
 * the members or the error. Derived types are found through a static registry, which the fixture
 * fills before a test and clears after it. The last test holds the text writer to what the tree
 * writer gives.
 */
#include "platform/xml/XmlSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat::xmltest {

enum class Colour { NORMAL, BLACK, RED };

}  // namespace plat::xmltest

template <>
struct eng::EnumNames<plat::xmltest::Colour> {
    using C = plat::xmltest::Colour;
    // The text form of a Colour is one of these names. A number is refused on reading, even 2, the
    // value behind RED.
    static constexpr std::pair<std::string_view, C> entries[] = {
        {"NORMAL", C::NORMAL}, {"BLACK", C::BLACK}, {"RED", C::RED}};
};

template <>
struct plat::XmlTypeName<plat::xmltest::Colour> {
    static constexpr const char* value = "Colour";
};

namespace plat::xmltest {

struct Stamp {
    int id = 0;
    DateTime at;
    // xmlType names the element when a list gives no entry name of its own, hence the stamp
    // entries, and with its first letter raised it forms ArrayOfStamp for a list inside a list.
    static constexpr const char* xmlType = "stamp";
    static void xml(XmlMap<Stamp>& m) {
        m.attribute("id", &Stamp::id);
        m.attribute("at", &Stamp::at);
    }
};

struct Position {
    float x = 0, y = 0, z = 0;
    static constexpr const char* xmlType = "pos";
    static void xml(XmlMap<Position>& m) {
        m.element("x", &Position::x);
        m.element("y", &Position::y);
        m.element("z", &Position::z);
    }
};

// Quest is abstract and has no xmlType, so an element holding one must name a registered derived
// type in xsi:type.
struct Quest {
    virtual ~Quest() = default;
    virtual int goal() const = 0;
    std::string title;
    static void xml(XmlMap<Quest>& m) { m.attribute("title", &Quest::title); }
};

struct KillQuest : Quest {
    int count = 0;
    int goal() const override { return count; }
    static void xml(XmlMap<KillQuest>& m) {
        m.base<Quest>();
        m.attribute("count", &KillQuest::count);
    }
};

struct FetchQuest : Quest {
    std::vector<std::string> things;
    int goal() const override { return static_cast<int>(things.size()); }
    static void xml(XmlMap<FetchQuest>& m) {
        m.base<Quest>();
        m.flatList("thing", &FetchQuest::things);
    }
};

// Has a member for each of many kinds of mapping, so one document exercises them together. The
// members that can be null, namely note, missing, quest and timers, are left out of the text when
// they are.
struct Sample {
    int gold = 0;
    float speed = 0;
    bool active = false;
    Colour colour = Colour::NORMAL;
    DateTime when;
    std::optional<std::string> note;
    std::string name;
    double ratio = 0;
    std::vector<float> values;
    std::vector<Stamp> stamps;
    Position pos;
    std::shared_ptr<Position> missing;
    std::shared_ptr<Quest> quest;
    // The optional lets an absent list differ from an empty one, and the inner lists have no name
    // of their own, so each is written as ArrayOfStamp.
    std::optional<std::vector<std::vector<Stamp>>> timers;
    std::int64_t time = 0;
    unsigned flags = 0;
    std::vector<Colour> colours;

    static constexpr const char* xmlType = "sample";
    static void xml(XmlMap<Sample>& m) {
        m.attribute("gold", &Sample::gold);
        m.attribute("speed", &Sample::speed);
        m.attribute("active", &Sample::active);
        m.attribute("colour", &Sample::colour);
        m.attribute("when", &Sample::when);
        m.attribute("note", &Sample::note);
        m.element("name", &Sample::name);
        m.element("ratio", &Sample::ratio);
        // With no entry name given, entries take the type's name, float; the colours list below
        // names its entries c instead.
        m.wrappedList("values", &Sample::values);
        // A flat list has no wrapper, so an empty one leaves no trace in the text, and reading
        // cannot tell it from a list that was not mentioned.
        m.flatList("stamp", &Sample::stamps);
        m.element("pos", &Sample::pos);
        m.element("missing", &Sample::missing);
        m.element("quest", &Sample::quest);
        m.element("timers", &Sample::timers);
        m.element("time", &Sample::time);
        m.element("flags", &Sample::flags);
        m.wrappedList("colours", &Sample::colours, "c");
    }
};

class XmlSerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is static and goes by the name used in xsi:type. It has to be filled before
        // a Quest is written or read.
        XmlPolymorphic<Quest>::add<KillQuest>("kill_quest");
        XmlPolymorphic<Quest>::add<FetchQuest>("fetch_quest");
    }
    // One test registers a name again for another type; clearing keeps that from reaching the next
    // test.
    void TearDown() override { XmlPolymorphic<Quest>::clear(); }

    static Sample sample() {
        Sample s;
        s.gold = 5;
        s.speed = 1.5f;
        s.active = true;
        s.colour = Colour::RED;
        s.when = DateTime(2024, 1, 2, 3, 4, 5, 500, DateTimeKind::Utc);
        s.name = "Ann & <Bo>";
        s.ratio = 0.1;
        const float inf = std::numeric_limits<float>::infinity();
        // Holds the awkward floats: a rounded fraction, an exponent, both infinities, NaN and
        // negative zero. Because of the NaN, comparing two samples member by member would fail, so
        // the round trip is settled by comparing written text.
        s.values = {0.1f, 1e7f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), -0.0f};
        s.stamps = {{1, DateTime()}, {2, DateTime(2023, 12, 31)}};
        s.pos = {1, -2.5f, 0};
        auto quest = std::make_shared<KillQuest>();
        quest->title = "Wolves";
        quest->count = 3;
        s.quest = quest;
        s.timers.emplace();
        s.timers->push_back({{3, DateTime(2024, 5, 6, 7, 8, 9, 0, DateTimeKind::Utc)}});
        s.timers->push_back({});
        s.time = 9000000000;
        s.flags = 4000000000u;
        s.colours = {Colour::BLACK, Colour::NORMAL};
        return s;
    }
};

// The exact bytes expected for sample(): two spaces of indent, a space before the slash of an
// empty element, and a line break at the end. There is no note attribute and no missing element,
// as both members are empty.
const char* const sampleText =
    R"(<?xml version="1.0" encoding="utf-8"?>
<sample xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" gold="5" speed="1.5" active="true" colour="RED" when="2024-01-02T03:04:05.5Z">
  <name>Ann &amp; &lt;Bo&gt;</name>
  <ratio>0.1</ratio>
  <values>
    <float>0.1</float>
    <float>1E+07</float>
    <float>INF</float>
    <float>-INF</float>
    <float>NaN</float>
    <float>-0</float>
  </values>
  <stamp id="1" at="0001-01-01T00:00:00" />
  <stamp id="2" at="2023-12-31T00:00:00" />
  <pos>
    <x>1</x>
    <y>-2.5</y>
    <z>0</z>
  </pos>
  <quest xsi:type="kill_quest" title="Wolves" count="3" />
  <timers>
    <ArrayOfStamp>
      <stamp id="3" at="2024-05-06T07:08:09Z" />
    </ArrayOfStamp>
    <ArrayOfStamp />
  </timers>
  <time>9000000000</time>
  <flags>4000000000</flags>
  <colours>
    <c>BLACK</c>
    <c>NORMAL</c>
  </colours>
</sample>
)";

TEST_F(XmlSerializerTest, WritesTheDocumentByteForByteAndReadsItBack) {
    EXPECT_EQ(XmlSerializer::write(sample(), "sample"), sampleText);

    Sample back;
    std::string error;
    ASSERT_TRUE(XmlSerializer::read(sampleText, "sample", back, error)) << error;
    EXPECT_EQ(back.gold, 5);
    EXPECT_EQ(back.colour, Colour::RED);
    EXPECT_EQ(back.when.kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.when, sample().when);
    EXPECT_FALSE(back.note);
    EXPECT_EQ(back.name, "Ann & <Bo>");
    ASSERT_EQ(back.values.size(), 6u);
    EXPECT_TRUE(std::isnan(back.values[4]));
    EXPECT_TRUE(std::signbit(back.values[5]));
    ASSERT_EQ(back.stamps.size(), 2u);
    EXPECT_EQ(back.stamps[1].at, DateTime(2023, 12, 31));
    EXPECT_FALSE(back.missing);
    auto* kill = dynamic_cast<KillQuest*>(back.quest.get());
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->title, "Wolves");
    EXPECT_EQ(kill->count, 3);
    ASSERT_TRUE(back.timers);
    ASSERT_EQ(back.timers->size(), 2u);
    EXPECT_EQ((*back.timers)[0][0].id, 3);
    EXPECT_TRUE((*back.timers)[1].empty());
    EXPECT_EQ(back.time, 9000000000);
    // Everything else: the copy writes the same text again.
    EXPECT_EQ(XmlSerializer::write(back, "sample"), sampleText);
}

TEST_F(XmlSerializerTest, OmitsNullMembersAndWritesEmptyListsAsEmptyElements) {
    Sample s;
    s.note = "";  // present but empty: kept as an empty attribute
    // Null missing, quest and timers vanish and so does the empty flat list stamps, while the
    // empty wrapped lists values and colours still write their wrapper.
    EXPECT_EQ(XmlSerializer::write(s, "sample"),
              R"(<?xml version="1.0" encoding="utf-8"?>
<sample xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" gold="0" speed="0" active="false" colour="NORMAL" when="0001-01-01T00:00:00" note="">
  <name />
  <ratio>0</ratio>
  <values />
  <pos>
    <x>0</x>
    <y>0</y>
    <z>0</z>
  </pos>
  <time>0</time>
  <flags>0</flags>
  <colours />
</sample>
)");
}

TEST_F(XmlSerializerTest, ReadsTheDerivedTypeNamedByXsiType) {
    auto fetch = std::make_shared<FetchQuest>();
    fetch->title = "Stones";
    fetch->things = {"flint", "slate"};
    Sample s;
    s.quest = fetch;
    std::string text = XmlSerializer::write(s, "sample");
    EXPECT_NE(text.find("<quest xsi:type=\"fetch_quest\" title=\"Stones\">\n    <thing>flint</thing>\n    "
                        "<thing>slate</thing>\n  </quest>"),
              std::string::npos)
        << text;

    Sample back;
    std::string error;
    ASSERT_TRUE(XmlSerializer::read(text, "sample", back, error)) << error;
    ASSERT_NE(dynamic_cast<FetchQuest*>(back.quest.get()), nullptr);
    EXPECT_EQ(back.quest->goal(), 2);
}

TEST_F(XmlSerializerTest, ReadingIsLenientAboutUnknownAndAbsentParts) {
    Sample s;
    s.gold = 77;
    s.name = "kept";
    s.stamps = {{9, DateTime()}};
    s.values = {1, 2};
    s.pos.y = 4;
    std::string error;
    ASSERT_TRUE(XmlSerializer::read(R"(<?xml version="1.0"?>
<!-- another version wrote this -->
<sample speed="2" future="yes">
  <unknown><deep a="1"/></unknown>
  <pos><x>3</x><w>1</w></pos>
  <values/>
</sample>)",
                                    "sample", s, error))
        << error;
    EXPECT_EQ(s.gold, 77);
    EXPECT_EQ(s.speed, 2.0f);
    EXPECT_EQ(s.name, "kept");
    ASSERT_EQ(s.stamps.size(), 1u);  // no <stamp> at all: the list held stays
    EXPECT_TRUE(s.values.empty());   // an empty wrapper replaces the list
    EXPECT_EQ(s.pos.x, 3.0f);
    // pos is read in place: x is overwritten, y keeps 4 because its element is absent, and the
    // unknown w is ignored.
    EXPECT_EQ(s.pos.y, 4.0f);
}

TEST_F(XmlSerializerTest, BadValuesFailWithLineAndPlace) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"<sample>\n  <stamp id=\"1\"/>\n  <stamp id=\"abc\"/>\n</sample>",
         "items.xml:3: attribute \"id\" of <stamp>: \"abc\" is not a whole number"},
        {"<sample>\n<ratio>1,5</ratio></sample>", "items.xml:2: element <ratio>: \"1,5\" is not a number"},
        {"<sample colour=\"PINK\"/>",
         "items.xml:1: attribute \"colour\" of <sample>: \"PINK\" is not a name of Colour"},
        {"<sample colour=\"2\"/>",
         "items.xml:1: attribute \"colour\" of <sample>: \"2\" is not a name of Colour"},
        {"<sample>\n\n<colours><c>GREEN</c></colours></sample>",
         "items.xml:3: element <c>: \"GREEN\" is not a name of Colour"},
        {"<sample active=\"yes\"/>",
         "items.xml:1: attribute \"active\" of <sample>: \"yes\" is not true or false"},
        {"<sample when=\"2024-13-01T00:00:00\"/>",
         "items.xml:1: attribute \"when\" of <sample>: \"2024-13-01T00:00:00\" is not a date-time"},
        {"<sample><flags>-1</flags></sample>", "items.xml:1: element <flags>: \"-1\" is not a whole number"},
        {"<sample><time>99999999999999999999</time></sample>",
         "items.xml:1: element <time>: \"99999999999999999999\" is not a whole number"},
        {"<sample>\n<quest xsi:type=\"chat_quest\"/></sample>",
         "items.xml:2: element <quest>: unknown xsi:type \"chat_quest\""},
        {"<sample><quest title=\"x\"/></sample>",
         "items.xml:1: element <quest>: needs an xsi:type naming its kind"},
        {"<sample><pos><x>1</x><y>up</y></pos></sample>", "items.xml:1: element <y>: \"up\" is not a number"},
        {"<sample>\n<name>a</nam>\n</sample>", "items.xml:2: malformed XML: Start-end tags mismatch"},
        {"\n<other/>", "items.xml:2: root element is <other>, expected <sample>"},
        {"", "items.xml:1: malformed XML: No document element found"},
    };
    for (const auto& c : cases) {
        Sample s;
        std::string error;
        EXPECT_FALSE(XmlSerializer::read(c.text, "sample", s, error, "items.xml")) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Without a source name the line still shows.
    Sample s;
    std::string error;
    EXPECT_FALSE(XmlSerializer::read("<sample>\n<time>x</time></sample>", "sample", s, error));
    EXPECT_EQ(error, "line 2: element <time>: \"x\" is not a whole number");
}

// Only xsi:nil="true" empties a member; any other value leaves an element to read as usual.
TEST_F(XmlSerializerTest, OnlyANilOfTrueEmptiesAnOptionalOrAPointer) {
    struct Case {
        const char* nil;
        bool empty;
    } cases[] = {{"true", true}, {"1", true}, {"maybe", false}, {"false", false}, {"", false}};
    for (const Case& c : cases) {
        const std::string text = std::string("<sample><missing xsi:nil=\"") + c.nil +
                                 "\"><x>2</x></missing><timers xsi:nil=\"" + c.nil + "\"/></sample>";
        Sample s;
        // Both members start filled, so ending up empty can only be the work of xsi:nil.
        s.missing = std::make_shared<Position>();
        // timers begins with one inner list. When nil is not true, the empty element is read as an
        // empty list and that one entry goes.
        s.timers.emplace(1);
        std::string error;
        ASSERT_TRUE(XmlSerializer::read(text, "sample", s, error)) << c.nil << ": " << error;
        EXPECT_EQ(!s.missing, c.empty) << c.nil;
        EXPECT_EQ(!s.timers, c.empty) << c.nil;
        if (s.missing && s.timers && !c.empty) {
            EXPECT_EQ(s.missing->x, 2.0f) << c.nil;
            EXPECT_TRUE(s.timers->empty()) << c.nil;
        }
    }
}

TEST_F(XmlSerializerTest, XsiTypeMayNameTheMembersOwnTypeAndANameRegisteredAgainIsTheNewType) {
    Sample s;
    std::string error;
    // pos is the xmlType of Position itself, and naming it is allowed though a plain element would
    // be read the same way.
    ASSERT_TRUE(XmlSerializer::read("<sample><missing xsi:type=\"pos\"><x>4</x></missing></sample>", "sample", s,
                                    error))
        << error;
    ASSERT_TRUE(s.missing);
    EXPECT_EQ(s.missing->x, 4.0f);

    // The later registration replaces the earlier one, so kill_quest now builds a FetchQuest and
    // its thing entry is read.
    XmlPolymorphic<Quest>::add<FetchQuest>("kill_quest");
    ASSERT_TRUE(XmlSerializer::read(
        "<sample><quest xsi:type=\"kill_quest\" title=\"a\"><thing>flint</thing></quest></sample>", "sample", s,
        error))
        << error;
    ASSERT_TRUE(std::dynamic_pointer_cast<FetchQuest>(s.quest));
    EXPECT_EQ(s.quest->goal(), 1);
}

TEST_F(XmlSerializerTest, ReadListSkipsBadEntriesAndReportsEach) {
    XmlDocument doc;
    std::string error;
    ASSERT_TRUE(doc.load(
        "<stamps>\n  <stamp id=\"1\"/>\n  <stamp id=\"x\"/>\n  <other/>\n  <stamp id=\"3\"/>\n</stamps>",
        "stamps.xml", error));
    std::vector<int> ids;
    std::vector<std::string> errors;
    // The first callback takes each good entry and the second each error, and reading goes on
    // after a failure. The element named other is passed over with no report, as only stamp was
    // asked for.
    XmlSerializer::readList<Stamp>(
        doc.root(), "stamp", [&](Stamp&& s) { ids.push_back(s.id); },
        [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{"stamps.xml:3: attribute \"id\" of <stamp>: \"x\" is not a whole number"}));
}

TEST_F(XmlSerializerTest, NodeLevelCallsWriteAndReadValuesInPlace) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("p");
    XmlSerializer::writeNode(Position{1, 2, 3}, node);
    Position p;
    std::string error;
    ASSERT_TRUE(XmlSerializer::readNode(node, p, error)) << error;
    EXPECT_EQ(p.z, 3.0f);

    pugi::xml_node nil = doc.append_child("q");
    // A null member is left out of its record, but here the node already exists, so the null is
    // shown by xsi:nil.
    XmlSerializer::writeNode(std::shared_ptr<Position>(), nil);
    EXPECT_STREQ(nil.attribute("xsi:nil").value(), "true");
    auto held = std::make_shared<Position>();
    ASSERT_TRUE(XmlSerializer::readNode(nil, held, error));
    EXPECT_FALSE(held);

    // A null entry of a list keeps its place.
    pugi::xml_node list = doc.append_child("list");
    // The second entry has no object to describe it, so it is a pos element marked nil; dropping
    // it would shift the entries after it in a longer list.
    XmlSerializer::writeNode(std::vector<std::shared_ptr<Position>>{std::make_shared<Position>(), nullptr},
                             list);
    EXPECT_STREQ(list.last_child().name(), "pos");
    EXPECT_STREQ(list.last_child().attribute("xsi:nil").value(), "true");
    std::vector<std::shared_ptr<Position>> entries;
    ASSERT_TRUE(XmlSerializer::readNode(list, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0]);
    EXPECT_FALSE(entries[1]);

    EXPECT_EQ(XmlSerializer::typeName<int>(), "int");
    EXPECT_EQ(XmlSerializer::typeName<std::string>(), "string");
    EXPECT_EQ(XmlSerializer::typeName<Colour>(), "Colour");
    // A pointer goes by the type it points to, and a list by ArrayOf and its entry type with a
    // capital first letter.
    EXPECT_EQ(XmlSerializer::typeName<std::shared_ptr<Stamp>>(), "stamp");
    EXPECT_EQ(XmlSerializer::typeName<std::vector<Stamp>>(), "ArrayOfStamp");
}

TEST_F(XmlSerializerTest, TextsWithMarkupAndLineBreaksRoundTrip) {
    Sample s;
    s.name = "line one\nline \"two\"\t<&>";
    // An XML parser turns a raw line break in an attribute into a space, so the break in note
    // survives only if it is written as a character reference.
    s.note = "quote \" and ' and\nbreak";
    Sample back;
    std::string error;
    ASSERT_TRUE(XmlSerializer::read(XmlSerializer::write(s, "sample"), "sample", back, error)) << error;
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.note, s.note);
}

}  // namespace plat::xmltest

namespace plat::xmltest {

// Writes itself through pugixml nodes, as a few saved types do.
struct SelfWritten {
    std::string label;
    static constexpr const char* xmlType = "self";
    // Fills its node with an attribute, a child with text and a child with nothing in it, so both
    // writers have to render these forms alike.
    void writeXml(pugi::xml_node& node) const {
        node.append_attribute("label").set_value(label.c_str());
        node.append_child("inner").text().set(label.c_str());
        node.append_child("empty");
    }
    // Reads only the attribute back; pugixml gives an empty string when it is absent, so this does
    // not fail.
    bool readXml(const pugi::xml_node& node, std::string&) {
        label = node.attribute("label").value();
        return true;
    }
};

// Nests a full Sample, self-written entries and a polymorphic pointer, so that one record takes
// both writers through these paths below the root.
struct Holder {
    Sample sample;
    std::vector<SelfWritten> selves;
    std::shared_ptr<Quest> other;
    int count = 7;
    static constexpr const char* xmlType = "holder";
    static void xml(XmlMap<Holder>& m) {
        m.element("sample", &Holder::sample);
        m.wrappedList("selves", &Holder::selves);
        m.element("other", &Holder::other);
        // The attribute belongs in the start tag, ahead of the elements mapped before it, so
        // output in plain mapping order would be wrong.
        m.attribute("count", &Holder::count);  // after the elements, as some saved records map it
    }
};

// Turns a write into text that can be compared whether it succeeded or threw. The prefixes keep a
// message from matching a document; exceptions of other types pass through and fail the test.
std::string thrownBy(const std::function<std::string()>& write) {
    try {
        return "wrote " + write();
    } catch (const XmlWriteError& e) {
        return std::string("threw ") + e.what();
    }
}

TEST_F(XmlSerializerTest, TheTextWriterGivesTheTreeWritersBytesAndFaults) {
    EXPECT_EQ(XmlSerializer::write(sample(), "sample"), sampleText);
    const std::string tricky = "tab\there\nline\r\"q\" 'a' &<>]]> Grüße 日本";
    // The NUL text is built with an explicit length of 3, because a plain literal would end at the
    // NUL. Whether a text is written or refused is not stated here, only that both writers agree.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"plain", "plain"},
        {"escapes and letters beyond ASCII", tricky},
        {"empty", ""},
        {"a control character", "bell\x07"},
        {"a NUL byte", std::string("a\0b", 3)},
        {"bytes that are not UTF-8", "caf\xe9"},
        {"a surrogate", "\xed\xa0\x80"},
    };
    for (const auto& [what, text] : texts) {
        SCOPED_TRACE(what);
        Holder h;
        h.sample = sample();
        h.sample.name = text;
        h.sample.note = tricky;
        h.selves = {{"one"}, {tricky}};
        auto fetch = std::make_shared<FetchQuest>();
        fetch->title = "Wood";
        fetch->things = {"log", "", tricky};
        h.other = fetch;
        EXPECT_EQ(thrownBy([&] { return XmlSerializer::write(h, "holder"); }),
                  thrownBy([&] { return XmlSerializer::writeThroughTree(h, "holder"); }));

        // The same text in an attribute and inside a type that writes itself.
        h.sample.name = "n";
        h.sample.note = text;
        h.selves = {{text}};
        EXPECT_EQ(thrownBy([&] { return XmlSerializer::write(h, "holder"); }),
                  thrownBy([&] { return XmlSerializer::writeThroughTree(h, "holder"); }));
    }
    // A null record, and a root name beyond plain ASCII.
    EXPECT_EQ(XmlSerializer::write(std::shared_ptr<Position>(), "p"),
              XmlSerializer::writeThroughTree(std::shared_ptr<Position>(), "p"));
    EXPECT_EQ(XmlSerializer::write(Position{1, 2, 3}, "pösition"),
              XmlSerializer::writeThroughTree(Position{1, 2, 3}, "pösition"));
    // A name with a space is not a legal XML element name; the two writers must treat it the same,
    // be it by text or by error.
    EXPECT_EQ(thrownBy([] { return XmlSerializer::write(Position{}, "no name"); }),
              thrownBy([] { return XmlSerializer::writeThroughTree(Position{}, "no name"); }));
}

}  // namespace plat::xmltest
