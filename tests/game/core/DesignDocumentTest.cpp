/*
 * Holds the readers of the design documents to strict input: misspelt names, malformed XML and too
 * deep nesting must each be reported with document and line. One table pairs every document with a
 * reader behind a common signature; the misspelling cases look readers up in it by name, and the
 * shipped documents are checked by walking all of it. Readers pass their faults out through the
 * errors vector, and most tests compare these word for word. A change to a message, or to the
 * names a reader knows, therefore has to be repeated in the expected texts here.
 */
#include "game/core/DesignDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/animals/NPCCollection.h"
#include "game/core/DefaultCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/NISTDate.h"
#include "game/core/RecipeCollection.h"
#include "game/core/SceneCollection.h"
#include "game/core/TestCollection.h"
#include "game/economy/ShopCollection.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/QuestCollection.h"
#include "game/world/ResourcesCollection.h"

namespace {

using Reader = std::function<bool(std::string_view, const std::string&, std::vector<std::string>&)>;

// Gives collection classes of different types one signature by reducing the result of
// C::LoadFromText to whether it is null. The loaded collection is not handed on, so callers judge
// a load by this flag and the errors.
template <class C>
Reader readerOf() {
    return [](std::string_view text, const std::string& source, std::vector<std::string>& errors) {
        return C::LoadFromText(text, source, errors) != nullptr;
    };
}

// Every reader of a design document, by the document it reads.
const std::vector<std::pair<std::string, Reader>>& readers() {
    // Built once, on the first call, and never changed afterwards, so the references that
    // readerFor hands out stay valid. The three shop documents share one reader class and differ
    // only in the name that their messages carry.
    static const std::vector<std::pair<std::string, Reader>> all = {
        {"data/items", readerOf<ItemCollection>()},
        {"data/recipes", readerOf<RecipeCollection>()},
        {"data/scenes", readerOf<SceneCollection>()},
        {"data/npcs", readerOf<NPCCollection>()},
        {"data/default_value", readerOf<DefaultCollection>()},
        {"data/test", readerOf<TestCollection>()},
        {"data/resources", readerOf<ResourcesCollection>()},
        {"data/shopA", readerOf<ShopCollection>()},
        {"data/shopB", readerOf<ShopCollection>()},
        {"data/shopIOS", readerOf<ShopCollection>()},
        {"data/quests", readerOf<Veldrin::Interface::Game::Quests::QuestCollection>()},
        {"data/incendent", readerOf<Veldrin::Incendent::IncendentConfigCollection>()},
        {"data/time_servers",
         [](std::string_view text, const std::string& source, std::vector<std::string>& errors) {
             // ReadServers returns a list and not a pointer, so at least one server read stands
             // for success.
             return !NISTDate::ReadServers(text, source, errors).empty();
         }},
    };
    return all;
}

// The search result is dereferenced without comparing it to the end, so the name passed in must be
// one of the table's, spelt exactly as there.
const Reader& readerFor(const std::string& document) {
    const auto& all = readers();
    return std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.first == document; })->second;
}

