/*
 * These tests pin down how long the registry keeps what it has read. A getter loads on first use
 * and then hands back the same object, and the tests compare pointers to tell a cached object from
 * a freshly read one. Reset, Clear, ClearRecipes, a change of region and a null setter call affect
 * different groups of records, so the tests pair an action with the records it must drop or keep.
 * The first fixture supplies small documents of its own, while the last test reads the default
 * content folder.
 */
#include "game/core/ParseObjects.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/core/DefaultCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/RecipeCollection.h"
#include "game/core/SceneCollection.h"
#include "game/core/TestCollection.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SavePurchases.h"
#include "game/persistence/SaveTutorial.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Supplies items, recipes and defaults but deliberately no data/test or data/scenes document, so
// tests can watch a load fail and add the file later.
class ParseObjectsTest : public test::HeadlessTest {
protected:
    // The documents are written before the base set-up runs, so they are already in the folder
    // that contentDir names when the engine is brought up.
    void SetUp() override {
        content.write("data/items.xml",
                      R"(<item_templates><item_template name="Stone" max_stack="5"/></item_templates>)");
        content.write("data/recipes.xml",
                      R"(<recipe_templates><recipe_template name="Axe"/></recipe_templates>)");
        content.write("data/default_value.xml", "<default><ArmorK>2</ArmorK></default>");
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    // The first call builds the scene and its SceneIsland and sets the static instance by hand.
    // Later calls change nothing but Region on that same object, so a reload seen afterwards comes
    // from the region name and not from a new island.
    void enterRegion(const std::string& region) {
        if (!island) {
            engine().scenes().CreateScene("Island");
            island = eng::GameObject::Create("Root")->AddComponent<SceneIsland>();
            SceneIsland::instance = island;
        }
        island->Region = region;
    }

    ParseObjects& registry() { return ParseObjects::instance(); }
    test::TempDir content;
    SceneIsland* island = nullptr;
};

TEST_F(ParseObjectsTest, DesignDocumentsLoadOnceUntilReset) {
    auto items = registry().items();
    ASSERT_NE(items, nullptr);
    // Equal pointers, not merely equal contents: the second read must not parse the document
    // again.
    EXPECT_EQ(registry().items(), items);
    auto defaults = registry().defaultValue();
    auto scenes = registry().scene();  // missing: null, and not tried again

    ParseObjects::Reset();
    auto reread = registry().items();
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread, items);
    // This also fails if both reads gave null, so it shows that the defaults document loaded at
    // least once.
    EXPECT_NE(registry().defaultValue(), defaults);
    EXPECT_EQ(scenes, nullptr);
}

// A missing document gives null and a log line naming it. That failure is remembered: writing
// data/test.xml is not enough, and the new file is seen after Reset has cleared the flag.
TEST_F(ParseObjectsTest, AFailedLoadIsNotRetriedUntilTheFlagIsCleared) {
    EXPECT_EQ(registry().isTest(), nullptr);
    EXPECT_TRUE(log.contains("data/test"));
    content.write("data/test.xml", "<test><DAILY_REWARD>true</DAILY_REWARD></test>");
    EXPECT_EQ(registry().isTest(), nullptr);
    ParseObjects::Reset();
    ASSERT_NE(registry().isTest(), nullptr);
    EXPECT_TRUE(registry().isTest()->DAILY_REWARD);

    // The scene document is not reset: only a new process reads it again.
    EXPECT_EQ(registry().scene(), nullptr);
    content.write("data/scenes.xml", "<scene_templates/>");
    ParseObjects::Reset();
    EXPECT_EQ(registry().scene(), nullptr);
}

TEST_F(ParseObjectsTest, ClearRecipesDropsTheCatalogueForTheNextRead) {
    auto recipes = registry().recipes();
    ASSERT_NE(recipes, nullptr);
    EXPECT_EQ(registry().recipes(), recipes);
    // Drops the recipes alone, through the registry object. The next read must build a new
    // collection, not return null.
    registry().ClearRecipes();
    auto reread = registry().recipes();
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread, recipes);
}

