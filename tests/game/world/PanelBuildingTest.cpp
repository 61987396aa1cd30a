#include "game/world/PanelBuilding.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/SceneTemplate.h"
#include "game/player/JoystickController.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/BuildScript.h"
#include "game/world/PanelBuildingSlotTemplate.h"
#include "game/world/SceneIsland.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/UiDriver.h"

using Veldrin::Interface::Game::Building::PanelBuilding;
using Veldrin::Interface::Game::Building::PanelBuildingSlotTemplate;

namespace {

// Build mode as the strip drives it by name: every mode asked for, in order ("move" for idle).
class BuildModeProbe : public BuildScript {
    ENGINE_COMPONENT(BuildModeProbe)
public:
    static void reflect(eng::Reflector& r) {
        r.method("SetBuildType", &BuildModeProbe::RecordType)
            .method("SetBuildTypeMove", &BuildModeProbe::RecordMove);
    }
    std::vector<std::string> modes;
    std::string last() const { return modes.empty() ? std::string() : modes.back(); }

private:
    void RecordType(std::string name) { modes.push_back(name); }
    void RecordMove() { modes.emplace_back("move"); }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(BuildModeProbe, BuildScript)

namespace {

constexpr const char* kTabs[] = {"BuildingsWood", "BuildingsStone", "BuildingsInterior", "BuildingsOther"};

// The shipped strip on a 1280 x 720 HUD with the controls that switch build mode and show it.
class BuildStripTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        engine().device().setScreenSize(1280, 720);
        test::addSyntheticEventSystem();
        eng::GameObject* hud = eng::GameObject::Create("HUD");
        hud->AddComponent<eng::RectTransform>();
        hud->AddComponent<eng::Canvas>();
        probe = hud->AddComponent<BuildModeProbe>();
        controls = eng::GameObject::Create("PanelController")->AddComponent<JoystickController>();
        eng::GameObject* strip = eng::Instantiate("prefabs/ui/PanelBuilding", hud->transform());
        ASSERT_NE(strip, nullptr);
        strip->setName("PanelBuilding");
        panel = strip->GetComponent<PanelBuilding>();
        ASSERT_NE(panel, nullptr);
        panel->buildScript = eng::Ref<BuildScript>(probe);
        panel->joystick = eng::Ref<JoystickController>(controls);
        controls->BtnBuild = {eng::Ref<eng::GameObject>(strip)};
        frames(1);
        probe->modes.clear();
    }

    ItemStack give(const std::string& name, int count) {
        return player().AddItem(name, count, "World").front();
    }
    bool shown() const { return panel->gameObject()->activeSelf(); }
    eng::Toggle* tab(int i) const {
        return eng::GameObject::Find(std::string("HUD/PanelBuilding/Tabs/") + kTabs[i])
            ->GetComponent<eng::Toggle>();
    }
    std::vector<bool> tabsOn() const {
        std::vector<bool> on;
        for (int i = 0; i < 4; ++i) {
            on.push_back(tab(i)->isOn());
        }
        return on;
    }
    // The shown slots as "name count", in strip order.
    std::vector<std::string> slots() const {
        std::vector<std::string> out;
        for (const auto& slot : panel->childObject) {
            if (slot && slot->gameObject()->activeSelf()) {
                out.push_back(slot->gameObject()->name() + " " + slot->itemTemplateName + " " +
                              slot->textCount->text());
            }
        }
        return out;
    }
    float contentWidth() const { return panel->panelContentRectTransform->sizeDelta().x; }

    BuildModeProbe* probe = nullptr;
    JoystickController* controls = nullptr;
    PanelBuilding* panel = nullptr;
};

TEST_F(BuildStripTest, ShowIsRefusedOnThePetInOrOnTheWaterAndWhereTheRegionForbidsBuilding) {
    ThirdPersonCharacter* motor = eng::GameObject::Create("Avatar")->AddComponent<ThirdPersonCharacter>();
    eng::GameObject* root = eng::GameObject::Create("Island");
    root->SetActive(false);
    auto* island = root->AddComponent<SceneIsland>();
    island->CurrentScene = std::make_shared<SceneTemplate>();
    SceneIsland::instance = island;
    frames(1);
    const ItemStack wall = give("StoneWall", 3);

    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"riding", [&](bool on) { player().pet.isRiding = on; }},
        {"in water", [&](bool on) { motor->inWater = on; }},
        {"on water", [&](bool on) { motor->onWater = on; }},
        {"no building here", [&](bool on) { island->CurrentScene->canBuild = !on; }},
    };
    for (const Case& c : cases) {
        c.set(true);
        panel->Show(wall);
        EXPECT_FALSE(controls->isBuild) << c.what;
        EXPECT_FALSE(shown()) << c.what;
        EXPECT_TRUE(probe->modes.empty()) << c.what;
        c.set(false);
    }
    panel->Show(wall);
    EXPECT_TRUE(controls->isBuild);
    EXPECT_EQ(probe->last(), "StoneWall");
    SceneIsland::instance = nullptr;
}

