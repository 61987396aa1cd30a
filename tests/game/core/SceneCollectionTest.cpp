/*
 * Checks how scene definitions are read: default switches, repeated names, and the list of quality
 * levels at which an additional scene is present. Two tests load through the registry, which also
 * turns the quality strings into numbers. The last calls LoadFromText directly to see the message
 * for a bad level.
 */
#include "game/core/SceneCollection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr const char* kScenes = R"(<scene_templates>
  <scene_template name="Island_1" use_weather="true">
    <additional_scene name="Island_1_Trees" quality_levels_string="1,2"/>
    <additional_scene name="Island_1_Grass"/>
  </scene_template>
  <scene_template name="Cave" use_pet="false" can_build="false"/>
  <scene_template name="Island_1" use_weather="false"/>
</scene_templates>)";

class SceneCollectionTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        content.write("data/scenes.xml", kScenes);
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

TEST_F(SceneCollectionTest, DefinitionsDefaultsAndTheFirstOfTwoNames) {
    auto scenes = ParseObjects::instance().scene();
    ASSERT_NE(scenes, nullptr);
    auto island = scenes->GetScene("Island_1");
    ASSERT_NE(island, nullptr);
    EXPECT_TRUE(island->useWeather);  // the first of the two definitions
    EXPECT_TRUE(log.contains(
        "data/scenes:7: scene \"Island_1\" is defined again; the first, at data/scenes:2, is kept"));
    EXPECT_TRUE(island->usePet);
    EXPECT_TRUE(island->canBuild);
    auto cave = scenes->GetScene("Cave");
    // The defaults differ by switch: weather is off unless asked for, while pets and building, as
    // "Island_1" shows, are on unless refused.
    EXPECT_FALSE(cave->useWeather);
    EXPECT_FALSE(cave->usePet);
    EXPECT_FALSE(cave->canBuild);
    EXPECT_TRUE(scenes->IsResource("Cave"));
    EXPECT_FALSE(scenes->IsResource("cave"));
}

TEST_F(SceneCollectionTest, TheRegistryConvertsQualityLevelsOnLoad) {
    auto island = ParseObjects::instance().scene()->GetScene("Island_1");
    ASSERT_EQ(island->additional_scene.size(), 2u);
    const AdditionalScene& trees = island->additional_scene[0];
    // The string "1,2" has become numbers, so level 0 is not matched and level 2 is.
    EXPECT_EQ(trees.quality_levels, (std::vector<int>{1, 2}));
    EXPECT_FALSE(trees.ContainQualityLevel(0));
    EXPECT_TRUE(trees.ContainQualityLevel(2));
    // Without a list the extra scene is never present.
    EXPECT_TRUE(island->additional_scene[1].quality_levels.empty());
}

TEST(SceneCollectionErrors, AQualityLevelThatIsNoNumberIsReportedAndLeftOut) {
    std::vector<std::string> errors;
    auto scenes = SceneCollection::LoadFromText(
        "<scene_templates>\n<scene_template name=\"R\">\n"
        "<additional_scene name=\"X\" "
        "quality_levels_string=\"0,high,2\"/>\n</scene_template></scene_templates>",
        "data/scenes", errors);
    ASSERT_NE(scenes, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/scenes:3:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"high\""), std::string::npos) << errors[0];

    AdditionalScene extra = scenes->Scenes[0]->additional_scene[0];
    std::string bad;
    // Converting again on a copy reports failure and names the bad entry, yet keeps the good ones:
    // "0,high,2" gives 0 and 2. The list is not doubled by a repeated conversion.
    EXPECT_FALSE(extra.ConvertQualityLevels(&bad));
    EXPECT_EQ(bad, "high");
    EXPECT_EQ(extra.quality_levels, (std::vector<int>{0, 2}));
}

}  // namespace
