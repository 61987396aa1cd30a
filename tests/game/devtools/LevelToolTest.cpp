#include "game/devtools/LevelTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFixture = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- three objects over the ground -->
<scene>
  <object name="Ground" tag="Map" position="0,11.5,0">
    <component type="BoxCollider"><field name="size" value="20,1,20"/></component>
  </object>
  <object name="Trees">
    <object name="Tree_01" position="1,20,1"/>
    <object name="Rock" position="1,20.5,1"></object>
    <object name="BigTree" position="5,20,5"/>
  </object>
</scene>
)";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped content with one scene of the test's own.
class LevelToolTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        content_.linkContentWithout("scenes", "Fixture.xml");
        scene_ = content_.write("scenes/Fixture.xml", kFixture);
        HeadlessTest::SetUp();
    }
    std::optional<fs::path> contentDir() const override { return content_.path(); }

    int run(LevelTool::Options options, std::string& message) {
        if (options.scene == "@fixture") {
            options.scene = "Fixture";
        }
        return LevelTool::Run(engine(), options, message);
    }

    test::TempDir content_;
    test::TempDir out_;
    fs::path scene_;
};

struct GoldenCase {
    const char* tool;
    const char* object;
    std::vector<std::string> settings;
    const char* expected;  // the lines from <object name="Ground" to the end
};