TEST_F(BuildStripTest, ShowTurnsToTheItemsTabEntersBuildModeAndEndsPlacingTheItem) {
    give("WoodWall", 2);
    const ItemStack fire = give("Firecamp", 1);
    panel->Show(fire);

    EXPECT_TRUE(controls->isBuild);
    EXPECT_TRUE(shown());
    EXPECT_EQ(tabsOn(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(panel->selectType, WeaponType::BuildingsOther);
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 Firecamp 1"}));
    // The strip's enabling idles build mode; the item is chosen after it.
    ASSERT_GE(probe->modes.size(), 2u);
    EXPECT_EQ(probe->modes[probe->modes.size() - 2], "move");
    EXPECT_EQ(probe->last(), "Firecamp");
}

TEST_F(BuildStripTest, TabsShowTheirTypesStacksMergedAndTheContentWidthFollowsTheSlots) {
    const ItemStack wall = give("WoodWall", 25);  // two stacks of at most 20
    give("WoodFloor", 2);
    give("StoneWall", 1);
    ASSERT_EQ(bag().size(), 4u);
    panel->Show(wall);
    const float slotWidth = panel->panelTemplateRectTransform->rect().width;
    ASSERT_GT(slotWidth, 0);
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 WoodWall 25", "Item_1 WoodFloor 2"}));
    EXPECT_FLOAT_EQ(contentWidth(), 2 * slotWidth);
    EXPECT_EQ(panel->childObject[1]->transform()->localScale(), eng::Vector3::one());

    probe->modes.clear();
    ASSERT_TRUE(test::clickToggle("HUD/PanelBuilding/Tabs/BuildingsStone"));
    EXPECT_EQ(panel->selectType, WeaponType::BuildingsStone);
    EXPECT_EQ(tabsOn(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 StoneWall 1"}));
    EXPECT_FLOAT_EQ(contentWidth(), slotWidth);
    EXPECT_EQ(probe->last(), "move") << "a tab change cancels the piece being placed";

    panel->SetSelectType(WeaponType::BuildingsInterior);
    EXPECT_EQ(tabsOn(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(slots(), (std::vector<std::string>{})) << "no interior items";
    EXPECT_FLOAT_EQ(contentWidth(), 0);
}

TEST_F(BuildStripTest, BuildingItemChangesRefillTheOpenTabAtOnce) {
    const ItemStack wall = give("StoneWall", 1);
    give("StoneFloor", 1);
    panel->Show(wall);
    const float slotWidth = panel->panelTemplateRectTransform->rect().width;
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 StoneWall 1", "Item_1 StoneFloor 1"}));

    player().DeleteItem("StoneWall", 1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 StoneFloor 1"}));
    EXPECT_FLOAT_EQ(contentWidth(), slotWidth);
    give("StoneFloor", 2);
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 StoneFloor 3"}));
    give("StoneWall", 1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 StoneFloor 3", "Item_1 StoneWall 1"}));
    EXPECT_EQ(panel->childObject.size(), 2u) << "hidden slots are used again";
}

TEST_F(BuildStripTest, ASlotPressPlacesItsItem) {
    const ItemStack wall = give("WoodWall", 1);
    give("WoodDoor", 1);
    panel->Show(wall);
    probe->modes.clear();
    ASSERT_TRUE(test::clickButton("HUD/PanelBuilding/Scroll/Content/Item_1"));
    EXPECT_EQ(probe->modes, (std::vector<std::string>{"WoodDoor"}));
}

TEST_F(BuildStripTest, ShowingAndHidingTheStripIdlesBuildMode) {
    const ItemStack wall = give("WoodWall", 1);
    panel->Show(wall);
    ASSERT_EQ(probe->last(), "WoodWall");
    controls->SetBuildOff();
    EXPECT_FALSE(shown());
    EXPECT_EQ(probe->last(), "move");
    controls->SetActionBtn(true);
    EXPECT_TRUE(shown());
    EXPECT_EQ(probe->last(), "move");
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 WoodWall 1"}));
}

TEST_F(BuildStripTest, ASlotOfAnItemMissingFromTheCatalogueShowsThePlaceholderAndDoesNothing) {
    panel->Show(give("WoodWall", 1));
    PanelBuildingSlotTemplate* slot = panel->childObject[0].get();
    probe->modes.clear();
    slot->SetTemplate(std::make_shared<PlayerItemsTemplate>(1, 987654, 4));
    EXPECT_TRUE(slot->gameObject()->activeSelf());
    EXPECT_EQ(slot->itemTemplateName, "");
    ASSERT_NE(slot->imgIcon->sprite, nullptr);
    EXPECT_TRUE(slot->imgIcon->sprite->file().empty()) << "the placeholder";
    EXPECT_EQ(slot->textCount->text(), "4");
    EXPECT_FALSE(slot->gameObject()->GetComponent<eng::Button>()->interactable());
    slot->BtnClick();
    EXPECT_TRUE(probe->modes.empty());
}

TEST_F(BuildStripTest, TabsOutsideTheListsFallToTheFirstAndShortListsAreReadSafely) {
    auto odd = define("Test_Ornament", EquipedSlot::Inventory, WeaponType::Decor, 5);
    odd->properties.is_for_build = true;
    panel->Show(give("Test_Ornament", 1));
    EXPECT_EQ(tabsOn(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(panel->selectType, WeaponType::BuildingsWood);
    EXPECT_EQ(probe->last(), "Test_Ornament");

    // Fewer types than tabs: a later tab shows the first type.
    panel->selectTypes = {WeaponType::BuildingsStone};
    give("StoneWall", 1);
    tab(3)->setIsOn(true);
    EXPECT_EQ(panel->selectType, WeaponType::BuildingsStone);
    EXPECT_EQ(slots(), (std::vector<std::string>{"Item_0 StoneWall 1"}));

    // Fewer tabs than types: the item's tab is missing, build mode still places it.
    panel->selectTypes = {WeaponType::BuildingsWood, WeaponType::BuildingsStone,
                          WeaponType::BuildingsInterior, WeaponType::BuildingsOther};
    panel->toggleGroup.resize(2);
    controls->SetBuildOff();
    panel->Show(give("Firecamp", 1));
    EXPECT_EQ(panel->selectType, WeaponType::BuildingsWood);
    EXPECT_EQ(probe->last(), "Firecamp");
}

}  // namespace
