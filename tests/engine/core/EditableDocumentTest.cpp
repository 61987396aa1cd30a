/*
 * Checks an XML scene document that can be edited and written back with its layout kept. Tests
 * parse a text, find objects by slash-separated path, edit them through the document and compare
 * the complete output, so a blank or line end out of place fails. Objects hold their fields in
 * components, while placed templates take changed fields as set overrides. The string comparisons
 * are the specification of the layout: changing how the writer indents means changing them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EditableDocument.h"

namespace {

// Opened as binary so that line ends reach the byte-for-byte comparison untranslated.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reports a parse failure but still returns the null pointer, since a fatal assertion can't be
// used in a function that returns a value.
std::unique_ptr<eng::EditableDocument> parsed(const std::string& text) {
    std::string error;
    auto doc = eng::EditableDocument::parse("scenes/Fixture.xml", text, error);
    EXPECT_TRUE(doc) << error;
    return doc;
}

// Every scene and template the game ships comes back byte for byte: comments, blank lines, entities
// and <a></a> included.
TEST(EditableDocument, ShippedDocumentsWriteBackUnchanged) {
    // Counted so that the test can't pass by finding no documents.
    int documents = 0;
    for (const char* folder : {"scenes", "prefabs", "prefab"}) {
        // The iterator throws when its folder is missing, so the three folders must exist in the
        // content directory.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(ISLAND_CONTENT_DIR) / folder)) {
            if (entry.path().extension() != ".xml") {
                continue;
            }
            const std::string text = readFile(entry.path());
            std::string error;
            auto doc = eng::EditableDocument::parse(entry.path().string(), text, error);
            ASSERT_TRUE(doc) << error;
            // Compared inside EXPECT_TRUE so that a failure prints the path and not two whole
            // documents.
            EXPECT_TRUE(doc->write() == text) << entry.path();
            ++documents;
        }
    }
    EXPECT_GT(documents, 0);
}

// Mixes the forms the writer has to keep apart: a comment, a component with its field on one line,
// a self-closing object, an empty one with an end tag, and an escaped name. The tests compare its
// exact text, so its blanks matter.
constexpr const char* kFixture = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- three objects -->
<scene>
  <object name="Trees" position="0,0,0">
    <component type="SetOnGround"><field name="coeff" value="0.5"/></component>
    <object name="Tree_01" position="1,2,3"/>
    <object name="Rock" position="4,0,4"></object>
  </object>
  <instance template="prefabs/animals/Raptor" name="Raptor &amp; co"/>
</scene>
)";

TEST(EditableDocument, FixtureWritesBackUnchangedAndFindsObjectsByPath) {
    auto doc = parsed(kFixture);
    EXPECT_EQ(doc->write(), kFixture);
    // Paths use the name as a reader sees it, with the entity already turned into an ampersand.
    pugi::xml_node raptor = doc->findObject("Raptor & co");
    ASSERT_TRUE(raptor);
    EXPECT_EQ(eng::EditableDocument::pathOf(doc->findObject("Trees/Rock")), "Trees/Rock");
    EXPECT_FALSE(doc->findObject("Trees/Nothing"));
    // Lookup starts at the root and doesn't search deeper levels, so Rock is found only as
    // Trees/Rock.
    EXPECT_FALSE(doc->findObject("Rock"));
    EXPECT_EQ(doc->field(doc->findObject("Trees"), "SetOnGround", "coeff"), "0.5");
    // A field that isn't there reads as an empty string, not as an error.
    EXPECT_EQ(doc->field(raptor, "AnimalObject", "uniqueId"), "");
}

// Edits land in the places a designer would write them, indented as their neighbours.
TEST(EditableDocument, EditsWriteTheChangedDocument) {
    auto doc = parsed(kFixture);
    pugi::xml_node trees = doc->findObject("Trees");
    doc->setAttribute(doc->findObject("Trees/Tree_01"), "position", "1,1.5,3");
    // The quotes in the value must come out as entities, or they would end the attribute early.
    doc->setField(trees, "SetOnGround", "coeff", "\"1\"");
    // The target is a placed template, so instead of a component it gains a set element whose
    // path, a dot, means the instance itself.
    doc->setField(doc->findObject("Raptor & co"), "AnimalObject", "uniqueId", "30001");
    // The second argument is the new parent. Rock had no children, so it has to open up over
    // several lines, and Tree_01 moves one level further in.
    doc->move(doc->findObject("Trees/Tree_01"), doc->findObject("Trees/Rock"));
    // Appended as the last child and then moved to the front, which is why it stands above Trees
    // in the output.
    pugi::xml_node added = doc->append(doc->root(), "instance");
    doc->setAttribute(added, "template", "prefabs/world/Stone");
    doc->moveFirst(added);
    EXPECT_EQ(doc->write(), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- three objects -->
<scene>
  <instance template="prefabs/world/Stone"/>
  <object name="Trees" position="0,0,0">
    <component type="SetOnGround"><field name="coeff" value="&quot;1&quot;"/></component>
    <object name="Rock" position="4,0,4">
      <object name="Tree_01" position="1,1.5,3"/>
    </object>
  </object>
  <instance template="prefabs/animals/Raptor" name="Raptor &amp; co">
    <set path="." component="AnimalObject" field="uniqueId" value="30001"/>
  </instance>
</scene>
)");
    doc->remove(doc->findObject("Trees"));
    // The instance has no name attribute, so it is found by the last part of its template path.
    doc->remove(doc->findObject("Stone"));
    EXPECT_EQ(doc->write(), R"(<?xml version="1.0" encoding="utf-8"?>
<!-- three objects -->
<scene>
  <instance template="prefabs/animals/Raptor" name="Raptor &amp; co">
    <set path="." component="AnimalObject" field="uniqueId" value="30001"/>
  </instance>
</scene>
)");
}

// A reference is written as one, in place of a value the field held before.
TEST(EditableDocument, ReferenceFieldsAreWrittenAsRefs) {
    auto doc = parsed(
        R"(<scene><object name="A"><component type="X"><field name="f" value="1"/></component></object></scene>)");
    // The last argument names the attribute to write. The old value attribute must go, or the
    // field would hold both a value and a reference.
    doc->setField(doc->findObject("A"), "X", "f", "B/C", "ref");
    EXPECT_EQ(
        doc->write(),
        R"(<scene><object name="A"><component type="X"><field name="f" ref="B/C"/></component></object></scene>)");
}

// List fields are read and written as items, in the layout they stood in; a placed template's list
// goes in an override; nothing else moves.
TEST(EditableDocument, ListFieldsAreReadAndWrittenAsItems) {
    // Three starting points: a list on one line, a list with an item per line, and a placed
    // template with no list yet.
    auto doc = parsed(R"(<scene>
  <object name="A"><component type="MeshRenderer"><field name="sharedMaterials"><item value="m/a"/><item value="m/b"/></field></component></object>
  <object name="B">
    <component type="SceneContext"><field name="installers">
      <item ref="A"/>
    </field></component>
  </object>
  <instance template="prefabs/world/Stone" name="C"/>
</scene>
)");
    pugi::xml_node a = doc->findObject("A");
    pugi::xml_node b = doc->findObject("B");
    EXPECT_EQ(doc->listField(a, "MeshRenderer", "sharedMaterials"), (std::vector<std::string>{"m/a", "m/b"}));
    EXPECT_EQ(doc->listField(b, "SceneContext", "installers"), (std::vector<std::string>{"A"}));
    // A list that isn't there reads as empty, just as a single field does.
    EXPECT_TRUE(doc->listField(a, "MeshRenderer", "color").empty());
    // The new list replaces the old one rather than adding to it: two items become one, still on
    // the same line.
    doc->setListField(a, "MeshRenderer", "sharedMaterials", {"m/c"});
    // This list had its items on lines of their own, so the added one gets a line at the same
    // depth, with its ampersand escaped.
    doc->setListField(b, "SceneContext", "installers", {"A", "C & D"}, "ref");
    doc->setListField(doc->findObject("C"), "MeshRenderer", "sharedMaterials", {"m/a", "m/b"});
    EXPECT_EQ(doc->write(), R"(<scene>
  <object name="A"><component type="MeshRenderer"><field name="sharedMaterials"><item value="m/c"/></field></component></object>
  <object name="B">
    <component type="SceneContext"><field name="installers">
      <item ref="A"/>
      <item ref="C &amp; D"/>
    </field></component>
  </object>
  <instance template="prefabs/world/Stone" name="C">
    <set path="." component="MeshRenderer" field="sharedMaterials"><item value="m/a"/><item value="m/b"/></set>
  </instance>
</scene>
)");
    // An empty list leaves a self-closing field behind; the field itself isn't removed.
    doc->setListField(a, "MeshRenderer", "sharedMaterials", {});
    EXPECT_NE(doc->write().find(R"(<field name="sharedMaterials"/>)"), std::string::npos);
}

// A new component follows the object's components, on their line or one of its own as they stand,
// and comes before the child objects.
TEST(EditableDocument, AddedComponentsFollowTheObjectsComponents) {
    // Inline has its component on the object's own line, Lined has one on a separate line and a
    // child after it, Parent has only a child, and Empty must first change from a self-closing tag
    // to an open one.
    auto doc = parsed(R"(<scene>
  <object name="Inline"><component type="Image"/></object>
  <object name="Lined">
    <component type="Image"/>
    <object name="Child"/>
  </object>
  <object name="Parent">
    <object name="Child"/>
  </object>
  <object name="Empty"/>
</scene>
)");
    for (const char* path : {"Inline", "Lined", "Parent", "Empty"}) {
        doc->addComponent(doc->findObject(path), "LowEffectUpdateSize");
    }
    EXPECT_EQ(doc->write(), R"(<scene>
  <object name="Inline"><component type="Image"/><component type="LowEffectUpdateSize"/></object>
  <object name="Lined">
    <component type="Image"/>
    <component type="LowEffectUpdateSize"/>
    <object name="Child"/>
  </object>
  <object name="Parent">
    <component type="LowEffectUpdateSize"/>
    <object name="Child"/>
  </object>
  <object name="Empty">
    <component type="LowEffectUpdateSize"/>
  </object>
</scene>
)");
}

// A blank before a tag's end stays while the tag keeps its form; one that gains children ends plainly.
TEST(EditableDocument, BlanksBeforeATagsEndStayWithItsForm) {
    auto doc = parsed("<scene >\n  <object name=\"A\" />\n  <object name=\"B\" />\n</scene>\n");
    // Only B is edited. A keeps the blank before its slash, while B loses its own because the tag
    // now ends in a plain bracket.
    doc->addComponent(doc->findObject("B"), "Image");
    EXPECT_EQ(doc->write(),
              "<scene >\n  <object name=\"A\" />\n  <object name=\"B\">\n    <component type=\"Image\"/>\n"
              "  </object>\n</scene>\n");
}

TEST(EditableDocument, TextRoundTripsThroughEscapes) {
    // Covers the five named entities, a decimal and a hexadecimal reference (233 becomes the UTF-8
    // bytes C3 A9, 41 the letter A), and an unknown entity and a lone ampersand, which stay as
    // they are. The literal is split before the A because A is a hex digit and would be read as
    // part of the escape.
    const struct {
        const char* raw;
        const char* text;
    } cases[] = {{"a&amp;b", "a&b"},
                 {"&lt;&gt;&quot;&apos;", "<>\"'"},
                 {"&#233;&#x41;",
                  "\xC3\xA9"
                  "A"},
                 {"&unknown; &", "&unknown; &"}};
    for (const auto& c : cases) {
        EXPECT_EQ(eng::EditableDocument::unescape(c.raw), c.text) << c.raw;
    }
    // The order matters: text escaped first and unescaped after must come back whole, line end
    // included.
    EXPECT_EQ(eng::EditableDocument::unescape(eng::EditableDocument::escape("<a & \"b\"\n>")),
              "<a & \"b\"\n>");
}

TEST(EditableDocument, MalformedXmlNamesTheFile) {
    std::string error;
    // The inner object is never closed. The path is only a label for messages here, since parse
    // gets the text directly.
    EXPECT_FALSE(eng::EditableDocument::parse("scenes/Broken.xml", "<scene><object></scene>", error));
    EXPECT_NE(error.find("scenes/Broken.xml"), std::string::npos) << error;
}

}  // namespace
