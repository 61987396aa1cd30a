#include "game/core/DesignDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/DefaultCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/RecipeCollection.h"

namespace {

// A document that is not XML is refused as a whole with its line, not read with the bad entry
// skipped as unknown or its bytes taken into a name.
TEST(DesignDocumentStrict, ADocumentThatIsNotXmlIsRefusedWithItsLine) {
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"control byte in an item name",
         "<item_templates>\n  <item_template item_id=\"1\" name=\"Axe\"/>\n"
         "  <item_template item_id=\"2\" name=\"Ro\x02pe\"/>\n</item_templates>",
         "data/items:3: malformed XML: not well-formed (invalid token)"},
        {"garbled element name",
         "<item_templates>\n  <item_templ\xFFte item_id=\"1\" name=\"Axe\"/>\n</item_templates>",
         "data/items:2: malformed XML: not well-formed (invalid token)"},
        {"< in an attribute",
         "<item_templates>\n\n  <item_template item_id=\"1\" name=\"<Axe\"/>\n</item_templates>",
         "data/items:3: malformed XML: not well-formed (invalid token)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(ItemCollection::LoadFromText(c.text, "data/items", errors), nullptr) << c.what;
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.what;
    }
}

TEST(DesignDocumentStrict, NestingIsLimited) {
    auto nested = [](int levels) {
        std::string text = "<recipe_templates>";
        for (int i = 1; i < levels; ++i) {
            text += "\n<x>";
        }
        for (int i = 1; i < levels; ++i) {
            text += "</x>";
        }
        return text + "</recipe_templates>";
    };
    std::vector<std::string> errors;
    EXPECT_NE(RecipeCollection::LoadFromText(nested(256), "data/recipes", errors), nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(DesignDocument::Read<DefaultCollection>(nested(100000), "data/default_value", errors,
                                                      [](DefaultCollection&, const pugi::xml_node&) {}),
              nullptr);
    EXPECT_EQ(errors,
              std::vector<std::string>{"data/default_value:257: elements nest deeper than 256 levels"});
}

}  // namespace
