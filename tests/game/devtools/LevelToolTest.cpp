/*
 * Runs level tools through LevelTool::Run on small scenes and templates, then compares the files
 * they write with expected text byte for byte. Each test writes its input below a temporary
 * content folder, names a tool with its object and settings, and sends the result to a second
 * temporary folder. Success is return code 0 and an exact output file; a refusal is return code 1,
 * a message naming the cause and no output. The shared fixture builds the content before the
 * engine starts, and its run helper turns a short Call into the options for one scene. The last
 * test instead runs over the shipped building templates and parses what comes out.
 */
#include "game/devtools/LevelTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EditableDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

// The ground box is centred at height 11.5 and is 1 high, so its top lies at 12; the heights
// expected below follow from that. Rock has a separate closing tag while its neighbours close
// themselves, so a writer that reformats elements it did not change fails the comparison.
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

// Binary mode keeps line endings as they are on disk, which a byte comparison needs. A file that
// cannot be opened gives an empty string, so a missing output shows up as a failed comparison, not
// as an error here.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped content with one scene of the test's own.
class LevelToolTest : public test::HeadlessTest {
protected:
    // The content folder has to be complete before the base SetUp runs, because contentDir() hands
    // that folder to the base class. The shipped Fixture.xml is left out of the links so that the
    // next line writes a file of the test's own under that name.
    void SetUp() override {
        content_.linkContentWithout("scenes", "Fixture.xml");
        scene_ = content_.write("scenes/Fixture.xml", kFixture);
        HeadlessTest::SetUp();
    }
    std::optional<fs::path> contentDir() const override { return content_.path(); }

    // One scene, or none when empty.
    struct Call {
        // The tests fill a Call by position in braces, so the order tool, scene, object, settings,
        // output has to stay as it is.
        std::string tool, scene, object;
        std::vector<std::string> settings;
        fs::path output;
    };
    // Returns the tool's own code, 0 for success and 1 for a refusal, and leaves the explanation
    // in message. It handles a single scene; tests that need several scenes or a template folder
    // build the options themselves.
    int run(const Call& c, std::string& message) {
        // Also filled by position: tool, scenes, object, settings, output, templates. The last
        // stays empty here, so a Call always works on a scene and not on templates.
        LevelTool::Options options{c.tool, {}, c.object, c.settings, c.output, ""};
        // An empty scene name leaves the list empty instead of adding an empty entry, which is how
        // the "no scene given" case is reached.
        if (!c.scene.empty()) {
            options.scenes.push_back(c.scene == "@fixture" ? "Fixture" : c.scene);
        }
        return LevelTool::Run(engine(), options, message);
    }

    // Two separate folders are needed because a tool refuses to write its output inside the
    // content folder.
    test::TempDir content_;
    test::TempDir out_;
    // Kept so that a test can read the source scene again after a run and show that the tool left
    // it alone.
    fs::path scene_;
};

// One successful run over the fixture scene. The settings are "field=value" strings, handed to the
// tool as they stand.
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
    // Stops the test on failure, since comparing an output that was never written would only hide
    // the tool's message.
    ASSERT_EQ(run({c.tool, "@fixture", c.object, c.settings, output}, message), 0) << message;
    // The XML declaration, the comment and the scene tag are the same in each case, so they are
    // added here once. They also show that text outside the changed objects survives the round
    // trip.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- three objects over the ground -->\n"
        "<scene>\n";
    EXPECT_EQ(readFile(output), head + c.expected);
    EXPECT_EQ(readFile(scene_), kFixture);
}

// SetOnGround lowers the three objects to the ground's top less coeff: 12 - 0.25 = 11.75.
// ChechPosition removes Rock, which shares x and z with the earlier Tree_01 and differs by 0.5 in
// height. SortToGrope moves the children with "Tree" anywhere in their name, so BigTree goes as
// well, and they arrive in reverse order. They keep their place in the world, so under a parent at
// 11.5 their height becomes 20 - 11.5 = 8.5.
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

// One refused run. The text in what only labels a failing check, and message needs to be just a
// part of what the tool reports.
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
    // A test for "starts with": rfind from position 0 can only match at the start. The prefix has
    // 9 characters, so "@content/scenes/Out.xml" becomes scenes/Out.xml below the content folder,
    // and other names go below the output folder.
    const fs::path output =
        out.rfind("@content/", 0) == 0 ? content_.path() / out.substr(9) : out_.path() / out;
    std::string message;
    // EXPECT rather than ASSERT, so the checks on the message, the output and the source scene
    // still run when the code is wrong.
    EXPECT_EQ(run({c.tool, c.scene, c.object, c.settings, output}, message), 1) << c.what;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    EXPECT_FALSE(fs::exists(output)) << c.what;
    EXPECT_EQ(readFile(scene_), kFixture) << c.what;
}

