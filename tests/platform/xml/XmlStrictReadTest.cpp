/*
 * Checks that XmlSerializer refuses text that is not well-formed XML 1.0 or nests too deep, and
 * that its writer refuses to produce such text. Small records such as Item, Weapon and Chain
 * describe their members to an XmlMap, while Raw adds pugixml nodes by itself. The read tests feed
 * literal texts and compare the filled record or the error, with its file and line. The write
 * tests expect an XmlWriteError naming the place, or hand the text to eng::checkXml, where an
 * empty result means no fault, and read it back into a fresh record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/XmlCheck.h"
#include "platform/xml/XmlSerializer.h"

namespace plat::stricttest {

// Has one member of each kind the tests need: numbers and an optional text as attributes, a text
// element, and a repeated element.
struct Item {
    int gold = 0;
    float speed = 0;
    std::optional<std::string> note;
    std::string name;
    std::vector<std::string> tags;
    static constexpr const char* xmlType = "item";
    // The order of these calls matters to the tests: when several attributes are bad, the one
    // declared first is reported.
    static void xml(XmlMap<Item>& m) {
        m.attribute("gold", &Item::gold);
        m.attribute("speed", &Item::speed);
        m.attribute("note", &Item::note);
        m.element("name", &Item::name);
        // The entries stand directly under the item with no wrapping element, so the second one
        // has the path item/tag[1] in a writer's error.
        m.flatList("tag", &Item::tags);
    }
};

struct Named {
    std::string title;
    static void xml(XmlMap<Named>& m) { m.attribute("title", &Named::title); }
};

struct Weapon : Named {
    int damage = 1;
    static constexpr const char* xmlType = "weapon";
    static void xml(XmlMap<Weapon>& m) {
        // Takes in the members of Named, so title is an attribute of the weapon element itself and
        // not of a nested one.
        m.base<Named>();
        m.attribute("damage", &Weapon::damage);
    }
};

// A record that holds itself: each level of the document is one level of the reader's recursion.
struct Chain {
    int n = 0;
    // Null ends the chain; a document without a next element leaves it null.
    std::shared_ptr<Chain> next;
    static constexpr const char* xmlType = "chain";
    static void xml(XmlMap<Chain>& m) {
        m.attribute("n", &Chain::n);
        m.element("next", &Chain::next);
    }
};

std::string chainText(int levels) {
    std::string text = "<?xml version=\"1.0\"?><chain>";
    for (int i = 1; i < levels; ++i) {
        text += "\n<next n=\"" + std::to_string(i) + "\">";
    }
    for (int i = 1; i < levels; ++i) {
        text += "</next>";
    }
    return text + "</chain>";
}

// Builds in memory the shape that chainText spells out: the head keeps n = 0 and the following
// records count up from 1. It returns the head, which owns the rest through `next`.
std::shared_ptr<Chain> chainOf(int levels) {
    auto head = std::make_shared<Chain>();
    Chain* at = head.get();
    for (int i = 1; i < levels; ++i) {
        at->next = std::make_shared<Chain>();
        at = at->next.get();
        at->n = i;
    }
    return head;
}

// Counts the record passed in as well, so the result is at least 1 and compares directly with the
// `levels` of chainText.
int chainLength(const Chain& c) {
    int n = 1;
    for (const Chain* at = c.next.get(); at; at = at->next.get()) {
        ++n;
    }
    return n;
}

// Texts that are not XML 1.0, each of which pugixml alone reads as a good record; `line` is where
// the fault is reported.
TEST(XmlStrictRead, WhatXmlRejectsIsNotReadAsARecord) {
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"control byte in text", "<item>\n<name>Ax\x01e</name></item>", 2, "malformed XML: not well-formed"},
        {"escape byte in an attribute", "<item\n note=\"a\x1b[0m\"/>", 2, "malformed XML: not well-formed"},
        {"invalid UTF-8 in text", "<item><name>\xC3\x28</name></item>", 1, "malformed XML: not well-formed"},
        {"garbled element name", "<item>\n\n<n\xE1me>Axe</n\xE1me></item>", 3,
         "malformed XML: not well-formed"},
        {"space before the declaration", " <?xml version=\"1.0\"?><item/>", 1,
         "malformed XML: XML or text declaration not at start of entity"},
        {"bytes before the declaration", "x<?xml version=\"1.0\"?><item/>", 1,
         "malformed XML: not well-formed"},
        {"< in an attribute value", "<item note=\"a<b\"/>", 1, "malformed XML: not well-formed"},
        {"duplicate attribute", "<item gold=\"1\" gold=\"2\"/>", 1, "malformed XML: duplicate attribute"},
        {"undefined entity", "<item><name>&nbsp;</name></item>", 1, "malformed XML: undefined entity"},
        {"reference to a control character", "<item><name>&#1;</name></item>", 1,
         "malformed XML: reference to invalid character number"},
        {"bare ampersand", "<item><name>a & b</name></item>", 1, "malformed XML: not well-formed"},
        {"]]> in text", "<item><name>]]></name></item>", 1, "malformed XML: not well-formed"},
        {"second root element", "<item/>\n<item/>", 2, "malformed XML: junk after document element"},
        {"text after the root", "<item/>\njunk", 2, "malformed XML: junk after document element"},
        {"document type declaration", "<!DOCTYPE item [<!ENTITY e \"x\">]>\n<item><name>&e;</name></item>", 1,
         "a document type declaration is not accepted"},
    };
    for (const auto& c : cases) {
        Item item;
        item.name = "kept";
        std::string error;
        EXPECT_FALSE(XmlSerializer::read(c.text, "item", item, error, "items.xml")) << c.what;
        // Only the start of the error is compared, for example "items.xml:2: malformed XML: not
        // well-formed", so the reader may add detail after it.
        const std::string expected = "items.xml:" + std::to_string(c.line) + ": " + c.message;
        EXPECT_EQ(error.substr(0, expected.size()), expected) << c.what << ": " << error;
    }
}

// Guards against the check being too strict. Elements and attributes that Item does not declare,
// with or without a prefix, are passed over, and a carriage return given as &#13; survives,
// whereas a raw one would be turned into a line feed.
TEST(XmlStrictRead, WellFormedTextsStillRead) {
    const struct {
        const char* what;
        std::string text;
        std::string name;
    } cases[] = {
        {"byte order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><item><name>a</name></item>", "a"},
        {"letters beyond ASCII in names and text", "<item><name>\xC3\xA9t\xC3\xA9</name><t\xC3\xA9/></item>",
         "\xC3\xA9t\xC3\xA9"},
        {"character references", "<item><name>&#13;&#x9;&lt;&amp;&#233;</name></item>", "\r\t<&\xC3\xA9"},
        {"comment, instruction and CDATA", "<!-- c --><item><?pi x?><name><![CDATA[<b>]]></name></item>",
         "<b>"},
        {"namespace prefixes without declarations", "<item a:b=\"1\"><x:y/><name>n</name></item>", "n"},
    };
    for (const auto& c : cases) {
        Item item;
        std::string error;
        EXPECT_TRUE(XmlSerializer::read(c.text, "item", item, error)) << c.what << ": " << error;
        EXPECT_EQ(item.name, c.name) << c.what;
    }
}

TEST(XmlStrictRead, NestingIsLimitedToTheFixedDepth) {
    Chain chain;
    std::string error;
    // 256 levels is the deepest document accepted; the loop below starts one level past it.
    ASSERT_TRUE(XmlSerializer::read(chainText(256), "chain", chain, error, "deep.xml")) << error;
    EXPECT_EQ(chainLength(chain), 256);

    for (int levels : {257, 100000}) {
        Chain deep;
        deep.n = 7;
        EXPECT_FALSE(XmlSerializer::read(chainText(levels), "chain", deep, error, "deep.xml")) << levels;
        // Line 1 holds the root; each level after it starts a line.
        EXPECT_EQ(error, "deep.xml:257: elements nest deeper than 256 levels") << levels;
        EXPECT_EQ(deep.n, 7);
        // The levels within the limit are not kept either: a refused document attaches nothing to
        // the record.
        EXPECT_EQ(deep.next, nullptr);
    }

    // The limit holds for documents read a node at a time too.
    XmlDocument doc;
    EXPECT_FALSE(doc.load(chainText(257), "design.xml", error));
    EXPECT_EQ(error, "design.xml:257: elements nest deeper than 256 levels");
}

TEST(XmlStrictRead, TheWriterRefusesNestingPastTheLimit) {
    // The writer has the same limit as the reader, so the deepest chain it accepts must also be
    // readable. The text is checked separately below as well as being read as OurWriter.
    const std::string text = XmlSerializer::write(*chainOf(eng::kXmlDepthLimit), "chain");
    Chain back;
    std::string error;
    ASSERT_TRUE(XmlSerializer::read(text, "chain", back, error, {}, XmlSource::OurWriter)) << error;
    EXPECT_FALSE(eng::checkXml(text).has_value());

    try {
        XmlSerializer::write(*chainOf(eng::kXmlDepthLimit + 1), "chain");
        // Reached only when the write did not throw, which would mean that a document the reader
        // refuses had been produced.
        ADD_FAILURE() << "written";
    } catch (const XmlWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("nests deeper than 256 levels"), std::string::npos) << e.what();
    }
}

// An XML parser turns a raw "\r" or "\r\n" into "\n", so carriage returns survive only as
// character references. In an attribute a raw line feed would become a space, so there it needs a
// reference too; in element text it can stay as it is.
TEST(XmlStrictRead, CarriageReturnsInTextsReadBackTheSame) {
    Item item;
    // Covers a carriage return alone, before a line feed and at the very end. The expected text is
    // a&#13;b&#13;, a line break, c, a line break, d&#13;.
    item.name = "a\rb\r\nc\nd\r";
    item.note = "x\ry\r\n";
    item.tags = {"\r", "\n", "\r\n"};
    const std::string text = XmlSerializer::write(item, "item");
    EXPECT_EQ(text.find('\r'), std::string::npos) << "no raw carriage return is written";
    EXPECT_NE(text.find("<name>a&#13;b&#13;\nc\nd&#13;</name>"), std::string::npos) << text;
    EXPECT_NE(text.find("note=\"x&#13;y&#13;&#10;\""), std::string::npos) << text;

    Item back;
    std::string error;
    ASSERT_TRUE(XmlSerializer::read(text, "item", back, error)) << error;
    EXPECT_EQ(back.name, item.name);
    EXPECT_EQ(back.note, item.note);
    EXPECT_EQ(back.tags, item.tags);
    // Writing the record that was read must give the identical text, so repeated saving does not
    // change a file.
    EXPECT_EQ(XmlSerializer::write(back, "item"), text);
}

// Attributes are matched to members in one pass over the node; the result is what a lookup per
// member gave.
TEST(XmlStrictRead, AttributesReadTheSameInAnyOrder) {
    Item item;
    // The text below has no note attribute, and a missing attribute must leave the member's value
    // alone and not reset it.
    item.note = "kept";
    std::string error;
    ASSERT_TRUE(
        XmlSerializer::read(R"(<item extra="1" speed="2.5" gold="3" other=""/>)", "item", item, error))
        << error;
    EXPECT_EQ(item.gold, 3);
    // 2.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(item.speed, 2.5f);
    EXPECT_EQ(item.note, "kept");

    // The first bad member in declared order is reported, wherever its attribute stands.
    EXPECT_FALSE(XmlSerializer::read(R"(<item speed="fast" gold="many"/>)", "item", item, error));
    EXPECT_EQ(error, "line 1: attribute \"gold\" of <item>: \"many\" is not a whole number");

    // A base record's attributes are matched in the same pass.
    Weapon weapon;
    ASSERT_TRUE(XmlSerializer::read(R"(<weapon damage="9" title="Spear"/>)", "weapon", weapon, error))
        << error;
    EXPECT_EQ(weapon.title, "Spear");
    EXPECT_EQ(weapon.damage, 9);

    // A node built in memory may hold an attribute twice: the first counts, as before.
    pugi::xml_document doc;
    // The node has to be built by hand, since a text with a repeated attribute is refused before
    // any record is filled.
    pugi::xml_node node = doc.append_child("item");
    node.append_attribute("gold") = "4";
    // "x" is not a whole number, so the read would fail if this second value were the one used.
    node.append_attribute("gold") = "x";
    Item twice;
    ASSERT_TRUE(XmlSerializer::readNode(node, twice, error)) << error;
    EXPECT_EQ(twice.gold, 4);
}

// This and the next two helpers fill a single member and leave the others at their defaults, so an
// error can only come from that member.
Item withName(std::string name) {
    Item item;
    item.name = std::move(name);
    return item;
}

Item withNote(std::string note) {
    Item item;
    item.note = std::move(note);
    return item;
}

Item withTags(std::vector<std::string> tags) {
    Item item;
    item.tags = std::move(tags);
    return item;
}

// Whatever the writer gives must pass the check every file read gets, and read back the same whether
// it is read as a file or as the writer's own text.
void expectReadsBack(const Item& item) {
    const std::string text = XmlSerializer::write(item, "item");
    EXPECT_FALSE(eng::checkXml(text).has_value()) << text;
    for (XmlSource from : {XmlSource::Outside, XmlSource::OurWriter}) {
        Item back;
        std::string error;
        // A failed ASSERT returns from this helper only; the calling test goes on, but the
        // remaining source is not tried.
        ASSERT_TRUE(XmlSerializer::read(text, "item", back, error, {}, from)) << error;
        EXPECT_EQ(back.name, item.name);
        EXPECT_EQ(back.note, item.note);
        EXPECT_EQ(back.tags, item.tags);
    }
}

// The error gives a path and a byte offset, both counted from zero. Attributes are marked with @
// and list entries carry their index.
TEST(XmlStrictWrite, TextsXmlCannotCarryAreRefusedNamingTheMember) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        Item item;
        std::string message;
    };
    std::vector<Case> cases;
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // \x01e would be the single byte 0x1E.
    cases.push_back({"control byte in element text",
                     withName("Ax\x01"
                              "e"),
                     "item/name holds U+0001 at byte 2"});
    cases.push_back(
        {"escape byte in an attribute", withNote("a\x1b[0m"), "item/@note holds U+001B at byte 1"});
    // The first entry is fine, so the index in tag[1] shows that the faulty entry is named and not
    // just the list.
    cases.push_back({"bytes that are not UTF-8 in a list entry", withTags({"ok", "b\xFFz"}),
                     "item/tag[1] holds byte 0xFF (not UTF-8) at byte 1"});
    // The s suffix keeps the bytes after the NUL; a plain literal would end at "ab" and there
    // would be nothing to refuse.
    cases.push_back({"a NUL in element text", withName("ab\0cd"s), "item/name holds U+0000 at byte 2"});
    cases.push_back({"a NUL in an attribute", withNote("\0x"s), "item/@note holds U+0000 at byte 0"});
    // These three bytes are valid UTF-8 for U+FFFF, which XML 1.0 still does not allow. U+FFFD,
    // one byte different, is allowed and is written in the next test.
    cases.push_back({"a noncharacter", withName("\xEF\xBF\xBF"), "item/name holds U+FFFF at byte 0"});
    for (const Case& c : cases) {
        try {
            XmlSerializer::write(c.item, "item");
            ADD_FAILURE() << c.what << ": written";
        } catch (const XmlWriteError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(XmlStrictWrite, TextsXmlCanCarryAreWrittenAsTheyAre) {
    // Mixes two-, three- and four-byte characters with DEL and markup. The literal &amp; must come
    // back as those five characters and not as a single ampersand.
    Item item = withName("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x9F \x7F ]]> &amp;");
    item.gold = 3;
    // A parser turns raw tabs and line breaks in an attribute into spaces, so this value comes
    // back unchanged only if they are written as references.
    item.note = "tab\there\nline\rreturn \"quoted\" <&>";
    // Empty and blank entries must neither be dropped nor trimmed, or the lists would differ when
    // compared.
    item.tags = {"", " ", "\r\n", "\xEF\xBF\xBD"};
    expectReadsBack(item);
}

// Self-serialising types write through pugixml directly; what they add is judged the same way.
struct Raw {
    std::string elementName = "entry";
    std::string attributeName = "key";
    bool twice = false;
    bool comment = false;
    // pugixml takes any string as a name and lets an attribute be added twice, so faults put in
    // here reach the serializer unnoticed.
    void writeXml(pugi::xml_node& node) const {
        pugi::xml_node child = node.append_child(elementName.c_str());
        child.append_attribute(attributeName.c_str()).set_value("1");
        if (twice) {
            child.append_attribute(attributeName.c_str()).set_value("2");
        }
        if (comment) {
            node.append_child(pugi::node_comment).set_value(" a \x01 b ");
        }
    }
    // Accepts any node without looking at it; the tests here only write a Raw.
    bool readXml(const pugi::xml_node&, std::string&) { return true; }
};

Raw raw(std::string elementName, std::string attributeName, bool twice = false, bool comment = false) {
    Raw r;
    r.elementName = std::move(elementName);
    r.attributeName = std::move(attributeName);
    r.twice = twice;
    r.comment = comment;
    return r;
}

TEST(XmlStrictWrite, NamesAndStructureOfSelfWrittenNodesAreJudged) {
    struct Case {
        const char* what;
        Raw raw;
        const char* message;  // nothing when it is written
    };
    // The multiplication sign \xC3\x97 is valid UTF-8 but may not stand in an XML name, unlike the
    // accented letters above it.
    const Case cases[] = {
        {"plain names", raw("entry", "key"), nullptr},
        {"names beyond ASCII", raw("\xC3\xA9l\xC3\xA9ment", "cl\xC3\xA9"), nullptr},
        {"an element name with a space", raw("two words", "key"),
         "raw would hold an element named \"two words\""},
        {"an element name starting with a digit", raw("1st", "key"),
         "raw would hold an element named \"1st\""},
        {"an empty attribute name", raw("entry", ""), "raw/entry would hold an attribute named \"\""},
        {"a repeated attribute", raw("entry", "key", true),
         "raw/entry would hold the attribute \"key\" twice"},
        {"a name beyond ASCII that is no name", raw("\xC3\x97", "key"), "not well-formed"},
        {"a comment XML refuses", raw("entry", "key", false, true), "not well-formed"},
    };
    for (const Case& c : cases) {
        try {
            const std::string text = XmlSerializer::write(c.raw, "raw");
            // A null message marks a case that must be written, so getting here with a message set
            // is a failure.
            EXPECT_EQ(c.message, nullptr) << c.what << ": written";
            EXPECT_FALSE(eng::checkXml(text).has_value()) << c.what;
        } catch (const XmlWriteError& e) {
            // Has to be an ASSERT: going on with a null message would pass a null pointer to find
            // below.
            ASSERT_NE(c.message, nullptr) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace plat::stricttest
