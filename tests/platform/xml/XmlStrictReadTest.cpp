#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml/XmlSerializer.h"

namespace plat::stricttest {

struct Item {
    int gold = 0;
    float speed = 0;
    std::optional<std::string> note;
    std::string name;
    std::vector<std::string> tags;
    static constexpr const char* xmlType = "item";
    static void xml(XmlMap<Item>& m) {
        m.attribute("gold", &Item::gold);
        m.attribute("speed", &Item::speed);
        m.attribute("note", &Item::note);
        m.element("name", &Item::name);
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
        m.base<Named>();
        m.attribute("damage", &Weapon::damage);
    }
};

// A record that holds itself: each level of the document is one level of the reader's recursion.
struct Chain {
    int n = 0;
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
        const std::string expected = "items.xml:" + std::to_string(c.line) + ": " + c.message;
        EXPECT_EQ(error.substr(0, expected.size()), expected) << c.what << ": " << error;
    }
}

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
    ASSERT_TRUE(XmlSerializer::read(chainText(256), "chain", chain, error, "deep.xml")) << error;
    EXPECT_EQ(chainLength(chain), 256);

    for (int levels : {257, 100000}) {
        Chain deep;
        deep.n = 7;
        EXPECT_FALSE(XmlSerializer::read(chainText(levels), "chain", deep, error, "deep.xml")) << levels;
        // Line 1 holds the root; each level after it starts a line.
        EXPECT_EQ(error, "deep.xml:257: elements nest deeper than 256 levels") << levels;
        EXPECT_EQ(deep.n, 7);
        EXPECT_EQ(deep.next, nullptr);
    }

    // The limit holds for documents read a node at a time too.
    XmlDocument doc;
    EXPECT_FALSE(doc.load(chainText(257), "design.xml", error));
    EXPECT_EQ(error, "design.xml:257: elements nest deeper than 256 levels");
}

TEST(XmlStrictRead, CarriageReturnsInTextsReadBackTheSame) {
    Item item;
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
    EXPECT_EQ(XmlSerializer::write(back, "item"), text);
}

// Attributes are matched to members in one pass over the node; the result is what a lookup per
// member gave.
TEST(XmlStrictRead, AttributesReadTheSameInAnyOrder) {
    Item item;
    item.note = "kept";
    std::string error;
    ASSERT_TRUE(
        XmlSerializer::read(R"(<item extra="1" speed="2.5" gold="3" other=""/>)", "item", item, error))
        << error;
    EXPECT_EQ(item.gold, 3);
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
    pugi::xml_node node = doc.append_child("item");
    node.append_attribute("gold") = "4";
    node.append_attribute("gold") = "x";
    Item twice;
    ASSERT_TRUE(XmlSerializer::readNode(node, twice, error)) << error;
    EXPECT_EQ(twice.gold, 4);
}

}  // namespace plat::stricttest