// Each case is wrong in a single respect, so the message can be tied to it. "output folder
// missing" shows that a single scene's output path does not get its parent folders created.
// "operation fails" has valid names throughout, but the tool itself stops because its Groupe field
// was not given.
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
    // The instance has no name attribute, yet the calls below find it as CraftStation_Bonfire. Its
    // child Stones comes from the template and appears nowhere in this text.
    const std::string placed =
        "<scene>\n  <object name=\"Ground\" position=\"0,-0.5,0\">\n"
        "    <component type=\"BoxCollider\"><field name=\"size\" value=\"200,1,200\"/></component>\n"
        "  </object>\n  <instance template=\"prefabs/world/CraftStation_Bonfire\" position=\"0,20,0\"/>\n"
        "</scene>\n";
    content_.write("scenes/Placed.xml", placed);
    const fs::path output = out_.path() / "Placed.xml";
    std::string message;
    // Putting the instance's children on the ground would move Stones, which the scene file has no
    // element for. The whole run is refused, and the message gives the path of the child
    // concerned.
    EXPECT_EQ(run({"SetOnGround.Set", "Placed", "CraftStation_Bonfire", {}, output}, message), 1);
    EXPECT_NE(message.find("CraftStation_Bonfire/Stones is placed by a template"), std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(output));

    // Uses the same output path again. The refused run left nothing there, so the file read next
    // can only come from this call.
    ASSERT_EQ(run({"SwapOnPrefab.DeltaScale", "Placed", "CraftStation_Bonfire", {}, output}, message), 0)
        << message;
    EXPECT_EQ(readFile(output), placed);
}

// Fields and the order of children are written back where the document keeps them.
TEST_F(LevelToolTest, WritesChangedFieldsAndTheFirstChild) {
    // Both animals have typeId 3, but only Dodo, the second of them, has a uniqueId. The ids in
    // use therefore have to be collected from the whole herd before a new one is given out.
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
    // Raptor comes first but must not receive 30001, which Dodo already holds, so it gets 30002.
    // Its new field is added after typeId inside the same component, and Dodo's line stays
    // untouched.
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
    // Starts again from the scene in the content folder, not from the previous output, so Raptor
    // has no uniqueId in the text expected below. It also shows that an existing output file is
    // replaced.
    ASSERT_EQ(run({"AddColorMesh.CreateColorMesh", "Herd", "Wall", {}, output}, message), 0) << message;
    // The mesh takes its numbers from Wall's box: position 0,1,0 is the box's centre and scale
    // 4,2,1 its size. "Old ColorMesh" is gone from the end, and a child named plain ColorMesh
    // stands before Frame.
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

// A list field is given as its items with ';' between them and written back as items; every renderer
// on an active object below each child gets the entry, inactive ones keep theirs.
TEST_F(LevelToolTest, MaterialsSwapHandsAListEntryToTheRenderersBelow) {
    // Covers the starting points a renderer can have: Crate with two materials, Lid with no
    // fields, Hidden on an inactive object, and Barrel with a different field only.
    content_.write("scenes/Props.xml", R"(<scene>
  <object name="Props">
    <object name="Crate">
      <component type="MeshRenderer"><field name="sharedMaterials"><item value="materials/buildings/Plank"/><item value="materials/buildings/Rug"/></field></component>
      <object name="Lid"><component type="MeshRenderer"/></object>
      <object name="Hidden" active="false"><component type="MeshRenderer"/></object>
    </object>
    <object name="Barrel">
      <component type="MeshRenderer"><field name="color" value="#FF0000FF"/></component>
    </object>
  </object>
</scene>
)");
    const fs::path output = out_.path() / "Props.xml";
    std::string message;
    // The setting holds two items, entry 0 Plank and entry 1 Stone. SetMaterial2 hands out entry
    // 1, so Stone is what the renderers should receive.
    ASSERT_EQ(run({"MaterialsSwap.SetMaterial2",
                   "Props",
                   "Props",
                   {"materials=materials/buildings/Plank;materials/buildings/Stone"},
                   output},
                  message),
              0)
        << message;
    // Only the first slot is replaced, so Crate keeps Rug in its second. Lid and Barrel had no
    // list and get one with a single item, placed after Barrel's existing colour field.
    EXPECT_EQ(readFile(output), R"(<scene>
  <object name="Props">
    <object name="Crate">
      <component type="MeshRenderer"><field name="sharedMaterials"><item value="materials/buildings/Stone"/><item value="materials/buildings/Rug"/></field></component>
      <object name="Lid"><component type="MeshRenderer"><field name="sharedMaterials"><item value="materials/buildings/Stone"/></field></component></object>
      <object name="Hidden" active="false"><component type="MeshRenderer"/></object>
    </object>
    <object name="Barrel">
      <component type="MeshRenderer"><field name="color" value="#FF0000FF"/><field name="sharedMaterials"><item value="materials/buildings/Stone"/></field></component>
    </object>
  </object>
</scene>
)");

    // The first list has only entry 0, so there is no entry 1 to hand out. The second has an entry
    // 1, but nothing can be loaded under that path.
    const struct {
        std::vector<std::string> settings;
        const char* message;
    } bad[] = {
        {{"materials=materials/buildings/Plank"}, "no material in materials entry 1"},
        {{"materials=materials/buildings/Plank;materials/nowhere"}, "\"materials/nowhere\" not loaded"}};
    for (const auto& c : bad) {
        // The successful run above, or an earlier pass, may have left a file here, and the check
        // that nothing was written would then fail for the wrong reason.
        fs::remove(output);
        EXPECT_EQ(run({"MaterialsSwap.SetMaterial2", "Props", "Props", c.settings, output}, message), 1);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(output));
    }
}

