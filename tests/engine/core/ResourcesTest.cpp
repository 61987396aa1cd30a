/*
 * Loads text and template assets from files written into a content folder and checks lookup,
 * caching and refusal. An asset is named by its path without the extension. A path that is
 * missing, unsafe or leads to a template that does not parse gives null and a log line.
 */
#include <gtest/gtest.h>

#include "engine/core/Document.h"
#include "engine/core/Resources.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using ResourcesLoad = EngineTest;

TEST_F(ResourcesLoad, LoadsByPathWithoutExtensionAndCachesTheAsset) {
    content_.write("data/items.csv", "id;name\n1;rope\n");
    content_.write("data/notes.txt", "plain");
    auto items = eng::Resources::Load<eng::TextAsset>("data/items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->text(), "id;name\n1;rope\n");
    EXPECT_EQ(items->path(), "data/items");
    EXPECT_EQ(items->name(), "items");
    // A second load must return the same object, not an equal copy.
    EXPECT_EQ(eng::Resources::Load<eng::TextAsset>("data/items"), items);
    EXPECT_EQ(eng::Resources::Load<eng::TextAsset>("data/notes")->text(), "plain");

    writeTemplate("ui/Cell", R"(<template><object name="Cell"/></template>)");
    auto cell = eng::Resources::Load<eng::Template>("prefabs/ui/Cell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->document().roots.front().name, "Cell");
}

TEST_F(ResourcesLoad, MissingAndUnsafePathsGiveNullAndLogThePath) {
    // The file has to exist: spellings such as data/../data/items or data//items would lead the
    // file system to it once the extension is added, so null shows that the path itself was
    // refused.
    content_.write("data/items.csv", "x");
    const std::string outside = (content_.path() / "data" / "items").string();
    for (const std::string& path :
         {std::string("data/none"), std::string("../content/data/items"), std::string("data/../data/items"),
          outside, std::string("data//items"), std::string("data\\items"), std::string("")}) {
        log.clear();
        EXPECT_EQ(eng::Resources::Load<eng::TextAsset>(path), nullptr) << path;
        EXPECT_TRUE(log.contains("resource \"" + path + "\" not loaded")) << path;
    }
    EXPECT_FALSE(eng::Resources::isSafePath("/etc/passwd"));
    EXPECT_TRUE(eng::Resources::isSafePath("data/items"));

    // A template that does not parse is missing too, with the reason in the log.
    writeTemplate("Broken", "<template><object name=\"A\"/><object name=\"B\"/></template>");
    EXPECT_EQ(eng::Resources::Load<eng::Template>("prefabs/Broken"), nullptr);
    EXPECT_TRUE(log.contains("prefabs/Broken.xml:1: a template holds exactly one object"));
}

}  // namespace
}  // namespace probe
