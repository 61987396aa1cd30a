/*
 * Checks how an item cell shows a count or a wear bar, and how a scroll box fills a grid with
 * copies of a template cell. The scene is XML text written to a temporary content folder and
 * loaded afresh for each test, with component fields wired by object path. Tests call a cell or
 * list method and then read the result back from the scene tree, often by whether a path can still
 * be found. The grid test refills one list several times, so its later steps depend on the cells
 * left by the earlier ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ItemTemplate.h"
#include "game/player/FillScrollBox.h"
#include "game/player/SlotTemplate.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Interface::FillScrollBox;
using Veldrin::Interface::SlotTemplate;

// A cell with every part, one with none, and a grid of 5 columns whose cell template has every part.
constexpr const char* kScene = R"(<scene>
  <object name="Canvas"><component type="RectTransform"/><component type="Canvas"/>
    <object name="Cell"><component type="RectTransform"/><component type="Button"/>
      <component type="SlotTemplate">
        <field name="imgIcon" ref="Canvas/Cell/Icon"/><field name="imgCount" ref="Canvas/Cell/Badge"/>
        <field name="textCount" ref="Canvas/Cell/Badge/Count"/>
        <field name="sliderDurability" ref="Canvas/Cell/Bar"/>
        <field name="sliderDurabilityFill" ref="Canvas/Cell/Bar/Fill"/>
        <field name="IsEqiped" ref="Canvas/Cell/Equipped"/>
      </component>
      <object name="Icon" active="false"><component type="RectTransform"/><component type="Image"/></object>
      <object name="Badge"><component type="RectTransform"/><component type="Image"/>
        <object name="Count"><component type="RectTransform"/><component type="Text"/></object>
      </object>
      <object name="Bar"><component type="RectTransform"/><component type="Slider"/>
        <object name="Fill"><component type="RectTransform"/><component type="Image"/></object>
      </object>
      <object name="Equipped"><component type="RectTransform"/></object>
    </object>
    <object name="Bare"><component type="RectTransform"/><component type="SlotTemplate"/></object>
    <object name="List"><component type="RectTransform"/>
      <component type="FillScrollBox">
        <field name="panelContentRectTransform" ref="Canvas/List/Content"/>
        <field name="panelTemplateRectTransform" ref="Canvas/List/Template"/>
      </component>
      <object name="Content"><component type="RectTransform"/>
        <component type="GridLayoutGroup"><field name="cellSize" value="80,90"/><field name="spacing" value="4,6"/>
          <field name="constraint" value="FixedColumnCount"/><field name="constraintCount" value="5"/></component>
      </object>
      <object name="Template" active="false"><component type="RectTransform"/>
        <component type="SlotTemplate"><field name="imgIcon" ref="Canvas/List/Template/Icon"/></component>
        <object name="Icon"><component type="RectTransform"/><component type="Image"/></object>
      </object>
    </object>
  </object>
</scene>)";

class ItemCellTest : public test::HeadlessTest {
protected:
    // Points the engine's content lookup at the temporary folder. The folder is a fixture member,
    // so it exists before SetUp runs and lasts through the test.
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }
    void SetUp() override {
        test::HeadlessTest::SetUp();
        // The file has to be written before the load below, which finds it by the scene's name.
        content_.write("scenes/Cells.xml", kScene);
        // A fatal failure here leaves SetUp and skips the test body, so the lookups below do not
        // dereference null after a failed load.
        ASSERT_TRUE(loadScene("Cells"));
        cell = eng::GameObject::Find("Canvas/Cell")->GetComponent<SlotTemplate>();
        list = eng::GameObject::Find("Canvas/List")->GetComponent<FillScrollBox>();
    }
    // Find passes over inactive objects, so a hit means the object exists and is switched on. A
    // mistyped path also reads as hidden, so check the spelling when adding an EXPECT_FALSE.
    bool shown(const char* path) const { return eng::GameObject::Find(path) != nullptr; }
    // Lists the names in child order and leaves out cells that are switched off but still
    // attached, so it shows both the order and the reuse of cells.
    std::vector<std::string> activeCells() const {
        std::vector<std::string> names;
        for (const auto& child : eng::GameObject::Find("Canvas/List/Content")->children()) {
            if (child->activeSelf()) {
                names.push_back(child->name());
            }
        }
        return names;
    }

    test::TempDir content_;
    SlotTemplate* cell = nullptr;
    FillScrollBox* list = nullptr;
};

TEST_F(ItemCellTest, CountAndDurabilityShowOneAtATime) {
    // A maximum of 0 gives no fraction to draw, so the cell shows neither bar nor count.
    cell->SetDurability(5, 0);
    EXPECT_FALSE(shown("Canvas/Cell/Badge"));
    EXPECT_FALSE(shown("Canvas/Cell/Bar"));

    cell->SetDurability(25, 100);
    EXPECT_FALSE(shown("Canvas/Cell/Badge"));
    ASSERT_TRUE(shown("Canvas/Cell/Bar"));
    EXPECT_FLOAT_EQ(cell->sliderDurability->value(), 0.25f);
    // The colour moves from red to green with the remaining share: at 25 of 100, red is 1 - 0.25 =
    // 0.75 and green is 0.25.
    const eng::Color fill = cell->sliderDurabilityFill->color;
    EXPECT_FLOAT_EQ(fill.r, 0.75f);
    EXPECT_FLOAT_EQ(fill.g, 0.25f);

    cell->SetCount(12);
    EXPECT_FALSE(shown("Canvas/Cell/Bar"));
    ASSERT_TRUE(shown("Canvas/Cell/Badge"));
    EXPECT_EQ(cell->textCount->text(), "12");

    // Switches on the icon and the equipped mark so that HideIcon has something to hide. The bar
    // is already off, because SetCount replaced it.
    cell->SetSprite(eng::Sprite::create(4, 4));
    cell->SetIsEqiped(true);
    EXPECT_TRUE(shown("Canvas/Cell/Icon"));
    EXPECT_TRUE(shown("Canvas/Cell/Equipped"));
    cell->HideIcon();
    for (const char* part :
         {"Canvas/Cell/Icon", "Canvas/Cell/Badge", "Canvas/Cell/Bar", "Canvas/Cell/Equipped"}) {
        EXPECT_FALSE(shown(part)) << part;
    }
    // Hiding also drops the sprite, so a cell shown again does not carry the previous item's
    // picture.
    EXPECT_EQ(cell->imgIcon->sprite, nullptr);
}

// Tools, weapons and armour show wear; whatever stacks shows a number; an item missing from the
// catalogue still shows a placeholder and its count.
TEST_F(ItemCellTest, TheCellValueRuleShowsWearForSingleEquippablesAndCountsForTheRest) {
    auto axe = std::make_shared<ItemTemplate>();
    axe->itemName = "Stone_Axe";
    axe->slot = EquipedSlot::RightArm;
    // A stack limit of 1 on an equippable item is what selects the wear bar here. The last
    // argument of ShowValue is the remaining durability, and the one before it is the count.
    axe->max_stack = 1;
    axe->m_durability = 100;
    cell->ShowValue(axe.get(), 1, 50);
    EXPECT_TRUE(shown("Canvas/Cell/Bar"));
    EXPECT_FALSE(shown("Canvas/Cell/Badge"));
    // Divides by the durability() method rather than by the 100 stored in the field, so the check
    // follows whatever maximum the method reports.
    EXPECT_NEAR(cell->sliderDurability->value(), 50.0f / static_cast<float>(axe->durability()), 1e-6);

    // Copies the axe and changes only the stack limit. The slot is still RightArm, so the limit
    // alone turns the bar into a count.
    auto arrows = std::make_shared<ItemTemplate>(*axe);
    arrows->max_stack = 50;
    cell->ShowValue(arrows.get(), 30, 0);
    EXPECT_TRUE(shown("Canvas/Cell/Badge"));
    EXPECT_EQ(cell->textCount->text(), "30");

    // Without a template there is no picture or stack limit to consult, so the cell falls back to
    // a placeholder sprite and the count. The text was "30" before, so "3" proves it was
    // rewritten.
    cell->ShowValue(nullptr, 3, 0);
    ASSERT_TRUE(shown("Canvas/Cell/Icon"));
    EXPECT_NE(cell->imgIcon->sprite, nullptr);
    EXPECT_EQ(cell->textCount->text(), "3");
}

// None of this cell's part fields are wired in the scene, so the calls before Hide must pass over
// empty references. Hide and Show act on the cell's own object and still work.
TEST_F(ItemCellTest, ACellWithoutPartsIgnoresTheValueOperations) {
    SlotTemplate* bare = eng::GameObject::Find("Canvas/Bare")->GetComponent<SlotTemplate>();
    bare->SetCount(4);
    bare->SetDurability(1, 2);
    bare->SetSprite(nullptr);
    bare->SetIsEqiped(true);
    bare->SetBtnInteractable(false);
    bare->SetToogleIsOn(true);
    bare->HideIcon();
    bare->Hide();
    EXPECT_FALSE(shown("Canvas/Bare"));
    // Uses the pointer taken at the start, since a path lookup cannot find the cell while it is
    // hidden.
    bare->Show();
    EXPECT_TRUE(shown("Canvas/Bare"));
}

TEST_F(ItemCellTest, TheGridSizesItsContentAndNamesItsCellsRowFirst) {
    list->itemCountFill = list->itemCountAll = 12;
    list->FillItems(0);
    const eng::Vector2 size = list->panelContentRectTransform->sizeDelta();
    // The width counts one gap more than there are columns: 5 * 80 + 6 * 4 = 424. For the height,
    // 12 items in 5 columns need 3 rows, each a cell plus one gap: 3 * 96 = 288.
    EXPECT_FLOAT_EQ(size.x, 80 * 5 + 4 * 6);
    EXPECT_FLOAT_EQ(size.y, 3 * (90 + 6));
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        // The name holds the row and then the column, both from 0: item 7 is "Item_1_2" and item
        // 11, the last, is "Item_2_1".
        expected.push_back("Item_" + std::to_string(i / 5) + "_" + std::to_string(i % 5));
    }
    EXPECT_EQ(activeCells(), expected);
    EXPECT_EQ(list->itemCountLoad, 12);
    // Each copy's icon is its own, not the template's.
    eng::GameObject* last = eng::GameObject::Find("Canvas/List/Content/Item_2_1");
    ASSERT_NE(last, nullptr);
    // The scene wires imgIcon to the template's own Icon by path, so making a copy has to redirect
    // that reference to the child inside the copy.
    EXPECT_EQ(last->GetComponent<SlotTemplate>()->imgIcon->gameObject(), last->findChild("Icon"));

    // Shrinking switches cells off and makes none; growing again reuses them and adds the rest.
    list->itemCountAll = 4;
    list->FillItems(0);
    EXPECT_EQ(activeCells(), std::vector<std::string>(expected.begin(), expected.begin() + 4));
    // The eight surplus cells stay attached as inactive children.
    EXPECT_EQ(eng::GameObject::Find("Canvas/List/Content")->children().size(), 12u);
    // Two more than the 12 cells that exist, so items 12 and 13 are new and continue the third row
    // as "Item_2_2" and "Item_2_3". itemCountFill is still 12 and does not cap the result.
    list->itemCountAll = 14;
    list->FillItems(0);
    expected.push_back("Item_2_2");
    expected.push_back("Item_2_3");
    EXPECT_EQ(activeCells(), expected);
    EXPECT_EQ(list->itemCountLoad, 14);
    // Exactly 14 entries shows that reused cells are not listed a second time.
    EXPECT_EQ(list->childObject.size(), 14u);
}

}  // namespace