// Over every scene named: images without a material or with a stock one or mat's own, more than half
// opaque, get mat and the size component; the rest keep theirs. Each scene goes to its own file.
TEST_F(LevelToolTest, SwapMaterialGivesTheImagesOfEveryNamedSceneTheMaterial) {
    // An empty material in the scenes folder that plays the part of a stock one. Scenes refer to
    // it as scenes/UiDefault, without the file's extensions.
    content_.write("scenes/UiDefault.mat.xml", "<material/>\n");
    content_.write("scenes/HudA.xml", R"(<scene>
  <object name="Hud">
    <component type="Image"/>
    <object name="Faint"><component type="Image"><field name="color" value="1,1,1,0.5"/></component></object>
    <object name="Stone"><component type="Image"><field name="material" value="materials/buildings/Stone"/></component></object>
    <object name="Stock"><component type="Image"><field name="material" value="scenes/UiDefault"/></component></object>
  </object>
</scene>
)");
    content_.write("scenes/HudB.xml", R"(<scene>
  <object name="Glass" active="false"><component type="Image"><field name="material" value="materials/buildings/Glass"/></component></object>
</scene>
)");
    // Built by hand because run() takes one scene only. With several scenes the output is a
    // folder, which the tool creates, and each file in it is named after its scene. The object Hud
    // exists only in HudA, yet the image in HudB is handled too.
    LevelTool::Options options{"SwapMaterial.Swap",
                               {"HudA", "HudB"},
                               "Hud",
                               {"mat=materials/buildings/Glass"},
                               out_.path() / "ui",
                               ""};
    std::string message;
    // Has to exist before the run, since the count checked below is found only in the log.
    eng::Log::Capture log;
    ASSERT_EQ(LevelTool::Run(engine(), options, message), 0) << message;
    // Five images are seen, four in HudA and one in HudB, and three are changed: Hud without a
    // material, Stock with the stock one, and Glass, which already has mat but lacks the size
    // component. Faint is left out because its alpha of 0.5 is not more than half, Stone because
    // it has a material of its own. Glass counts although its object is inactive.
    EXPECT_TRUE(log.contains("3/5"));
    // The added component follows the layout around it: on a line of its own under Hud, where the
    // components stand on separate lines, and on the same line for Stock, whose element is written
    // in one line.
    EXPECT_EQ(readFile(out_.path() / "ui/HudA.xml"), R"(<scene>
  <object name="Hud">
    <component type="Image"><field name="material" value="materials/buildings/Glass"/></component>
    <component type="LowEffectUpdateSize"/>
    <object name="Faint"><component type="Image"><field name="color" value="1,1,1,0.5"/></component></object>
    <object name="Stone"><component type="Image"><field name="material" value="materials/buildings/Stone"/></component></object>
    <object name="Stock"><component type="Image"><field name="material" value="materials/buildings/Glass"/></component><component type="LowEffectUpdateSize"/></object>
  </object>
</scene>
)");
    EXPECT_EQ(readFile(out_.path() / "ui/HudB.xml"), R"(<scene>
  <object name="Glass" active="false"><component type="Image"><field name="material" value="materials/buildings/Glass"/></component><component type="LowEffectUpdateSize"/></object>
</scene>
)");

    // Output files are named after their scenes, so the same name twice would mean two results for
    // one file.
    options.scenes = {"HudA", "HudA"};
    EXPECT_EQ(LevelTool::Run(engine(), options, message), 1);
    EXPECT_NE(message.find("\"HudA\" is named twice"), std::string::npos) << message;

    // One scene's file cannot be written: none is.
    options.scenes = {"HudA", "HudB"};
    options.output = out_.path() / "blocked";
    // A folder that already has the name HudB.xml prevents a file from being written there. HudA
    // comes first in the list, so its absence below shows that the tool does not simply write
    // scene by scene until one fails.
    fs::create_directories(options.output / "HudB.xml");
    EXPECT_EQ(LevelTool::Run(engine(), options, message), 1);
    EXPECT_NE(message.find("cannot write " + (options.output / "HudB.xml").string()), std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(options.output / "HudA.xml"));
}