// The balance and user records are loaded when their slot is empty, not when a flag says so.
// Neither Reset nor Clear empties that slot, so callers holding these pointers keep sharing one
// object with the registry.
TEST_F(ParseObjectsTest, RecordsReadWhenEmptyStayAcrossReset) {
    auto balance = registry().CurrentBalance();
    auto user = registry().UserData();
    ASSERT_NE(balance, nullptr);
    ASSERT_NE(user, nullptr);
    ParseObjects::Reset();
    ParseObjects::Clear();
    EXPECT_EQ(registry().CurrentBalance(), balance);
    EXPECT_EQ(registry().UserData(), user);
}

// The counterpart of the test above: these seven records have to come back as different objects
// once Reset has run.
TEST_F(ParseObjectsTest, FlaggedRecordsReadAfreshAfterReset) {
    auto purchases = registry().PurchasesSave();
    auto tutorial = registry().Tutorial();
    auto items = registry().ItemsSave();
    auto stats = registry().Stats();
    auto temp = registry().Temp();
    auto pets = registry().Pets();
    auto chests = registry().Chests();
    ASSERT_TRUE(purchases && tutorial && items && stats && temp && pets && chests);
    // Reading twice without a reset in between gives the same object, which is what makes the
    // inequality checks after Reset meaningful.
    EXPECT_EQ(registry().PurchasesSave(), purchases);
    EXPECT_EQ(registry().ItemsSave(), items);
    // No statistics are written until the first save.
    EXPECT_EQ(registry().PlayerStatistic(), nullptr);

    ParseObjects::Reset();
    EXPECT_NE(registry().PurchasesSave(), purchases);
    EXPECT_NE(registry().Tutorial(), tutorial);
    EXPECT_NE(registry().ItemsSave(), items);
    EXPECT_NE(registry().Stats(), stats);
    EXPECT_NE(registry().Temp(), temp);
    EXPECT_NE(registry().Pets(), pets);
    EXPECT_NE(registry().Chests(), chests);
}

// A new game empties only its own slot's timers (the pet timer checker does): the registry's clear
// must not hand out nothing, which the next save would write over all three slots.
TEST_F(ParseObjectsTest, AfterClearPetTimersReadTheirFileAfresh) {
    auto timers = registry().TimerResPetCollection();
    ASSERT_NE(timers, nullptr);
    // Makes three slot lists and fills the last, index 2. The reload must then bring back three
    // lists, the two empty ones included, or the slot positions would shift.
    timers->Timers.emplace(3);
    (*timers->Timers)[2].push_back(PetRessurectionTimer{plat::DateTime(2030, 1, 1), "Raptor"});
    // The setter has to write the file here, because the Clear that follows drops the cached
    // object and the file is all that the next read can use.
    registry().TimerResPetCollection(timers);
    ParseObjects::Clear();
    auto loaded = registry().TimerResPetCollection();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, timers);
    ASSERT_TRUE(loaded->Timers && loaded->Timers->size() == 3);
    ASSERT_EQ((*loaded->Timers)[2].size(), 1u);
    EXPECT_EQ((*loaded->Timers)[2][0].DinoName, "Raptor");
    // The reload after Clear is cached again, so changes made to this object are seen by later
    // readers.
    EXPECT_EQ(registry().TimerResPetCollection(), loaded);
}

// Despawned resources, the player's position and buildings belong to a region; the saved items do
// not. Going from Island_1 to Cave and back shows both the reload and that a region's data is kept
// apart from another's.
TEST_F(ParseObjectsTest, RegionBoundRecordsReloadWhenTheRegionChanges) {
    enterRegion("Island_1");
    auto first = registry().DespawnedResources();
    ASSERT_NE(first, nullptr);
    first->despawnResource.push_back({4, 99});
    // Saved while Island_1 is still the current region, so the entry is filed there. After the
    // switch the same call would concern Cave.
    registry().DespawnedResources(first);
    EXPECT_EQ(registry().DespawnedResources(), first);
    auto position = registry().PlayerPosition();
    auto buildings = registry().Buildings();
    auto items = registry().ItemsSave();
    ASSERT_TRUE(position && buildings && items);
    EXPECT_EQ(registry().PlayerPosition(), position);
    EXPECT_EQ(registry().Buildings(), buildings);

    enterRegion("Cave");
    auto cave = registry().DespawnedResources();
    ASSERT_NE(cave, nullptr);
    EXPECT_NE(cave, first);
    EXPECT_TRUE(cave->despawnResource.empty());
    EXPECT_NE(registry().PlayerPosition(), position);
    EXPECT_NE(registry().Buildings(), buildings);
    // The same pointer as before the switch: carried items must survive a change of region without
    // being read again.
    EXPECT_EQ(registry().ItemsSave(), items);

    // Nothing was saved in Cave, so the entry with id 4 can only have come from the Island_1 data
    // written earlier.
    enterRegion("Island_1");
    auto back = registry().DespawnedResources();
    ASSERT_EQ(back->despawnResource.size(), 1u);
    EXPECT_EQ(back->despawnResource[0].id, 4);
}