class LevelToolGolden : public LevelToolTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(LevelToolGolden, WritesTheChangedSceneByteForByte) {
    const GoldenCase& c = GetParam();
    const fs::path output = out_.path() / "Fixture.xml";
    std::string message;
    ASSERT_EQ(run({c.tool, "@fixture", c.object, c.settings, output}, message), 0) << message;
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- three objects over the ground -->\n"
        "<scene>\n";
    EXPECT_EQ(readFile(output), head + c.expected);
    EXPECT_EQ(readFile(scene_), kFixture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelToolGolden,
    ::testing::Values(GoldenCase{"SetOnGround.Set",
                                 "Trees",
                                 {"coeff=0.25"},
                                 R"(  <object name="Ground" tag="Map" position="0,11.5,0">
    <component type="BoxCollider"><field name="size" value="20,1,20"/></component>
  </object>
  <object name="Trees">
    <object name="Tree_01" position="1,11.75,1"/>
    <object name="Rock" position="1,11.75,1"></object>
    <object name="BigTree" position="5,11.75,5"/>
  </object>
</scene>
)"},
                      GoldenCase{"ChechPosition.Check",
                                 "Trees",
                                 {},
                                 R"(  <object name="Ground" tag="Map" position="0,11.5,0">
    <component type="BoxCollider"><field name="size" value="20,1,20"/></component>
  </object>
  <object name="Trees">
    <object name="Tree_01" position="1,20,1"/>
    <object name="BigTree" position="5,20,5"/>
  </object>
</scene>
)"},
                      GoldenCase{"SortToGrope.Sort",
                                 "Trees",
                                 {"strPrefix=Tree", "Groupe=Ground"},
                                 R"(  <object name="Ground" tag="Map" position="0,11.5,0">
    <component type="BoxCollider"><field name="size" value="20,1,20"/></component>
    <object name="BigTree" position="5,8.5,5"/>
    <object name="Tree_01" position="1,8.5,1"/>
  </object>
  <object name="Trees">
    <object name="Rock" position="1,20.5,1"></object>
  </object>
</scene>
)"}));

struct BadCase {
    const char* what;
    const char* tool;
    const char* scene;
    const char* object;
    std::vector<std::string> settings;
    const char* output;  // below the test's output folder; "@content/..." for the content folder
    const char* message;
};

class LevelToolBadInput : public LevelToolTest, public ::testing::WithParamInterface<BadCase> {};

// Each fault is named, nothing is written, and the content stays as it was.
TEST_P(LevelToolBadInput, NamesTheFaultAndWritesNothing) {
    const BadCase& c = GetParam();
    const std::string out = c.output;
    const fs::path output =
        out.rfind("@content/", 0) == 0 ? content_.path() / out.substr(9) : out_.path() / out;
    std::string message;
    EXPECT_EQ(run({c.tool, c.scene, c.object, c.settings, output}, message), 1) << c.what;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    EXPECT_FALSE(fs::exists(output)) << c.what;
    EXPECT_EQ(readFile(scene_), kFixture) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelToolBadInput,
    ::testing::Values(
        BadCase{"missing scene", "SetOnGround.Set", "Nowhere", "Trees", {}, "a.xml", "no scene \"Nowhere\""},
        BadCase{"no scene", "SetOnGround.Set", "", "Trees", {}, "a.xml", "no scene given"},
        BadCase{"missing object",
                "SetOnGround.Set",
                "@fixture",
                "Trees/Nope",
                {},
                "a.xml",
                "no object \"Trees/Nope\""},
        BadCase{"unknown operation",
                "SetOnGround.Fly",
                "@fixture",
                "Trees",
                {},
                "a.xml",
                "no tool \"SetOnGround.Fly\""},
        BadCase{"unknown field",
                "SetOnGround.Set",
                "@fixture",
                "Trees",
                {"depth=1"},
                "a.xml",
                "no field \"depth\""},
        BadCase{"bad value",
                "SetOnGround.Set",
                "@fixture",
                "Trees",
                {"coeff=deep"},
                "a.xml",
                "SetOnGround.coeff"},
        BadCase{"output in content",
                "SetOnGround.Set",
                "@fixture",
                "Trees",
                {},
                "@content/scenes/Out.xml",
                "lies in the content folder"},
        BadCase{"output folder missing",
                "SetOnGround.Set",
                "@fixture",
                "Trees",
                {},
                "no/such/a.xml",
                "cannot write"},
        BadCase{"operation fails", "SortToGrope.Sort", "@fixture", "Trees", {}, "a.xml", "no Groupe"}));

// What a template places inside an instance has no element of its own to hold a change: refused, not
// dropped. A helper that changes nothing writes the scene as it stood.
TEST_F(LevelToolTest, RefusesChangesInsideAPlacedTemplate) {
    const std::string placed =
        "<scene>\n  <object name=\"Ground\" position=\"0,-0.5,0\">\n"
        "    <component type=\"BoxCollider\"><field name=\"size\" value=\"200,1,200\"/></component>\n"
        "  </object>\n  <instance template=\"prefabs/world/CraftStation_Bonfire\" position=\"0,20,0\"/>\n"
        "</scene>\n";
    content_.write("scenes/Placed.xml", placed);
    const fs::path output = out_.path() / "Placed.xml";
    std::string message;
    EXPECT_EQ(run({"SetOnGround.Set", "Placed", "CraftStation_Bonfire", {}, output}, message), 1);
    EXPECT_NE(message.find("CraftStation_Bonfire/Stones is placed by a template"), std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(output));

    ASSERT_EQ(run({"SwapOnPrefab.DeltaScale", "Placed", "CraftStation_Bonfire", {}, output}, message), 0)
        << message;
    EXPECT_EQ(readFile(output), placed);
}

// Fields and the order of children are written back where the document keeps them.
TEST_F(LevelToolTest, WritesChangedFieldsAndTheFirstChild) {
    content_.write("scenes/Herd.xml", R"(<scene>
  <object name="Herd">
    <object name="Raptor"><component type="AnimalObject"><field name="typeId" value="3"/></component></object>
    <object name="Dodo"><component type="AnimalObject"><field name="typeId" value="3"/><field name="uniqueId" value="30001"/></component></object>
  </object>
  <object name="Wall" position="10,0,0">
    <component type="BoxCollider"><field name="size" value="4,2,1"/><field name="center" value="0,1,0"/></component>
    <object name="Frame"/>
    <object name="Old ColorMesh"/>
  </object>
</scene>
)");
    const fs::path output = out_.path() / "Herd.xml";
    std::string message;
    ASSERT_EQ(run({"SetUniqueIdAnimals.Set", "Herd", "Herd", {}, output}, message), 0) << message;
    EXPECT_EQ(readFile(output), R"(<scene>
  <object name="Herd">
    <object name="Raptor"><component type="AnimalObject"><field name="typeId" value="3"/><field name="uniqueId" value="30002"/></component></object>
    <object name="Dodo"><component type="AnimalObject"><field name="typeId" value="3"/><field name="uniqueId" value="30001"/></component></object>
  </object>
  <object name="Wall" position="10,0,0">
    <component type="BoxCollider"><field name="size" value="4,2,1"/><field name="center" value="0,1,0"/></component>
    <object name="Frame"/>
    <object name="Old ColorMesh"/>
  </object>
</scene>
)");
    ASSERT_EQ(run({"AddColorMesh.CreateColorMesh", "Herd", "Wall", {}, output}, message), 0) << message;
    EXPECT_EQ(readFile(output), R"(<scene>
  <object name="Herd">
    <object name="Raptor"><component type="AnimalObject"><field name="typeId" value="3"/></component></object>
    <object name="Dodo"><component type="AnimalObject"><field name="typeId" value="3"/><field name="uniqueId" value="30001"/></component></object>
  </object>
  <object name="Wall" position="10,0,0">
    <component type="BoxCollider"><field name="size" value="4,2,1"/><field name="center" value="0,1,0"/></component>
    <object name="ColorMesh" position="0,1,0" scale="4,2,1"/>
    <object name="Frame"/>
  </object>
</scene>
)");
}

}  // namespace