// The templates by channel come from the command line; a zero-sized grid cell places its one copy
// exactly on its corner, snapped onto the ground.
TEST_F(LevelToolTest, SwapPrefabOnIslandTakesItsTemplatesFromTheCommandLine) {
    content_.write("scenes/Kit/Pebble.xml", "<template>\n  <object name=\"Pebble\"/>\n</template>\n");
    // Stops before the closing scene tag, so the input and the expected output can share this text
    // and differ only in the Placed object added after it.
    const std::string area = R"(<scene>
  <object name="Ground" tag="Map" position="0,11.5,0">
    <component type="BoxCollider"><field name="size" value="20,1,20"/></component>
  </object>
  <object name="Area">
    <object name="A" position="-5,0,-5"/>
    <object name="B" position="5,0,-5"/>
    <object name="C" position="5,0,5"/>
    <object name="D" position="-5,0,5"/>
  </object>
  <object name="Corner" position="2,0,3"/>
)";
    content_.write("scenes/Meadow.xml", area + "  <object name=\"Placed\"/>\n</scene>\n");
    const fs::path output = out_.path() / "Meadow.xml";
    // Both corners of the grid are the same object, so the grid has no extent and its single cell
    // holds one copy at x 2, z 3. Entries in Templates are split by ';', with a channel letter
    // before ':' and an optional number after '='. Templates has to stay last, because the loop at
    // the end replaces settings.back().
    std::vector<std::string> settings{"newTestParent=Placed",
                                      "PoligonParent=Area",
                                      "PointLD=Corner",
                                      "PointRU=Corner",
                                      "cellCount=1",
                                      "itemInCell=1",
                                      "Templates=G:prefabs/world/ShootingTarget=5;R:scenes/Kit/Pebble"};
    std::string message;
    ASSERT_EQ(run({"SwapPrefabOnIsland.SwapAround", "Meadow", "Ground", settings, output}, message), 0)
        << message;
    // Only the template listed under R is placed here. Its height of 12 is the top of the ground
    // box, 11.5 + 0.5, not the Corner object's own height of 0. The self-closing Placed element is
    // opened to take the instance.
    EXPECT_EQ(readFile(output), area + R"(  <object name="Placed">
    <instance template="scenes/Kit/Pebble" name="Pebble" position="2,12,3" rotation="0,0,0" scale="1,1,1"/>
  </object>
</scene>
)");

    // X is not an accepted channel and -1 is not an accepted number. Both are reported under the
    // tool and field name, so the user knows which setting to correct.
    for (const char* entry : {"Templates=X:scenes/Kit/Pebble", "Templates=R:scenes/Kit/Pebble=-1"}) {
        fs::remove(output);
        settings.back() = entry;
        EXPECT_EQ(run({"SwapPrefabOnIsland.SwapAround", "Meadow", "Ground", settings, output}, message), 1);
        EXPECT_NE(message.find("SwapPrefabOnIsland.Templates"), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(output));
    }
}

