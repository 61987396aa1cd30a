// The shipped content against itself and against the code: names that one document or the code uses
// must be defined where the game looks them up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "game/animals/NPCCollection.h"
#include "game/core/Currency.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/core/RecipeCollection.h"
#include "game/core/SceneCollection.h"
#include "game/economy/ShopCollection.h"
#include "game/player/StatEnum.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

// The path is fixed when the test is built, so the source tree must still be in that place when it
// runs.
const fs::path& sourceRoot() {
    static const fs::path root = fs::path(ISLAND_SOURCE_DIR);
    return root;
}

// A file that cannot be opened gives an empty string and no error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names come from the engine's reflection table, so a value added there is checked without a
// change here.
template <class E>
std::vector<std::string> enumNames() {
    std::vector<std::string> names;
    for (const auto& [name, value] : eng::EnumNames<E>::entries) {
        names.emplace_back(name);
    }
    return names;
}

// A text key as the code writes it: a string literal that starts with "#". One followed by "+" is
// only the start of keys built at run time.
struct KeyUse {
    std::string text;
    bool prefix = false;
    std::string where;  // file:line
};

// The cast matters: isalnum is undefined for negative values, and bytes above 127 can be negative
// in a plain char.
bool isKeyChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The string literals of a C++ source, comments and character literals skipped.
void scanKeys(const fs::path& file, std::vector<KeyUse>& uses) {
    // One pass over the raw text, not a real parser. Each branch leaves i on the last character it
    // has dealt with, because the loop's own step then moves past it.
    const std::string text = readFile(file);
    const std::string name = fs::relative(file, sourceRoot()).string();
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops one short of the line break, so the next turn sees it and counts the line.
            // With no line break left, i ends on the last character and the loop is over.
            i = std::min(text.find('\n', i), text.size()) - 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // The jump passes over any line breaks inside the comment, so they are counted here to
            // keep the reported line numbers right. An unclosed comment runs to the end of the
            // text.
            const std::size_t end = std::min(text.find("*/", i + 2), text.size());
            line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                                                text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
            i = end + 1;
        } else if (c == '\'') {
            // Lands on the closing quote: two on for 'a', three for an escape such as '\\n'.
            // Without this branch the character '\"' would be taken for the start of a string.
            i += text[i + 1] == '\\' ? 3 : 2;
        } else if (c == '"') {
            std::string literal;
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                // The backslash is dropped and the next character taken as it stands, so an
                // escaped quote does not end the literal.
                if (text[j] == '\\') {
                    ++j;
                }
                literal += text[j];
            }
            i = j;
            // Keeps only \"#\" followed by letters, digits and underscores. A lone \"#\" passes
            // too, as all_of is true for an empty range, and it has to: the creature names are
            // built from it.
            if (literal.empty() || literal[0] != '#' ||
                !std::all_of(literal.begin() + 1, literal.end(), isKeyChar)) {
                continue;
            }
            // Looks past spaces and line breaks, so a plus on the next line counts. It must be the
            // first thing after the literal: \"#Stat_\" + name is a start, while
            // std::string(\"#Stat_\") + name is taken for a whole key.
            const std::size_t next = text.find_first_not_of(" \t\r\n", j + 1);
            const bool prefix = next != std::string::npos && text[next] == '+';
            uses.push_back({literal, prefix, name + ":" + std::to_string(line)});
        }
    }
}

// Only the game folder is walked, so keys in the tests themselves do not count as used.
std::vector<KeyUse> keysUsedByTheGame() {
    std::vector<KeyUse> uses;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / "game")) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            scanKeys(entry.path(), uses);
        }
    }
    return uses;
}

class ShippedContentTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        items = ParseObjects::instance().items();
        recipes = ParseObjects::instance().recipes();
        npcs = ParseObjects::instance().npcs();
        scenes = ParseObjects::instance().scene();
        // When this fails, googletest skips the test body, so the tests can use the four pointers
        // without checking them.
        ASSERT_TRUE(items && recipes && npcs && scenes) << "a shipped design document does not load";
    }

    bool isItem(const std::string& name) const { return items->GetTemplate(name) != nullptr; }

    std::shared_ptr<ItemCollection> items;
    std::shared_ptr<RecipeCollection> recipes;
    std::shared_ptr<NPCCollection> npcs;
    std::shared_ptr<SceneCollection> scenes;
};