// A misspelt name is a fault with its file and line and the names the reader knows there.
TEST(DesignDocumentNames, AnUnknownElementOrAttributeIsNamedWithItsLineInEveryReader) {
    const struct {
        const char* document;
        std::string text;
        std::string error;
    } cases[] = {
        {"data/items",
         "<item_templates>\n  <item_template item_id=\"1\" name=\"Axe\" max_stak=\"5\"/>\n</item_templates>",
         "data/items:2: unknown attribute \"max_stak\" of <item_template> (known: item_id, name, slot, type, "
         "remove_type, max_stack, durability)"},
        {"data/items",
         "<item_templates>\n  <item_template item_id=\"1\" name=\"Axe\">\n    <stats>\n      <stat "
         "nme=\"hp\"/>"
         "\n    </stats>\n  </item_template>\n</item_templates>",
         "data/items:4: unknown attribute \"nme\" of <stat> (known: name, value, type)"},
        {"data/scenes",
         "<scene_templates>\n  <scene_template name=\"A\" use_wether=\"true\"/>\n</scene_templates>",
         "data/scenes:2: unknown attribute \"use_wether\" of <scene_template> (known: name, use_weather, "
         "use_pet, "
         "can_build)"},
        {"data/npcs",
         "<npc_templates>\n  <npc_template npc_id=\"1\" name=\"Dodo\">\n    <stat max_hp=\"5\"/>\n"
         "  </npc_template>\n</npc_templates>",
         "data/npcs:3: unknown element <stat> in <npc_template> (known: ai, stats, properties, list, "
         "drop_item, tame)"},
        {"data/default_value",
         "<default>\n  <ArmorK>1</ArmorK>\n  <SAVE_INTERVALL>5</SAVE_INTERVALL>\n</default>",
         "data/default_value:3: unknown element <SAVE_INTERVALL> in <default> (known: ArmorK, WeaponK, "
         "DEFAULT_HP, "
         "DEFAULT_FOOD, DEFAULT_OXYGEN, DEFAULT_ATTACK, DEFAULT_ATTACK_SPEED, DEFAULT_ATTACK_RANGE, "
         "DEFAULT_ATTACK_RANGE_WATER_KOEFF, DEFAULT_DEFENSE, RESOURCE_COLLECT_SPEED, NPC_ATTACK_DELAY, "
         "SAVE_INTERVAL, "
         "SAVE_TRASH_INTERVAL)"},
        {"data/resources",
         "<resource_templates>\n  <resource_template resource_id=\"1\" name=\"Palm\">\n"
         "    <add_item item_nam=\"Wood\" amount=\"1\"/>\n  </resource_template>\n</resource_templates>",
         "data/resources:3: unknown attribute \"item_nam\" of <add_item> (known: item_name, amount, weight)"},
        {"data/shopA", "<shop_templates>\n  <shop_template name=\"Gold\" prize=\"5\"/>\n</shop_templates>",
         "data/shopA:2: unknown attribute \"prize\" of <shop_template> (known: category, name, type, "
         "currency, conduct, time, cost, isIgnore, ribbon)"},
        {"data/quests", "<quests>\n  <quest id=\"1\">\n    <objectiv thing=\"ITEM\"/>\n  </quest>\n</quests>",
         "data/quests:3: unknown element <objectiv> in <quest> (known: prev_quests, next_quests, objective)"},
        {"data/incendent",
         "<incindent_collections>\n  <incindent_lists name=\"L\">\n    <incendent name=\"Q\">\n"
         "      <complete>\n        <action xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:type=\"destruction\" amout=\"3\"/>\n      </complete>\n    </incendent>\n  </incindent_lists>\n"
         "</incindent_collections>",
         "data/incendent:5: unknown attribute \"amout\" of <action> (known: amount, max_amount, "
         "current_amount, check, "
         "icon, desc, weight, currency_skip, cost, switch, skipped, accumulate, takeaway, timer_guid)"},
        {"data/time_servers", "<time_servers>\n  <host>a</host>\n  <server>b</server>\n</time_servers>",
         "data/time_servers:2: unknown element <host> in <time_servers> (known: server)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        // The document's name is also passed as the source, which is why every expected message
        // begins with it. The returned flag is ignored, since a misspelt name need not make the
        // whole load fail.
        readerFor(c.document)(c.text, c.document, errors);
        // Looks for the exact message anywhere in the list, because a text this short may cause
        // other faults as well. On failure the first fault is printed, or a note that there was
        // none.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end())
            << (errors.empty() ? std::string("no fault") : errors.front());
    }
}

// A misspelt ingredient would leave the recipe needing nothing: the recipe is left out instead.
TEST(DesignDocumentNames, ARecipeWithAMisspeltIngredientIsNotReadAsAFreeRecipe) {
    const std::string text =
        "<recipe_templates>\n"
        "  <recipe_template name=\"Rope\" product_item_count=\"1\" type_tabs=\"Resources\">\n"
        "    <ingridient name=\"Fiber\" count=\"3\"/>\n"
        "  </recipe_template>\n"
        "  <recipe_template name=\"Brick\" product_item_count=\"1\" type_tabs=\"Resources\">\n"
        "    <ingredient name=\"Stone\" count=\"3\"/>\n"
        "  </recipe_template>\n"
        "</recipe_templates>";
    std::vector<std::string> errors;
    auto recipes = RecipeCollection::LoadFromText(text, "data/recipes", errors);
    ASSERT_NE(recipes, nullptr);
    EXPECT_EQ(recipes->GetRecipe("Rope"), nullptr);
    ASSERT_NE(recipes->GetRecipe("Brick"), nullptr);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "data/recipes:3: unknown element <ingridient> in <recipe_template> (known: ingredient)",
                  "data/recipes:2: recipe \"Rope\" holds a name this reader does not know, perhaps a "
                  "misspelt ingredient; skipped"}));
}

// The readers' lists of names agree with what the game ships: no shipped document has a name its
// reader would skip.
TEST(DesignDocumentNames, TheShippedDocumentsHoldOnlyNamesTheirReadersKnow) {
    for (const auto& [document, reader] : readers()) {
        // The table's names double as paths below the content directory, without the extension, so
        // a new entry needs a shipped file of the same name.
        std::ifstream in(std::string(ISLAND_CONTENT_DIR) + "/" + document + ".xml");
        ASSERT_TRUE(in) << document;
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> errors;
        EXPECT_TRUE(reader(text.str(), document, errors)) << document;
        // Only faults about unknown names fail here; the load itself must succeed, but other
        // complaints in the list are let through.
        for (const std::string& e : errors) {
            EXPECT_EQ(e.find("unknown"), std::string::npos) << e;
        }
    }
}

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
    // Builds a text whose elements nest exactly the given number of levels, the root included,
    // hence loops that start at 1. Each <x> opens on a new line, so level n stands on line n,
    // while all closing tags share the last line.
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
    // 256 levels is the deepest text still accepted. The 255 unknown elements inside the root give
    // one fault, not 255.
    EXPECT_NE(RecipeCollection::LoadFromText(nested(256), "data/recipes", errors), nullptr);
    // No fault of depth: only the outermost unknown element, whose content is not looked into.
    EXPECT_EQ(errors,
              std::vector<std::string>{
                  "data/recipes:2: unknown element <x> in <recipe_templates> (known: recipe_template)"});
    errors.clear();
    EXPECT_EQ(
        DesignDocument::Read<DefaultCollection>(nested(100000), "data/default_value", DesignNames{}, errors,
                                                [](DefaultCollection&, const pugi::xml_node&) {}),
        nullptr);
    EXPECT_EQ(errors,
              std::vector<std::string>{"data/default_value:257: elements nest deeper than 256 levels"});
}

}  // namespace
