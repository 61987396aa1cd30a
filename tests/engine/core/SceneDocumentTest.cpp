/*
 * Checks how scene and template documents turn into live objects, and how faulty ones are refused.
 * Good documents are loaded and the objects, references and recorded hook calls read back; broken
 * ones go through loadError, whose text is compared with the expected file, line and cause. The
 * suites all build on EngineTest, and its call record and log carry over from step to step within
 * a test, so they are drained or cleared where an earlier step could satisfy a later check. A
 * template is written before the document that places it is loaded.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using SceneDocObjects = EngineTest;
using SceneDocTemplates = EngineTest;

// Two root objects split the work: A sets nearly every attribute, while B covers a numeric layer,
// an inactive object and the default for an attribute that is left out.
TEST_F(SceneDocObjects, ObjectAttributesBecomeTheObjectsState) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="A" tag="Player" layer="Water" position="1,2,3" rotation="0,90,0" scale="2,1,1"/>
  <object name="B" layer="7" active="false"/>
</scene>)"));
    eng::GameObject* a = eng::GameObject::Find("A");
    EXPECT_EQ(a->tag(), "Player");
    // The attribute takes a layer name as well as an index. Looking the index up here keeps the
    // check independent of where Water sits in the layer table.
    EXPECT_EQ(a->layer(), *eng::Layers::nameToLayer("Water"));
    EXPECT_EQ(a->transform()->localPosition(), eng::Vector3(1, 2, 3));
    // The angle is compared within a tolerance because it may come back with rounding error;
    // position and scale are expected to compare equal to the values written.
    EXPECT_NEAR(a->transform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(a->transform()->localScale(), eng::Vector3(2, 1, 1));
    // Root objects keep document order, so index 1 is B.
    eng::GameObject* b = engine().scenes().GetActiveScene()->GetRootGameObjects()[1];
    EXPECT_EQ(b->layer(), 7);
    EXPECT_FALSE(b->activeSelf());
    // B gives no tag, and an object without one reads back as "Untagged".
    EXPECT_EQ(b->tag(), "Untagged");
}

// One faulty fragment and the complaint it must cause. The fragment is a child of the object Root,
// which is why references inside it start with "Root/".
struct BrokenCase {
    // Used as the test's name suffix, so it must be unique and hold only characters GoogleTest
    // accepts in a name: letters, digits and underscores. It also labels failed log checks.
    const char* what;
    const char* body;  // placed on line 3 of the document
    // Matched as a substring, so it can leave out the file and line prefix, which the test checks
    // separately.
    const char* message;
};

// Joins the engine fixture with the parameter interface, so each case starts from its own fixture
// object.
class SceneDocErrors : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

// Each broken document fails with its file, the line of the fault and the name that is wrong; the
// scene loaded before it stays, and nothing of the broken one was woken.
TEST_P(SceneDocErrors, FailTheLoadWithFileLineAndNameAndKeepThePreviousScene) {
    // Something has to be loaded already, or the checks that the previous scene survives would
    // prove nothing.
    ASSERT_TRUE(
        loadSceneText(R"(<scene><object name="Old"><component type="Probe"/></object></scene>)", "Old"));
    // Drops the hook calls made while Old woke, so that the empty check further down speaks only
    // for the broken document.
    takeCalls();
    const BrokenCase& c = GetParam();
    const std::string xml = std::string("<scene>\n  <object name=\"Root\"><component type=\"Probe\"/>\n") +
                            c.body + "\n  <object name=\"Child\"/></object>\n</scene>\n";
    const std::string error = loadError(xml);
    EXPECT_NE(error.find("scenes/Broken.xml:3:"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The same location and cause must reach the log, not just the caller.
    EXPECT_TRUE(log.contains("scenes/Broken.xml:3:")) << c.what;
    EXPECT_TRUE(log.contains(c.message)) << c.what;

    EXPECT_EQ(engine().scenes().sceneCount(), 1);
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "Old");
    EXPECT_NE(eng::GameObject::Find("Old"), nullptr);
    EXPECT_TRUE(takeCalls().empty()) << "no hook of the broken scene ran";
    // Runs a frame after the refused load, so that anything left half built would have a chance to
    // show itself while the engine is updating.
    frames(1);
}

// The cases go from names that are not registered, through values that do not parse and references
// that do not resolve, to bad attributes, templates and malformed XML. Some sit right at a
// boundary: layer "32" is refused as past the last one, and "Root/Child" does exist but has no
// Probe, so that message differs from the one for a missing object. The closing lambda names each
// test after its `what` instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDocErrors,
    ::testing::Values(
        BrokenCase{"UnknownComponent", R"(<object name="X"><component type="Nope"/></object>)",
                   "unknown component \"Nope\""},
        BrokenCase{
            "UnknownField",
            R"(<object name="X"><component type="Probe"><field name="size" value="1"/></component></object>)",
            "unknown field \"size\" of component Probe"},
        BrokenCase{
            "UnknownMethod",
            R"(<object name="X"><component type="Probe"><field name="count"><call component="Probe" method="Jump"/></field></component></object>)",
            "unknown method \"Jump\" of component Probe"},
        BrokenCase{
            "BadCallArgument",
            R"(<object name="X"><component type="Probe"><field name="count"><call component="Probe" method="Add" int="two"/></field></component></object>)",
            "int argument of Add must be a whole number, got \"two\""},
        BrokenCase{
            "BadInteger",
            R"(<object name="X"><component type="Probe"><field name="count" value="many"/></component></object>)",
            "Probe.count: expected a whole number, got \"many\""},
        BrokenCase{
            "BadEnum",
            R"(<object name="X"><component type="Probe"><field name="mood" value="Happy"/></component></object>)",
            "Probe.mood: unknown enumeration member \"Happy\""},
        BrokenCase{
            "BadListItem",
            R"(<object name="X"><component type="Probe"><field name="list"><item value="1"/><item value="x"/></field></component></object>)",
            "Probe.list: expected a whole number, got \"x\""},
        BrokenCase{
            "UnresolvedReference",
            R"(<object name="X"><component type="Probe"><field name="target" ref="Root/Nobody"/></component></object>)",
            "Probe.target: reference \"Root/Nobody\" does not resolve"},
        BrokenCase{
            "ReferenceWithoutTheType",
            R"(<object name="X"><component type="Probe"><field name="other" ref="Root/Child"/></component></object>)",
            "Probe.other: object \"Root/Child\" has no component Probe"},
        BrokenCase{"BadAttribute", R"(<object name="X" position="1,2"/>)", "position must be \"x,y,z\""},
        BrokenCase{"UnknownLayer", R"(<object name="X" layer="Lava"/>)", "unknown layer \"Lava\""},
        BrokenCase{"LayerPastTheLast", R"(<object name="X" layer="32"/>)", "unknown layer \"32\""},
        BrokenCase{"ActiveNotABoolean", R"(<object name="X" active="yes"/>)", "active must be true or false"},
        BrokenCase{"EnabledNotABoolean", R"(<object name="X"><component type="Probe" enabled="2"/></object>)",
                   "enabled must be true or false"},
        BrokenCase{"MissingTemplate", R"(<instance template="prefabs/Nowhere" name="X"/>)",
                   "template \"prefabs/Nowhere\" does not load"},
        BrokenCase{"OptionalNotABoolean",
                   R"(<instance template="prefabs/Nowhere" name="X" optional="maybe"/>)",
                   "optional must be true or false, got \"maybe\""},
        BrokenCase{"OptionalOnAnObject", R"(<object name="X" optional="true"/>)",
                   "unknown object attribute \"optional\""},
        // Only list items are dropped; a single reference to what was left out still fails the load.
        BrokenCase{
            "ReferenceToAnInstanceLeftOut",
            R"(<instance template="prefabs/Nowhere" name="X" optional="true"/><object name="Y"><component type="Probe"><field name="target" ref="Root/X"/></component></object>)",
            "Probe.target: reference \"Root/X\" does not resolve"},
        BrokenCase{"MalformedXml", R"(<object name="X"><component type="Probe"></object>)", "malformed XML"},
        BrokenCase{"ControlCharacterInAName", "<object name=\"X\x01\"/>", "malformed XML: not well-formed"},
        BrokenCase{"LessThanInAnAttribute", R"(<object name="a<b"/>)", "malformed XML: not well-formed"},
        BrokenCase{"UndefinedEntity", R"(<object name="&nbsp;"/>)", "malformed XML: undefined entity"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.what); });

// A scene `levels` elements deep, one element per line: <scene>, objects each inside the one before,
// and innermost (a probe, or a placed template) on line `levels`.
std::string nestedScene(int levels, const char* innermost = R"(<component type="Probe"/>)") {
    std::string xml = "<scene>";
    for (int i = 0; i < levels - 2; ++i) {
        xml += "\n<object name=\"L" + std::to_string(i) + "\">";
    }
    xml += std::string("\n") + innermost;
    for (int i = 0; i < levels - 2; ++i) {
        // Closing tags add no line breaks, so everything from the innermost element on stays on
        // the last line.
        xml += "</object>";
    }
    return xml + "</scene>";
}

// The object builder, activation and teardown recurse per level; a document deeper than the fixed
// limit fails with its file, line and the limit instead of exhausting the stack.
TEST_F(SceneDocObjects, NestingDeeperThanTheLimitFailsWithFileLineAndLimit) {
    // Exactly at the limit: the component element itself is level 256 and must still be accepted.
    ASSERT_TRUE(loadSceneText(nestedScene(256), "Deep"));
    // Start comes with a frame rather than with the load, so frames have to run before the three
    // calls, Awake, OnEnable and Start, are all recorded.
    frames(2);
    EXPECT_EQ(takeCalls().size(), 3u) << "the innermost probe woke";
    for (int levels : {257, 100000}) {
        const std::string error = loadError(nestedScene(levels));
        EXPECT_EQ(error, "scenes/Broken.xml:257: elements nest deeper than 256 levels") << levels;
        EXPECT_TRUE(log.contains(error)) << levels;
    }
    // The refused documents left the deepest permitted scene in place.
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "Deep");
    // Replacing the scene here exercises teardown at full depth inside the test, where a failure
    // is reported against this case.
    ASSERT_TRUE(loadSceneText("<scene/>", "Empty"));  // tears the deep scene down
}

// Neither document is too deep alone: the template has 201 element levels and the scene fewer than
// 60. Only a count that carries on from the placing object into the template can find the excess.
TEST_F(SceneDocTemplates, TemplatesPlacedDeepCountTheirOwnLevelsToo) {
    // A template 200 objects deep, placed where its innermost object lands on object level 256, then 257.
    std::string tower = "<template>";
    // Builds the 200 nested objects on a single line; the expected error names the placing line in
    // the scene, so line numbers in the template play no part.
    for (int i = 0; i < 200; ++i) {
        tower += "<object name=\"T" + std::to_string(i) + "\">";
    }
    for (int i = 0; i < 200; ++i) {
        tower += "</object>";
    }
    writeTemplate("Tower", tower + "</template>");
    const char* place = R"(<instance template="prefabs/Tower" name="Tower"/>)";
    // With 58 levels there are 56 objects around the instance, and 56 + 200 = 256 is the last
    // depth allowed.
    ASSERT_TRUE(loadSceneText(nestedScene(58, place), "Towering"));
    const std::string error = loadError(nestedScene(59, place));
    EXPECT_EQ(error,
              "scenes/Broken.xml:59: objects nest deeper than 256 levels with the templates they place");

    // A chain of templates, each placing the next, fails cleanly as well.
    const int chain = 5000;  // deep enough that reading the chain through would exhaust the stack
    // C0 places C1, C1 places C2, and so on; the last one places nothing, so the chain is finite
    // and its length is the only thing wrong with it.
    for (int i = 0; i < chain; ++i) {
        const std::string next =
            i + 1 < chain ? "<instance template=\"prefabs/C" + std::to_string(i + 1) + "\"/>" : "";
        writeTemplate("C" + std::to_string(i), "<template><object name=\"C" + std::to_string(i) + "\">" +
                                                   next + "</object></template>");
    }
    // The caller is told about the template it named, C0, while the depth limit as the cause is
    // found in the log.
    const std::string chained = loadError(R"(<scene><instance template="prefabs/C0"/></scene>)");
    EXPECT_NE(chained.find("template \"prefabs/C0\" does not load"), std::string::npos) << chained;
    EXPECT_TRUE(log.contains("nest deeper than 256 levels"));
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "Towering");
}

// Each template placing the next ten times: eight small files would ask for a hundred million objects.
TEST_F(SceneDocTemplates, TemplatesThatMultiplyAreCappedBeforeTheyRunOutOfMemory) {
    // Each file is shallow and there is no cycle, so neither the nesting limit nor the
    // self-placement check applies here; only a count of objects can stop it.
    const int levels = 8;
    for (int i = 0; i < levels; ++i) {
        // The last template holds plain leaves instead of instances, which ends the
        // multiplication.
        const std::string placed = i + 1 < levels
                                       ? "<instance template=\"prefabs/F" + std::to_string(i + 1) + "\"/>"
                                       : "<object name=\"Leaf\"/>";
        std::string body;
        for (int k = 0; k < 10; ++k) {
            body += placed;
        }
        writeTemplate("F" + std::to_string(i),
                      "<template><object name=\"F\">" + body + "</object></template>");
    }
    // F7 builds 11 objects, F6 111, ... F4 11,111 and F3 111,111.
    ASSERT_TRUE(loadSceneText(R"(<scene><instance template="prefabs/F4"/></scene>)", "Wide"));
    // F3 is the first one over the cap, and F0 would reach 111,111,111 objects, which must be
    // refused without being built.
    for (const char* top : {"F3", "F0"}) {
        const std::string error =
            loadError(std::string(R"(<scene><instance template="prefabs/)") + top + R"("/></scene>)");
        EXPECT_NE(error.find("does not load"), std::string::npos) << error;
    }
    EXPECT_TRUE(log.contains("builds more than 100000 objects with the templates it places"));
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "Wide");
}

// A refers to B before B appears in the document, so references can be resolved only once the
// objects exist. The two also refer to each other, which must not be mistaken for an error.
TEST_F(SceneDocObjects, ForwardReferencesResolveAndAMissingSceneIsAnError) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="A"><component type="Probe"><field name="other" ref="B"/></component></object>
  <object name="B"><component type="Probe"><field name="target" ref="A"/></component></object>
</scene>)"));
    // `other` holds a component, so a path to an object yields the Probe on it; `target` holds the
    // object itself.
    EXPECT_EQ(probeOn("A")->other.get(), probeOn("B"));
    EXPECT_EQ(probeOn("B")->target.get(), eng::GameObject::Find("A"));

    std::string error;
    // The failure comes back as a false result, with the file that was looked for in the error
    // text.
    EXPECT_FALSE(engine().scenes().LoadSceneNow("Missing", eng::LoadSceneMode::Single, &error));
    EXPECT_NE(error.find("scenes/Missing.xml"), std::string::npos) << error;
    // A name with a parent directory step must fail as well, and the check after it shows that
    // neither failure disturbed the loaded scene.
    EXPECT_FALSE(engine().scenes().LoadSceneNow("../Escape", eng::LoadSceneMode::Single, &error));
    EXPECT_NE(eng::GameObject::Find("A"), nullptr);
}

// Two scopes meet here. A reference written in the template starts at that copy's root object, so
// "Icon" means the copy's own child, while references in an override or in an added object start
// at the scene's roots, as "Grid/Cell2/Icon" does.
TEST_F(SceneDocTemplates, InstancesCopyTheTemplateWithOverridesAndTheirOwnReferences) {
    writeTemplate("Cell", R"(<template>
  <object name="Cell"><component type="Probe"><field name="target" ref="Icon"/><field name="count" value="1"/></component>
    <object name="Icon"><component type="Probe"><field name="count" value="2"/></component></object>
  </object>
</template>)");
    // Override paths are relative to the placed object, with "." for that object itself. Cell1
    // refers to Cell2 before it is placed, so override references may point forward too. Extra is
    // an object added under the instance, not part of the template.
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Grid">
    <instance template="prefabs/Cell" name="Cell1" position="1,0,0">
      <set path="Icon" component="Probe" field="count" value="5"/>
      <set path="." component="Probe" field="other" ref="Grid/Cell2/Icon"/>
      <set path="Icon" active="false"/>
      <object name="Extra"><component type="Probe"><field name="target" ref="Grid"/></component></object>
    </instance>
    <instance template="prefabs/Cell" name="Cell2"/>
  </object>
</scene>)"));
    Probe* cell1 = probeOn("Grid/Cell1");
    Probe* cell2 = probeOn("Grid/Cell2");
    ASSERT_NE(cell1, nullptr);
    ASSERT_NE(cell2, nullptr);
    eng::GameObject* icon1 = cell1->gameObject()->findChild("Icon");
    EXPECT_EQ(cell1->target.get(), icon1) << "a template's references stay inside its copy";
    EXPECT_EQ(cell2->target.get(), eng::GameObject::Find("Grid/Cell2/Icon"));
    // The override replaces the template's 2 in this copy only; Cell2's icon, checked below, still
    // has 2.
    EXPECT_EQ(icon1->GetComponent<Probe>()->count, 5);
    EXPECT_FALSE(icon1->activeSelf());
    EXPECT_EQ(probeOn("Grid/Cell2/Icon")->count, 2);
    EXPECT_EQ(cell1->other.get(), probeOn("Grid/Cell2/Icon"));
    EXPECT_EQ(cell1->transform()->localPosition(), eng::Vector3(1, 0, 0));
    EXPECT_EQ(probeOn("Grid/Cell1/Extra")->target.get(), eng::GameObject::Find("Grid"));
}

// The template is valid, so the fault belongs to whoever places it: the error must point at the
// override's own line in the scene, not at the template file.
TEST_F(SceneDocTemplates, ABadOverrideNamesThePlacingFileAndLine) {
    writeTemplate("Cell", R"(<template>
  <object name="Cell"><component type="Probe"/>
  </object>
</template>)");
    const std::string error = loadError(R"(<scene>
  <object name="Grid">
    <instance template="prefabs/Cell" name="Cell1">
      <set path="." component="Probe" field="count" value="lots"/>
    </instance>
  </object>
</scene>)");
    // The set element is the fourth line of the document above.
    EXPECT_NE(error.find("scenes/Broken.xml:4:"), std::string::npos) << error;
    EXPECT_NE(error.find("Probe.count"), std::string::npos) << error;

    for (const char* set : {R"(<set path="Nope" component="Probe" field="count" value="1"/>)",
                            R"(<set path="." component="Other" field="count" value="1"/>)",
                            R"(<set path="." component="Probe" field="size" value="1"/>)",
                            R"(<set path="." position="1,2"/>)"}) {
        const std::string e =
            loadError(std::string("<scene>\n<instance template=\"prefabs/Cell\" name=\"C\">\n") + set +
                      "\n</instance>\n</scene>");
        EXPECT_NE(e.find("scenes/Broken.xml:3:"), std::string::npos) << e;
    }
}

// A herd whose members are optional: one names a template that is not there, one a template with an
// unknown component, one an override that does not apply. Each is left out with one error naming the
// placing file, line and instance, and the cause once where it is (a field value that does not read is still
// found at build, and fails the load); the list items naming them (or inside them) are dropped with a
// warning, and the rest of the herd loads.
TEST_F(SceneDocTemplates, OptionalInstancesThatFailAreLeftOutWithTheirListItems) {
    writeTemplate("Beast", R"(<template><object name="Beast"><component type="Probe"/>
  <object name="Head"/></object></template>)");
    writeTemplate("Broken", R"(<template>
  <object name="Broken"><component type="Nope"/></object>
</template>)");
    writeTemplate("Herd", R"(<template>
  <object name="Herd">
    <object name="Keeper"><component type="Probe"><field name="targets"><item ref="Objects/Gone"/><item ref="Objects/Live"/><item ref="Objects/Bad/Head"/><item ref="Objects/Wrong"/><item ref="Objects/Live/Head"/></field></component></object>
    <object name="Objects">
      <instance template="prefabs/Nowhere" name="Gone" optional="true"/>
      <instance template="prefabs/Broken" name="Bad" optional="true"/>
      <instance template="prefabs/Beast" name="Wrong" optional="true"><set path="Tail" active="false"/></instance>
      <instance template="prefabs/Beast" name="Live" optional="true"/>
      <instance template="prefabs/Beast" name="Also" optional="false"/>
      <instance template="prefabs/Broken" name="Bad2" optional="true"/>
    </object>
  </object>
</template>)");
    ASSERT_TRUE(loadSceneText(R"(<scene><instance template="prefabs/Herd"/></scene>)"));
    // "Wrong" uses a template that loads, yet it is missing as a whole: an override that does not
    // apply removes the instance instead of leaving it partly configured.
    for (const char* gone :
         {"Herd/Objects/Gone", "Herd/Objects/Bad", "Herd/Objects/Wrong", "Herd/Objects/Bad2"}) {
        EXPECT_EQ(eng::GameObject::Find(gone), nullptr) << gone;
    }
    ASSERT_NE(probeOn("Herd/Objects/Live"), nullptr);
    // With optional="false" the instance behaves like one without the attribute.
    ASSERT_NE(probeOn("Herd/Objects/Also"), nullptr);
    const std::vector<eng::Ref<eng::GameObject>>& targets = probeOn("Herd/Keeper")->targets;
    // Five items were written and three lead into instances left out. The survivors close up and
    // keep their order, leaving no empty entries behind.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].get(), eng::GameObject::Find("Herd/Objects/Live"));
    EXPECT_EQ(targets[1].get(), eng::GameObject::Find("Herd/Objects/Live/Head"));

    // Counts matching lines at error level. A plain contains check could not tell one report from
    // several, and the exact count is what this test is about.
    auto errorsWith = [&](std::string_view fragment) {
        int n = 0;
        for (const eng::Log::Line& line : log.lines()) {
            n += line.level == eng::Log::Level::Error && line.text.find(fragment) != std::string::npos;
        }
        return n;
    };
    EXPECT_EQ(
        errorsWith(
            R"(prefabs/Herd.xml:5: template "prefabs/Nowhere" does not load; the optional instance "Gone" is left out)"),
        1);
    EXPECT_EQ(
        errorsWith(
            R"(prefabs/Herd.xml:6: template "prefabs/Broken" does not load; the optional instance "Bad" is left out)"),
        1);
    EXPECT_EQ(
        errorsWith(
            R"(prefabs/Herd.xml:7: override path "Tail" is not in the template; the optional instance "Wrong" is left out)"),
        1);
    EXPECT_EQ(
        errorsWith(
            R"(prefabs/Herd.xml:10: template "prefabs/Broken" does not load; the optional instance "Bad2" is left out)"),
        1);
    EXPECT_EQ(errorsWith(R"(prefabs/Broken.xml:2: unknown component "Nope")"), 1)
        << "the cause, where it is, once for the two placings";
    // Covers an item that names a missing instance and one that names an object inside it; both
    // are reported on the list's line in the template.
    for (const char* item : {"Objects/Gone", "Objects/Bad/Head"}) {
        EXPECT_TRUE(log.contains(std::string(R"(prefabs/Herd.xml:3: Probe.targets: the item ")") + item +
                                 R"(" names an instance left out and is dropped)"))
            << item;
    }
}

// Covers a direct cycle, Loop inside itself, and an indirect one, Ping through Pong back to Ping.
// Expanding either would never end.
TEST_F(SceneDocTemplates, ATemplateThatPlacesItselfIsRefused) {
    writeTemplate("Loop", R"(<template>
  <object name="Loop"><instance template="prefabs/Loop" name="Again"/></object>
</template>)");
    writeTemplate("Ping",
                  R"(<template><object name="Ping"><instance template="prefabs/Pong"/></object></template>)");
    writeTemplate("Pong",
                  R"(<template><object name="Pong"><instance template="prefabs/Ping"/></object></template>)");
    for (const char* name : {"prefabs/Loop", "prefabs/Ping"}) {
        // Without clearing, the "places itself" message from Loop would also satisfy the check for
        // Ping.
        log.clear();
        const std::string error =
            loadError(std::string(R"(<scene><instance template=")") + name + R"(" name="X"/></scene>)");
        EXPECT_NE(error.find("does not load"), std::string::npos) << error;
        EXPECT_TRUE(log.contains("places itself")) << name;
    }
    // The run-time path has no error text to return, so refusal shows as a null result.
    EXPECT_EQ(eng::Instantiate("prefabs/Loop"), nullptr);
}

TEST_F(SceneDocTemplates, InstantiateCopiesATemplateAtRunTime) {
    writeTemplate("Cell", R"(<template>
  <object name="Cell"><component type="Probe"><field name="target" ref="Icon"/></component>
    <object name="Icon"><component type="Probe"/></object>
  </object>
</template>)");
    eng::GameObject* parent = eng::GameObject::Create("Parent");
    // Moved off the origin so that the copy's world position shows whether it was attached
    // relative to its parent.
    parent->transform()->setPosition({0, 5, 0});
    eng::GameObject* a = eng::Instantiate("prefabs/Cell", parent->transform());
    eng::GameObject* b = eng::Instantiate("prefabs/Cell");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->path(), "Parent/Cell(Clone)");
    // The template sets no position, so the copy sits at its parent's place.
    EXPECT_EQ(a->transform()->position(), eng::Vector3(0, 5, 0));
    EXPECT_EQ(a->GetComponent<Probe>()->target.get(), a->findChild("Icon"));
    EXPECT_EQ(b->GetComponent<Probe>()->target.get(), b->findChild("Icon"));
    // No frame has run, so these calls were made inside Instantiate. Each object gets Awake and
    // then OnEnable before its child does, and the first copy is finished before the second
    // begins. Start is absent because it waits for a frame.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Cell(Clone).Awake", "Cell(Clone).OnEnable",
                                                     "Icon.Awake", "Icon.OnEnable", "Cell(Clone).Awake",
                                                     "Cell(Clone).OnEnable", "Icon.Awake", "Icon.OnEnable"}));
    EXPECT_EQ(eng::Instantiate("prefabs/None"), nullptr);
    EXPECT_TRUE(log.contains("prefabs/None"));
    writeTemplate("Empty", "<template/>");
    // An empty template is a different failure from a missing one: the document reads, but does
    // not hold the single object a copy needs.
    EXPECT_EQ(eng::Instantiate("prefabs/Empty"), nullptr);
    EXPECT_TRUE(log.contains("a template holds exactly one object"));
}

// A live object made by content copies as its content describes it: references into the copied tree
// point at the copy, others where the original's point; the copy can be copied again; an object
// made by code cannot be copied.
TEST_F(SceneDocTemplates, InstantiateCopiesALiveObjectMadeByContent) {
    writeTemplate("Cell", R"(<template>
  <object name="Cell"><component type="Probe"><field name="target" ref="Icon"/></component>
    <object name="Icon"/>
  </object>
</template>)");
    // Template carries one reference into its own tree, its Icon, and one out of it, to Window, so
    // a copy shows both treatments. It is inactive, which the copy has to inherit.
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Window"><component type="Probe"/>
    <object name="Grid"/>
    <object name="Template" active="false" position="1,2,3">
      <component type="Probe"><field name="count" value="7"/><field name="target" ref="Window/Template/Icon"/>
        <field name="other" ref="Window"/></component>
      <object name="Icon"/>
    </object>
    <instance template="prefabs/Cell" name="Placed"/>
  </object>
</scene>)"));
    eng::GameObject* window = eng::GameObject::Find("Window");
    eng::GameObject* original = window->findChild("Template");
    eng::GameObject* grid = window->findChild("Grid");
    original->GetComponent<Probe>()->count = 99;  // state set by code is not content: not copied
    // Discards the calls made while the scene loaded, so the later empty check covers the copy
    // alone.
    takeCalls();

    eng::GameObject* a = eng::Instantiate(*original, grid->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->path(), "Window/Grid/Template(Clone)");
    EXPECT_FALSE(a->activeSelf());
    // The content's local position is kept under the new parent, Grid.
    EXPECT_EQ(a->transform()->localPosition(), eng::Vector3(1, 2, 3));
    Probe* copied = a->GetComponent<Probe>();
    EXPECT_EQ(copied->count, 7);
    EXPECT_EQ(copied->target.get(), a->findChild("Icon"));
    EXPECT_EQ(copied->other.get(), window->GetComponent<Probe>());
    EXPECT_TRUE(takeCalls().empty()) << "an inactive copy does not wake";
    a->SetActive(true);
    // Waking is only postponed: the first activation runs Awake and then OnEnable. Icon has no
    // Probe, so it adds no calls.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Template(Clone).Awake", "Template(Clone).OnEnable"}));

    // Copying a copy must give the new object its own Icon, not that of the copy it came from.
    eng::GameObject* again = eng::Instantiate(*a, grid->transform());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Probe>()->target.get(), again->findChild("Icon"));
    EXPECT_EQ(again->GetComponent<Probe>()->other.get(), window->GetComponent<Probe>());

    // A placed template's references are in its own scope.
    eng::GameObject* placed = eng::Instantiate(*window->findChild("Placed"));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->path(), "Placed(Clone)");
    EXPECT_EQ(placed->GetComponent<Probe>()->target.get(), placed->findChild("Icon"));

    // An object created by code has no content to copy from, so the request returns null and the
    // log names the object.
    eng::GameObject* byCode = eng::GameObject::Create("ByCode");
    EXPECT_EQ(eng::Instantiate(*byCode), nullptr);
    EXPECT_TRUE(log.contains("\"ByCode\" was made by code, not by content, and cannot be copied"));
}

}  // namespace
}  // namespace probe