// Over a folder of templates, each placed alone: the colour mesh is refitted or copied in as the
// first child, and every template goes to the output folder; one without a box stops the run.
TEST_F(LevelToolTest, AddColorMeshFitsEveryTemplateOfAFolder) {
    // Lies outside scenes/Pieces, so the run over that folder uses it as the mesh to copy but does
    // not process it as a piece.
    content_.write("scenes/Kit/Pebble.xml", "<template>\n  <object name=\"Pebble\"/>\n</template>\n");
    content_.write("scenes/Pieces/Gate.xml", R"(<template>
  <object name="Gate">
    <component type="BoxCollider"><field name="size" value="2,2,0.5"/><field name="center" value="0,1,0"/></component>
    <object name="Bar" position="0,2,0"><component type="BoxCollider"><field name="size" value="2,0.5,0.5"/></component></object>
    <object name="ColorMesh"/>
  </object>
</template>
)");
    content_.write("scenes/Pieces/Post.xml", R"(<template>
  <object name="Post">
    <component type="BoxCollider"><field name="size" value="1,3,1"/></component>
    <object name="Cap"/>
  </object>
</template>
)");
    // Scenes and object stay empty, because the last option, a folder of templates, supplies the
    // work here.
    LevelTool::Options options{"AddColorMesh.CreateColorMesh",
                               {},
                               "",
                               {"prefabColorMesh=scenes/Kit/Pebble"},
                               out_.path() / "pieces",
                               "scenes/Pieces"};
    std::string message;
    ASSERT_EQ(LevelTool::Run(engine(), options, message), 0) << message;
    // The mesh covers Gate's own box and the boxes below it. Gate's box reaches from 0 to 2 in
    // height and Bar's from 1.75 to 2.25, so together they span 0 to 2.25: scale 2.25, centre
    // 1.125. The ColorMesh that was already there is fitted and moved to the front, not added a
    // second time.
    EXPECT_EQ(readFile(out_.path() / "pieces/Gate.xml"), R"(<template>
  <object name="Gate">
    <component type="BoxCollider"><field name="size" value="2,2,0.5"/><field name="center" value="0,1,0"/></component>
    <object name="ColorMesh" position="0,1.125,0" scale="2,2.25,0.5"/>
    <object name="Bar" position="0,2,0"><component type="BoxCollider"><field name="size" value="2,0.5,0.5"/></component></object>
  </object>
</template>
)");
    // Post had no colour mesh, so an instance of the given template is placed before Cap. It is
    // named ColorMesh instead of Pebble, and its scale is the size of Post's only box.
    EXPECT_EQ(readFile(out_.path() / "pieces/Post.xml"), R"(<template>
  <object name="Post">
    <component type="BoxCollider"><field name="size" value="1,3,1"/></component>
    <instance template="scenes/Kit/Pebble" name="ColorMesh" position="0,0,0" rotation="0,0,0" scale="1,3,1"/>
    <object name="Cap"/>
  </object>
</template>
)");

    content_.write("scenes/Pieces/Bare.xml", "<template>\n  <object name=\"Bare\"/>\n</template>\n");
    // A fresh folder, since pieces already holds the files of the successful run. That the folder
    // itself is missing afterwards shows that nothing was written for Gate and Post either, though
    // both can be fitted.
    const fs::path again = out_.path() / "again";
    options.output = again;
    EXPECT_EQ(LevelTool::Run(engine(), options, message), 1);
    EXPECT_NE(message.find("scenes/Pieces/Bare: AddColorMesh.CreateColorMesh failed"), std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(again));
    // Bare.xml is still in scenes/Pieces, but this path is neither a template nor a folder, so the
    // run ends with a different message.
    options.templates = "scenes/Nowhere";
    EXPECT_EQ(LevelTool::Run(engine(), options, message), 1);
    EXPECT_NE(message.find("no template or folder of templates \"scenes/Nowhere\""), std::string::npos)
        << message;
}

// The game's own building pieces: each comes out with its colour mesh first.
TEST_F(LevelToolTest, AddColorMeshRunsOverTheBuildingTemplates) {
    LevelTool::Options options{
        "AddColorMesh.CreateColorMesh", {}, "", {}, out_.path() / "Buildings", "prefab/Buildings"};
    std::string message;
    ASSERT_EQ(LevelTool::Run(engine(), options, message), 0) << message;
    const fs::path shipped = eng::Resources::contentRoot() / "prefab/Buildings";
    // Counts the templates checked. Without it an empty folder would skip the loop and let the
    // test pass without having looked at anything.
    int pieces = 0;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        // The list of names comes from the shipped folder, not from the output, so a template the
        // tool skipped is noticed: its file reads as empty text.
        const std::string written = readFile(out_.path() / "Buildings" / entry.path().filename());
        std::string error;
        auto doc = eng::EditableDocument::parse(entry.path().string(), written, error);
        ASSERT_TRUE(doc) << entry.path() << ": " << error;
        // Takes the first child of the root that is an object, passing over comments and other
        // nodes, and lists the objects directly below it. That list must not be empty, because
        // front() is called on it next.
        const auto children = eng::EditableDocument::childObjects(
            doc->root().find_child([](pugi::xml_node n) { return eng::EditableDocument::isObject(n); }));
        ASSERT_FALSE(children.empty()) << entry.path();
        EXPECT_EQ(eng::EditableDocument::attribute(children.front(), "name"), "ColorMesh") << entry.path();
        ++pieces;
    }
    EXPECT_GT(pieces, 0);
}

}  // namespace
