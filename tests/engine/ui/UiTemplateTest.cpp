/*
 * Checks that XML widget templates, and the pictures and borders they use, load from a content
 * folder and that the resulting widgets lay out and answer clicks. The UiTemplates fixture writes
 * the shared content before the base SetUp runs; a test may add files of its own, then it
 * instantiates a template under a canvas or loads a sprite directly. The working widgets run for a
 * frame before their rects and text are read. UiCallProbe receives the calls written in the
 * templates, so a click can be followed to the argument a method gets. The tests on bad content
 * also check that the log names the file at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/UiDriver.h"

namespace {

// What content calls: a method with a text argument and one that takes the event's own value.
class UiCallProbe : public eng::Component {
    ENGINE_COMPONENT(UiCallProbe)
public:
    // The strings given here are what a template writes in a call's method attribute. A name that
    // is not in this list, such as Nope in the broken cases, makes the template fail to load.
    static void reflect(eng::Reflector& r) {
        r.method("Use", &UiCallProbe::Use).method("SetFlag", &UiCallProbe::SetFlag);
    }
    // Receives the string attribute of the call, so one click on BtnUse appends "axe".
    void Use(std::string what) { used.push_back(std::move(what)); }
    void SetFlag(bool on) { flags.push_back(on); }
    // Both vectors grow by one entry per call, in call order, so a test notices a missing or
    // doubled call and not just a wrong last argument.
    std::vector<std::string> used;
    std::vector<bool> flags;
};
// Makes the type known by name, which is how a template refers to it, both as a component on an
// object and as the receiver of a call.
ENGINE_REGISTER_COMPONENT(UiCallProbe, eng::Component)

// The header of a PNG picture of the given size: all a sprite reads.
std::string pngHeader(unsigned width, unsigned height) {
    // The fixed signature that opens a PNG file. The finished string has 33 bytes: these 8, a
    // 4-byte length, the 4-letter type, 13 bytes of data and a 4-byte checksum.
    std::string b = "\x89PNG\r\n\x1a\n";
    // Appends v with its highest byte first, the order PNG uses: 64 becomes 00 00 00 40. The
    // shifts run 24, 16, 8, 0 and the mask keeps one byte of each.
    auto be32 = [&b](unsigned v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            b += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    // Length of the chunk's data alone: two 4-byte sizes and the five bytes after them, 4 + 4 + 5
    // = 13. The type and the checksum do not count.
    be32(13);
    b += "IHDR";
    be32(width);
    be32(height);
    // The length is given because the literal contains zero bytes: without it the string would
    // stop at the first one and hold two bytes instead of five.
    b += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);  // the checksum is not read for the size
    return b;
}

// The numbers here are the ones the layout checks compute with, so change both together. The two
// calls differ on purpose: the button's has a target path, counted from below the Panel root, and
// a string argument, while the toggle's has neither and reaches the probe on its own object. The
// grid's cells set no size, since cellSize gives it. Label turns raycastTarget off because it
// covers the whole button and would otherwise lie in the pointer's way.
const char* kPanel = R"(<template>
  <object name="Panel">
    <component type="RectTransform">
      <field name="anchorMin" value="0,0"/><field name="anchorMax" value="1,1"/><field name="sizeDelta" value="0,0"/>
    </component>
    <component type="Image"><field name="sprite" value="icons/Frame"/><field name="type" value="Sliced"/></component>
    <object name="Grid">
      <component type="RectTransform">
        <field name="anchorMin" value="0,1"/><field name="anchorMax" value="0,1"/><field name="pivot" value="0,1"/>
        <field name="sizeDelta" value="130,200"/>
      </component>
      <component type="GridLayoutGroup">
        <field name="cellSize" value="50,40"/><field name="spacing" value="10,10"/><field name="padding" value="5,5,5,5"/>
        <field name="constraint" value="FixedColumnCount"/><field name="constraintCount" value="2"/>
      </component>
      <object name="C0"><component type="RectTransform"/></object>
      <object name="C1"><component type="RectTransform"/></object>
      <object name="C2"><component type="RectTransform"/></object>
    </object>
    <object name="BtnUse">
      <component type="RectTransform">
        <field name="anchorMin" value="1,0"/><field name="anchorMax" value="1,0"/><field name="pivot" value="1,0"/>
        <field name="sizeDelta" value="160,60"/><field name="anchoredPosition" value="-20,20"/>
      </component>
      <component type="Image"><field name="color" value="#336699FF"/></component>
      <component type="Button">
        <field name="pressedColor" value="#808080FF"/>
        <field name="onClick"><call target="BtnUse/Label" component="UiCallProbe" method="Use" string="axe"/></field>
      </component>
      <object name="Label">
        <component type="RectTransform">
          <field name="anchorMin" value="0,0"/><field name="anchorMax" value="1,1"/><field name="sizeDelta" value="0,0"/>
        </component>
        <component type="Text">
          <field name="text" value="Use"/><field name="fontSize" value="20"/><field name="alignment" value="MiddleCenter"/>
          <field name="raycastTarget" value="false"/>
        </component>
        <component type="UiCallProbe"/>
      </object>
    </object>
    <object name="Sound">
      <component type="RectTransform">
        <field name="anchorMin" value="0,0"/><field name="anchorMax" value="0,0"/><field name="pivot" value="0,0"/>
        <field name="sizeDelta" value="60,60"/><field name="anchoredPosition" value="20,20"/>
      </component>
      <component type="Image"/>
      <component type="UiCallProbe"/>
      <component type="Toggle">
        <field name="isOn" value="false"/>
        <field name="onValueChanged"><call component="UiCallProbe" method="SetFlag"/></field>
      </component>
    </object>
  </object>
</template>
)";

// A dropdown whose list (inactive until shown) stacks copies of the item template.
const char* kChoice = R"(<template>
  <object name="Quality">
    <component type="RectTransform">
      <field name="anchorMin" value="0,0"/><field name="anchorMax" value="0,0"/><field name="pivot" value="0,0"/>
      <field name="sizeDelta" value="160,30"/><field name="anchoredPosition" value="100,400"/>
    </component>
    <component type="Image"/>
    <component type="Dropdown">
      <field name="template" ref="List"/>
      <field name="captionText" ref="Caption"/>
      <field name="itemTemplate" value="prefabs/ui/ChoiceItem"/>
      <field name="options"><item value="Low"/><item value="Medium"/><item value="High"/></field>
      <field name="value" value="1"/>
    </component>
    <object name="Caption">
      <component type="RectTransform"><field name="anchorMin" value="0,0"/><field name="anchorMax" value="1,1"/><field name="sizeDelta" value="0,0"/></component>
      <component type="Text"><field name="raycastTarget" value="false"/></component>
    </object>
    <object name="List">
      <component type="RectTransform">
        <field name="anchorMin" value="0,0"/><field name="anchorMax" value="1,0"/><field name="pivot" value="0.5,1"/>
        <field name="sizeDelta" value="0,90"/>
      </component>
      <component type="Image"/>
      <component type="VerticalLayoutGroup"><field name="childForceExpandHeight" value="false"/><field name="childControlHeight" value="false"/></component>
    </object>
  </object>
</template>
)";

// One row of the dropdown's list, named by itemTemplate in kChoice. The Toggle shows whether the
// row is the chosen option and Label carries the option's text. Rows are 30 high and the list does
// not control child height, so the three options fill its 90.
const char* kChoiceItem = R"(<template>
  <object name="Item">
    <component type="RectTransform"><field name="sizeDelta" value="160,30"/></component>
    <component type="Image"/>
    <component type="Toggle"/>
    <object name="Label">
      <component type="RectTransform"><field name="anchorMin" value="0,0"/><field name="anchorMax" value="1,1"/><field name="sizeDelta" value="0,0"/></component>
      <component type="Text"><field name="raycastTarget" value="false"/></component>
    </object>
  </object>
</template>
)";

// Gives each test an engine whose content folder already holds the templates and the Frame
// picture. Further files can be written in the test body, as long as that happens before the load
// that reads them.
class UiTemplates : public test::HeadlessTest {
protected:
    // The base class gets the folder from this override. It may be asked for as early as the base
    // SetUp, since gtest builds the whole fixture, content_ included, before calling SetUp.
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }
    void SetUp() override {
        // File names are the load paths plus an extension: Instantiate("prefabs/ui/Panel") reads
        // Panel.xml, and the sprite icons/Frame takes its size from the .png and its border from
        // the .border beside it.
        content_.write("prefabs/ui/Panel.xml", kPanel);
        content_.write("icons/Frame.png", pngHeader(64, 32));
        content_.write("icons/Frame.border", "4,6,8,10");
        content_.write("prefabs/ui/Choice.xml", kChoice);
        content_.write("prefabs/ui/ChoiceItem.xml", kChoiceItem);
        test::HeadlessTest::SetUp();
        // Comes after the base SetUp, which has to bring up the engine first; the clicks in the
        // tests go through this event system.
        test::addSyntheticEventSystem();
    }
    // A member and not a static, so every test has its own TempDir object and the files one test
    // adds are not part of another's setup.
    test::TempDir content_;
};

TEST_F(UiTemplates, AWidgetTemplateLoadsLaysOutAndClicks) {
    // The canvas size is fixed because the expected rects below are measured from its top and
    // right edges.
    eng::GameObject* canvas = uitest::canvas(engine(), "Canvas", 1024, 768);
    eng::GameObject* panel = eng::Instantiate("prefabs/ui/Panel", canvas->transform());
    ASSERT_NE(panel, nullptr);
    // Layout needs a frame to run before the world rects can be compared.
    frames(1);

    const auto* image = panel->GetComponent<eng::Image>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->width(), 64);
    EXPECT_EQ(image->sprite->height(), 32);
    // The border keeps the order of the file "4,6,8,10": the first and last entries are checked,
    // so a reversed or shifted read shows up.
    EXPECT_EQ(image->sprite->border()[0], 4);
    EXPECT_EQ(image->sprite->border()[3], 10);
    EXPECT_EQ(image->type, eng::ImageType::Sliced);

    // The grid's third cell starts the second row: 5 + 40 + 10 below the top of a 768-pixel screen.
    const eng::Rect c2 = uitest::worldRect(panel->findChild("Grid/C2"));
    EXPECT_NEAR(c2.x, 5, 1e-3);
    EXPECT_NEAR(c2.yMax(), 768 - 55, 1e-3);
    // Second column of the first row: left padding 5, one cell of 50 and a gap of 10 make 65.
    EXPECT_NEAR(uitest::worldRect(panel->findChild("Grid/C1")).x, 65, 1e-3);
    const eng::Rect btn = uitest::worldRect(panel->findChild("BtnUse"));
    // Anchor and pivot are both the bottom right corner, so the offset -20,20 places the button's
    // right edge at 1004 and its bottom edge at 20.
    EXPECT_NEAR(btn.xMax(), 1024 - 20, 1e-3);
    EXPECT_NEAR(btn.yMin(), 20, 1e-3);

    // The driver finds widgets by their full path, so the paths below are built from wherever the
    // panel ended up.
    const std::string at = panel->path();
    EXPECT_EQ(test::readText(at + "/BtnUse/Label"), "Use");
    EXPECT_TRUE(test::clickButton(at + "/BtnUse"));
    auto* probe = panel->findChild("BtnUse/Label")->GetComponent<UiCallProbe>();
    // Exactly one entry: the click made a single call, and it reached the probe on Label, not one
    // on the button itself.
    EXPECT_EQ(probe->used, (std::vector<std::string>{"axe"}));

    // A call written without an argument gets the toggle's new state.
    EXPECT_TRUE(test::clickToggle(at + "/Sound"));
    // Clicked twice, from isOn false to true and back, so that both values are seen to pass
    // through the call.
    EXPECT_TRUE(test::clickToggle(at + "/Sound"));
    EXPECT_EQ(panel->findChild("Sound")->GetComponent<UiCallProbe>()->flags,
              (std::vector<bool>{true, false}));
}

// Clicked, the dropdown lists its options with the chosen one on; clicking another chooses it,
// shows it as the caption and closes the list.
TEST_F(UiTemplates, ADropdownListsItsOptionsAndTakesTheOneClicked) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* choice = eng::Instantiate("prefabs/ui/Choice", canvas->transform());
    ASSERT_NE(choice, nullptr);
    auto* dropdown = choice->GetComponent<eng::Dropdown>();
    std::vector<int> chosen;
    // Added after the template has loaded, so the initial value of 1 from the file is not among
    // the values collected; only the click's 2 is.
    dropdown->onValueChanged.AddListener([&chosen](int v) { chosen.push_back(v); });
    frames(1);
    // The template leaves the caption's text unset; "Medium" comes from option 1, the value in the
    // file.
    EXPECT_EQ(test::readText(choice->path() + "/Caption"), "Medium");
    EXPECT_FALSE(choice->findChild("List")->activeSelf());

    EXPECT_TRUE(test::clickButton(choice->path()));
    ASSERT_TRUE(dropdown->IsExpanded());
    // Stops the test if the count is wrong, since items()[2] is read further down.
    ASSERT_EQ(dropdown->items().size(), 3u);
    std::vector<bool> on;
    for (const auto& item : dropdown->items()) {
        on.push_back(item->GetComponent<eng::Toggle>()->isOn());
    }
    EXPECT_EQ(on, (std::vector<bool>{false, true, false}));
    // A borrowed pointer to an item the dropdown holds. It is good only while the list is open:
    // the click below closes the list and the items go, so high must not be used after it.
    eng::GameObject* high = dropdown->items()[2].get();
    EXPECT_EQ(test::readText(high->path() + "/Label"), "High");

    EXPECT_TRUE(test::clickToggle(high->path()));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_FALSE(dropdown->IsExpanded());
    // The value, the listener and IsExpanded are checked right after the click; the caption and
    // the list's children are read once a frame has passed.
    frames(1);
    EXPECT_EQ(test::readText(choice->path() + "/Caption"), "High");
    EXPECT_FALSE(choice->findChild("List")->activeSelf());
    EXPECT_EQ(choice->findChild("List")->children().size(), 0u) << "the items went with the list";
}

// One row of the broken-template table: a label for test output, the faulty markup and the text
// the log has to contain.
struct BrokenTemplate {
    const char* what;
    const char* component;  // on line 3
    const char* message;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenTemplate. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenTemplate& c, std::ostream* os) {
    *os << c.what;
}

// Uses WithParamInterface and not TestWithParam, because the fixture already derives from
// testing::Test and TestWithParam would bring in a second copy of that base.
class UiBrokenTemplates : public UiTemplates, public ::testing::WithParamInterface<BrokenTemplate> {};

TEST_P(UiBrokenTemplates, FailToLoadWithFileAndLine) {
    const BrokenTemplate& c = GetParam();
    content_.write(
        "prefabs/ui/Broken.xml",
        std::string("<template>\n  <object name=\"Broken\"><component type=\"RectTransform\"/>\n    ") +
            c.component + "\n  </object>\n</template>\n");
    eng::GameObject* canvas = uitest::canvas(engine());
    EXPECT_EQ(eng::Instantiate("prefabs/ui/Broken", canvas->transform()), nullptr) << c.what;
    EXPECT_TRUE(log.contains("prefabs/ui/Broken.xml:3:")) << c.what;
    EXPECT_TRUE(log.contains(c.message)) << c.what;
    // A failed load must leave nothing half built: the Broken object and its RectTransform are
    // valid, yet neither may remain under the canvas.
    EXPECT_EQ(canvas->children().size(), 0u);
}

// Each row is wrong in one way, so that its message can only come from that fault: the row with
// the bad target, for example, names the existing method Use. The missing-method row has no
// UiCallProbe on its object and still expects the method to be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiBrokenTemplates,
    ::testing::Values(
        BrokenTemplate{"unknown widget", R"(<component type="Buton"/>)", "unknown component \"Buton\""},
        BrokenTemplate{"unknown field",
                       R"(<component type="Image"><field name="colour" value="#FFFFFFFF"/></component>)",
                       "unknown field \"colour\" of component Image"},
        BrokenTemplate{
            "unknown enumeration member",
            R"(<component type="GridLayoutGroup"><field name="startCorner" value="Top"/></component>)",
            "unknown enumeration member \"Top\""},
        BrokenTemplate{
            "call to a missing method",
            R"(<component type="Button"><field name="onClick"><call component="UiCallProbe" method="Nope"/></field></component>)",
            "unknown method \"Nope\""},
        BrokenTemplate{
            "call target outside the template",
            R"(<component type="Button"><field name="onClick"><call target="Elsewhere" component="UiCallProbe" method="Use"/></field></component>)",
            "call target \"Elsewhere\" does not resolve"}));

// A picture that is not a PNG, and a border file that makes no sense, are named in the log; the
// first is a sprite without a size, the second a sprite without a border.
TEST_F(UiTemplates, BadPicturesAreNamedAndSkipped) {
    content_.write("icons/Broken.png", "not a picture at all");
    content_.write("icons/Odd.png", pngHeader(8, 8));
    // Unusable on two counts: three values where a border has four, and a word where a number
    // belongs. The picture beside it is good, so the width of 8 must survive.
    content_.write("icons/Odd.border", "1,2,three");
    auto broken = eng::Resources::Load<eng::Sprite>("icons/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->width(), 0);
    EXPECT_TRUE(log.contains("Broken.png: not a readable PNG picture"));
    auto odd = eng::Resources::Load<eng::Sprite>("icons/Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->width(), 8);
    EXPECT_FALSE(odd->hasBorder());
    EXPECT_TRUE(log.contains("Odd.border"));
}

// A sprite field naming a picture that is not there keeps a sprite with no file, which the window draws
// as the placeholder, and says where it was asked for.
TEST_F(UiTemplates, AMissingPictureLeavesAPlaceholderSprite) {
    content_.write("prefabs/ui/Lost.xml", R"(<template>
  <object name="Lost">
    <component type="RectTransform"/>
    <component type="Image"><field name="sprite" value="icons/Nowhere"/></component>
  </object>
</template>)");
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* lost = eng::Instantiate("prefabs/ui/Lost", canvas->transform());
    ASSERT_NE(lost, nullptr);
    const auto& sprite = lost->GetComponent<eng::Image>()->sprite;
    ASSERT_NE(sprite, nullptr);
    // The sprite still knows the path that was asked for, while its empty file marks that no
    // picture was found.
    EXPECT_EQ(sprite->path(), "icons/Nowhere");
    EXPECT_TRUE(sprite->file().empty());
    EXPECT_TRUE(log.contains("prefabs/ui/Lost.xml:4: sprite \"icons/Nowhere\" does not load"));
}

// Border files written by hand, wrong in each way a hand goes wrong: the sprite keeps its size, has
// no border, and the log names the file. A path out of the content folder loads nothing.
TEST_F(UiTemplates, BorderFilesThatMakeNoSenseLeaveTheSpriteWithoutABorder) {
    // Among the cases: too few and too many values, a negative, values that are not finite, spaces
    // for commas, a gap between commas, 1e39, which is beyond the largest float (about 3.4e38),
    // and a hexadecimal number that strtof would accept. The last one passes its length because it
    // contains a zero byte.
    const std::string borders[] = {"",
                                   "1,2,3",
                                   "1,2,3,4,5",
                                   "-1,0,0,0",
                                   "nan,0,0,0",
                                   "inf,0,0,0",
                                   "1 2 3 4",
                                   "1,,2,3",
                                   "1e39,0,0,0",
                                   "0x10,0,0,0",
                                   std::string("\xff\xfe\0\x01", 4)};
    int n = 0;
    for (const std::string& border : borders) {
        // A new name for each border, Bad0 to Bad10, so every load reads its own files and a log
        // line left by an earlier case cannot satisfy the check for this one.
        const std::string name = "icons/Bad" + std::to_string(n++);
        content_.write(name + ".png", pngHeader(16, 8));
        content_.write(name + ".border", border);
        auto sprite = eng::Resources::Load<eng::Sprite>(name);
        ASSERT_NE(sprite, nullptr) << border;
        EXPECT_EQ(sprite->width(), 16) << border;
        EXPECT_FALSE(sprite->hasBorder()) << border;
        EXPECT_TRUE(log.contains(name + ".border")) << border;
    }
    EXPECT_EQ(eng::Resources::Load<eng::Sprite>("../../etc/passwd"), nullptr);
    // This path starts inside the content folder and climbs out later, so looking at its first
    // part alone would not reveal where it leads.
    EXPECT_EQ(eng::Resources::Load<eng::Sprite>("icons/../../../etc/passwd"), nullptr);
}

}  // namespace