TEST_F(ShippedContentTest, DesignDocumentsLoadWithoutDataErrors) {
    // There is no loading step here because SetUp has already asked for the documents. The test
    // just reads what was logged, and a single warning is enough to fail it.
    for (const eng::Log::Line& line : log.lines()) {
        EXPECT_LT(line.level, eng::Log::Level::Warning) << line.text;
    }
}

TEST_F(ShippedContentTest, RecipesAndCreaturesNameExistingItems) {
    // Written out by hand, so a new crafting tab must be added here before recipes can use it.
    const std::set<std::string> tabs = {"Resources", "Weapon", "Buildings", "Clothes", "Other"};
    ASSERT_FALSE(recipes->Recipes.empty());
    for (const auto& recipe : recipes->Recipes) {
        SCOPED_TRACE("recipe " + recipe->recipe_name);
        EXPECT_TRUE(isItem(recipe->recipe_name)) << "the product";
        // An empty place is allowed and means that the recipe names no station.
        EXPECT_TRUE(recipe->craft_place.empty() || isItem(recipe->craft_place))
            << "the station " << recipe->craft_place;
        EXPECT_TRUE(tabs.count(recipe->type)) << "listed under no tab: " << recipe->type;
        EXPECT_FALSE(recipe->ingredient.empty());
        for (const auto& ingredient : recipe->ingredient) {
            EXPECT_TRUE(isItem(ingredient.item_name)) << "the ingredient " << ingredient.item_name;
            EXPECT_GT(ingredient.item_count, 0) << ingredient.item_name;
        }
    }
    for (const auto& npc : npcs->NPCs) {
        SCOPED_TRACE("creature " + npc->name);
        for (const auto& group : npc->list) {
            for (const auto& drop : group.items) {
                EXPECT_TRUE(isItem(drop.name)) << "the drop " << drop.name;
            }
        }
        for (const auto& drop : npc->drop_item) {
            EXPECT_TRUE(isItem(drop.name)) << "the drop " << drop.name;
        }
        EXPECT_TRUE(npc->tame.item.empty() || isItem(npc->tame.item)) << "the taming item " << npc->tame.item;
    }
    // A modifier's targets are item types or item names; a misspelt name would match nothing.
    for (const auto& item : items->Items) {
        for (const auto& modifier : item->stats_modify) {
            // The list is split by the game's own function, then each target goes through the same
            // item lookup as the names above.
            for (const std::string& target : ItemStatModify::PaseToStringList(modifier.modify)) {
                EXPECT_TRUE(isItem(target)) << item->itemName << " modifies " << target;
            }
        }
    }
}

// Every test group's shop catalogue reads, and sells only defined items.
TEST_F(ShippedContentTest, TheShopCataloguesSellExistingItems) {
    // The letters are joined to the path, giving data/shopA, data/shopB and data/shopIOS. A new
    // group is not checked until it is added here.
    for (const char* group : {"A", "B", "IOS"}) {
        SCOPED_TRACE(std::string("data/shop") + group);
        std::shared_ptr<ShopCollection> shop =
            ShopCollection::LoadFromTextAsset(std::string("data/shop") + group);
        ASSERT_TRUE(shop);
        EXPECT_FALSE(shop->Templates.empty());
        for (const auto& entry : shop->Templates) {
            for (const auto& line : entry->items) {
                EXPECT_TRUE(isItem(line.name)) << entry->name << " sells " << line.name;
            }
        }
    }
    // The log also holds the lines from SetUp, so a warning about a design document fails this
    // test as well.
    for (const eng::Log::Line& line : log.lines()) {
        EXPECT_LT(line.level, eng::Log::Level::Warning) << line.text;
    }
}

// Region scenes named by the scene document that have not been built yet. Remove a name here once
// its scene is in content/scenes.
const std::set<std::string> kRegionScenesToBuild = {"Island_2"};

