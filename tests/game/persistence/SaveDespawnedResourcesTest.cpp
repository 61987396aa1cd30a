/*
 * Checks that one unreadable record in the XML of despawned resources costs only that record: the
 * others load, and each skipped one is logged with its line.
 */
#include "game/persistence/SaveDespawnedResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml/XmlSerializer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using List = std::vector<ResourceDespawed>;
using Veldrin::Save::SaveDespawnedResources;

class SaveDespawnedResourcesTest : public test::HeadlessTest {};

TEST_F(SaveDespawnedResourcesTest, ADamagedRecordIsSkippedAndTheRestOfTheFileKept) {
    const std::string text = R"(<despawned_resources>
  <resources id="11" time="600"/>
  <resources id="twelve" time="0"/>
  <resources id="13" time="9999999999999999999999"/>
  <resources id="14" time="0"/>
  <animals id="21" time="5"/>
  <buildings id="x"/>
  <buildings id="31" time="42"/>
</despawned_resources>)";
    SaveDespawnedResources record;
    std::string error;
    // The read as a whole still succeeds; damage inside a record shows only in the log.
    ASSERT_TRUE(plat::XmlSerializer::read(text, SaveDespawnedResources::xmlType, record, error,
                                          "despawned_resources"))
        << error;
    EXPECT_EQ(record.despawnResource, (List{{11, 600}, {14, 0}}));
    EXPECT_EQ(record.despawnAnimals, (List{{21, 5}}));
    EXPECT_EQ(record.despawnBuilding, (List{{31, 42}}));
    EXPECT_TRUE(log.contains("despawned_resources:3:")) << "the line of the damaged record";
    EXPECT_TRUE(log.contains("despawned_resources:4:"));
    EXPECT_TRUE(log.contains("despawned_resources:7:"));
}

}  // namespace
