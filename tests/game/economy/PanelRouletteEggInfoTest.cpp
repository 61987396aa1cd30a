#include "game/economy/PanelRouletteEggInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// An egg's table as the roulette's definitions hold it.
struct Table {
    struct Money {
        Currency currency;
        int amount;
        bool special;
    };
    struct Item {
        std::string name;
        int amount;
        bool special;
    };
    std::vector<Money> money;
    std::vector<Item> items;
};

const std::vector<std::string> kShippedEggs = {"DodoEgg",         "Nasatoceratops_Egg", "Kentrosaurus_Egg",
                                               "Pterodactyl_Egg", "Stego_Egg",          "Raptor_Egg",
                                               "Triceratops_Egg", "Plesiosaur_Egg"};

std::string nameOf(const std::string& item) {
    return ParseObjects::instance().items()->GetTemplate(item)->GetNameLocalization();
}

// The shipped list, opened on its own.
class PanelRouletteEggInfoTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        Localization::instance().SetLanguage("EN", false);
        auto prefab = eng::Resources::Load<eng::Template>("prefabs/ui/PanelRouletteEggInfo");
        ASSERT_TRUE(prefab);
        eng::GameObject* made = eng::Instantiate(*prefab);
        ASSERT_TRUE(made);
        panel = made->GetComponent<PanelRouletteEggInfo>();
        ASSERT_TRUE(panel);
    }
    // The shown cells' names, in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& cell : panel->childObject) {
            if (cell && cell->gameObject()->activeSelf()) {
                out.push_back(cell->myName);
            }
        }
        return out;
    }
    std::string detail() const { return panel->ItemNameText->text(); }
    bool marked(std::size_t cell) const { return panel->childObject.at(cell)->Select->activeSelf(); }

    PanelRouletteEggInfo* panel = nullptr;
};

// Highlighted currencies, then highlighted items, then the rest; a currency or item is highlighted
// when any of its lines is, and keeps the place of its first line.
TEST_F(PanelRouletteEggInfoTest, AnEggsListPutsItsHighlightsFirstAndShowsTheFirstCell) {
    Table egg{
        {{Currency::GOLD, 100, false}, {Currency::SAPPHIRE, 5, true}, {Currency::GOLD, 300, false}},
        {{"Raptor_Egg", 1, false}, {"DodoEgg", 2, true}, {"Raptor_Egg", 3, true}, {"Stego_Egg", 1, false}}};
    panel->Show(egg);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(shown(),
              (std::vector<std::string>{Balance::GetNameLocalization(Currency::SAPPHIRE),
                                        nameOf("Raptor_Egg"), nameOf("DodoEgg"),
                                        Balance::GetNameLocalization(Currency::GOLD), nameOf("Stego_Egg")}));
    EXPECT_EQ(panel->childObject[1]->gameObject()->name(), "Item_1");
    EXPECT_EQ(detail(), Balance::GetNameLocalization(Currency::SAPPHIRE));
    EXPECT_EQ(panel->ItemImage->sprite, panel->childObject[0]->mySprite);
    EXPECT_TRUE(marked(0));

    // A click moves the selection and its marker.
    panel->childObject[2]->BtnClick();
    EXPECT_EQ(detail(), nameOf("DodoEgg"));
    EXPECT_EQ(panel->ItemDescriptionText->text(),
              ParseObjects::instance().items()->GetTemplate("DodoEgg")->GetDescriptionLocalization());
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(2));
}

// Every shipped egg gets a cell with its own picture, name and description; repeated lines fold into
// one cell, currencies first; a shorter list hides the cells it does not use and scrolls to the top.
TEST_F(PanelRouletteEggInfoTest, ARewardsListShowsEachShippedEggOnceAfterItsCurrencies) {
    std::vector<ShopTemplateActionsItems> items;
    for (const std::string& egg : kShippedEggs) {
        items.emplace_back(egg, 1);
    }
    items.emplace_back("DodoEgg", 4);
    panel->panelContentRectTransform->setAnchoredPosition({0, 240});
    panel->Show({{Currency::GOLD, 10}, {Currency::SAPPHIRE, 1}, {Currency::GOLD, 20}}, items);
    std::vector<std::string> expected{Balance::GetNameLocalization(Currency::GOLD),
                                      Balance::GetNameLocalization(Currency::SAPPHIRE)};
    for (const std::string& egg : kShippedEggs) {
        expected.push_back(nameOf(egg));
    }
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(panel->panelContentRectTransform->anchoredPosition().y, 0);
    for (std::size_t i = 0; i < panel->childObject.size(); ++i) {
        const auto& cell = panel->childObject[i];
        SCOPED_TRACE(cell->myName);
        EXPECT_TRUE(cell->mySprite) << "a picture";
        EXPECT_EQ(cell->imgIcon->sprite, cell->mySprite);
        EXPECT_FALSE(cell->myName.empty() || cell->myName[0] == '#') << "a localised name";
        EXPECT_FALSE(cell->myDescription.empty() || cell->myDescription[0] == '#') << cell->myDescription;
    }

    panel->Show({}, {{"Stego_Egg", 1}, {"Moonstone", 1}});
    EXPECT_EQ(shown(), (std::vector<std::string>{nameOf("Stego_Egg"),
                                                 Balance::GetNameLocalization(Currency::SAPPHIRE)}))
        << "a name no item defines keeps what its cell showed before";
    EXPECT_EQ(panel->childObject.size(), kShippedEggs.size() + 2) << "cells are kept for reuse";
}

// With nothing to list every cell hides and the detail area is emptied rather than left describing
// a cell that is no longer shown; closing hides the window.
TEST_F(PanelRouletteEggInfoTest, AnEmptyListClearsTheDetailAreaAndHideClosesTheWindow) {
    panel->Show({{Currency::GOLD, 10}}, {{"Raptor_Egg", 1}});
    ASSERT_EQ(detail(), Balance::GetNameLocalization(Currency::GOLD));
    panel->Show({}, {});
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(detail(), "");
    EXPECT_EQ(panel->ItemDescriptionText->text(), "");
    EXPECT_FALSE(panel->ItemImage->sprite);
    EXPECT_FALSE(marked(0));

    panel->Show({}, {{"Raptor_Egg", 1}});
    panel->Hide();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(panel->childObject[0]->imgIcon->sprite);
}

}  // namespace