TEST_F(ShippedContentTest, EverySceneOfTheSceneDocumentExists) {
    std::vector<std::string> names;
    for (const auto& scene : scenes->Scenes) {
        names.push_back(scene->name);
        for (const auto& extra : scene->additional_scene) {
            names.push_back(extra.name);
        }
    }
    names.push_back("Logo");  // the first scene the app loads
    for (const std::string& name : names) {
        std::string why;
        // Resolved as the scene loader resolves it.
        const bool found = eng::Resources::resolve("scenes/" + name, {".xml"}, why).has_value();
        // The list is checked both ways: a scene on it must not exist yet. Once Island_2 is built
        // the test fails until its name is taken off, so the list cannot go stale.
        if (kRegionScenesToBuild.count(name)) {
            EXPECT_FALSE(found) << "scenes/" << name << ".xml exists now: take it off the list to build";
        } else {
            EXPECT_TRUE(found) << "scene " << name << ": " << why;
        }
    }
}

TEST_F(ShippedContentTest, EveryTextKeyTheGameUsesHasAText) {
    // Only EN is checked; the other languages are not visited.
    Localization::instance().SetLanguage("EN", false);
    // A key without a text comes back unchanged from GetText, which is how a missing one is
    // noticed. A text equal to its own key would count as missing too.
    auto hasText = [](const std::string& key) { return Localization::GetText(key) != key; };

    // Keys the code builds at run time, by the start it writes and where the rest comes from.
    std::vector<std::string> itemNames, creatureNames, stations;
    for (const auto& item : items->Items) {
        itemNames.push_back(item->itemName);
    }
    for (const auto& recipe : recipes->Recipes) {
        if (!recipe->craft_place.empty() &&
            std::find(stations.begin(), stations.end(), recipe->craft_place) == stations.end()) {
            stations.push_back(recipe->craft_place);
        }
    }
    for (const auto& npc : npcs->NPCs) {
        creatureNames.push_back(npc->name);
    }
    // Pairs each name with each end: \"Axe\" with {\"Info\", \"Info2\"} gives AxeInfo and Axe2's
    // counterpart AxeInfo2. An empty end keeps the bare name as a key of its own.
    auto withEach = [](const std::vector<std::string>& names, std::vector<std::string> ends) {
        std::vector<std::string> keys;
        for (const std::string& name : names) {
            for (const std::string& end : ends) {
                keys.push_back(name + end);
            }
        }
        return keys;
    };
    // The left side must match the literal in the source exactly. For \"#GameIcon\" and an item
    // called Axe the keys looked up are #GameIconAxeInfo and #GameIconAxeInfo2.
    const std::map<std::string, std::vector<std::string>> built = {
        {"#GameIcon", withEach(itemNames, {"Info", "Info2"})},  // ItemTemplate names, descriptions
        {"#Stat_", enumNames<StatEnum>()},                      // ItemTemplate stat lines
        {"#ItemType_", enumNames<WeaponType>()},                // ItemTemplate modifier targets
        {"#Currency", withEach(enumNames<Currency>(), {"", "Description"})},  // Balance
        {"#", creatureNames},                                                 // NPCTemplate names
        {"#ForCraftingNeeds", stations},                                      // PanelCraftInfo need notices
        {"#Free", {"GOLD", "SAPPHIRE"}},  // PanelShopSlotTemplate: a bank card's cool-down box
    };

    const std::vector<KeyUse> uses = keysUsedByTheGame();
    ASSERT_FALSE(uses.empty()) << "no keys found under " << sourceRoot() / "game";
    std::map<std::string, std::string> keys, starts;  // each with the places that use it
    for (const KeyUse& use : uses) {
        // A key used in several places is checked once, with all its places joined for the
        // message. The same literal can stand in both maps if it is used whole in one place and as
        // a start in another.
        std::string& where = (use.prefix ? starts : keys)[use.text];
        where += (where.empty() ? "" : ", ") + use.where;
    }
    for (const auto& [key, where] : keys) {
        EXPECT_TRUE(hasText(key)) << key << " (" << where << ")";
    }
    for (const auto& [start, where] : starts) {
        // A start not described above is a failure in itself, since its keys could not be checked.
        // The reverse is not reported: an entry whose start no source uses is simply never looked
        // up.
        auto rest = built.find(start);
        if (rest == built.end()) {
            ADD_FAILURE() << "keys are built from \"" << start << "\" (" << where
                          << "): say here where the rest comes from";
            continue;
        }
        for (const std::string& end : rest->second) {
            EXPECT_TRUE(hasText(start + end)) << start + end << " (built at " << where << ")";
        }
    }
}

}  // namespace