// The object is changed in place and passed back, so the setter receives the pointer it already
// holds. It must not skip the write on that ground, which is why step 6 is checked by loading
// straight from disk.
TEST_F(ParseObjectsTest, ASetterWithTheCachedObjectStillWritesItsFile) {
    auto tutorial = registry().Tutorial();
    ASSERT_NE(tutorial, nullptr);
    tutorial->TutorialStep = 6;
    registry().Tutorial(tutorial);
    EXPECT_EQ(registry().Tutorial(), tutorial);
    EXPECT_EQ(Veldrin::Save::SaveTutorial::LoadFromPersistentData()->TutorialStep, 6);
}

TEST_F(ParseObjectsTest, ANullValueIsKeptWithoutWritingAFile) {
    auto balance = registry().CurrentBalance();
    balance->Golds = 50;
    registry().CurrentBalance(balance);
    // Null replaces the cached balance but must not reach the disk: the file still holds the 50
    // written one line earlier.
    registry().CurrentBalance(nullptr);
    EXPECT_FLOAT_EQ(Veldrin::Save::BalanceDataCollection::LoadFromPersistentData()->Golds, 50);
    // Read when empty: the next read loads the file again.
    EXPECT_FLOAT_EQ(registry().CurrentBalance()->Golds, 50);
}

// The shipped catalogue, read through the default content folder. While the content is still being
// written this fails with the first data error it meets (or the name of the document that is missing).
class ParseObjectsContent : public test::HeadlessTest {};

TEST_F(ParseObjectsContent, TheShippedDesignDataLoadsWithoutADataError) {
    for (const char* path : {"data/items", "data/recipes", "data/scenes", "data/default_value", "data/test",
                             Localization::PATH_TO_LOCALIZATION, Localization::PATH_TO_QUESTS}) {
        std::string error;
        // Checked with EXPECT, so one run names all the missing documents instead of stopping at
        // the first.
        EXPECT_TRUE(eng::Resources::resolve(path, {".xml", ".csv"}, error))
            << "content document " << path << " is not there yet";
    }
    ParseObjects& registry = ParseObjects::instance();
    auto items = registry.items();
    auto recipes = registry.recipes();
    auto scenes = registry.scene();
    auto defaults = registry.defaultValue();
    auto switches = registry.isTest();
    // The language is set before the log is examined, so errors from the localization tables are
    // caught by the same loop as those of the other documents.
    Localization::instance().SetLanguage("EN", false);
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.level, eng::Log::Level::Error) << line.text;
    }
    // Comes after the log loop on purpose: a failed assertion ends the test, and the logged data
    // errors explain a null document better than the null does.
    ASSERT_TRUE(items && recipes && scenes && defaults && switches);
    EXPECT_FALSE(items->Items.empty());
    EXPECT_FALSE(recipes->Recipes.empty());
    // Every recipe makes a defined item.
    for (const auto& recipe : recipes->Recipes) {
        // A recipe finds its item through the registry, so a product name that matches no item
        // shows up here as null.
        EXPECT_NE(recipe->itemInfo(), nullptr)
            << "recipe " << recipe->recipe_name << " has no item definition";
    }
    EXPECT_NE(scenes->GetScene("Island_1"), nullptr);
}

}  // namespace
