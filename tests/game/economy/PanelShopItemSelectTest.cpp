#include "game/economy/PanelShopItemSelect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/PanelShopItemIngredients.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SavePurchases.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Interface::Game::Shop::PanelShopItemIngredients;
using Veldrin::Interface::Game::Shop::PanelShopItemIngredientTemplate;
using Veldrin::Interface::Game::Shop::PanelShopItemSelect;
using Entries = PanelShopItemSelect::Entries;

struct Line {
    const char* item;
    int amount;
};

std::shared_ptr<ShopTemplate> entry(const std::string& name, std::vector<Line> lines,
                                    Currency currency = Currency::GOLD, float cost = 10) {
    auto made = std::make_shared<ShopTemplate>();
    made->name = name;
    made->type = ShopItemType::ITEM;
    made->currency = currency;
    made->cost = cost;
    for (const Line& line : lines) {
        made->items.emplace_back(line.item, line.amount);
    }
    return made;
}

// The item tab's detail panel as content makes it, fed a stand-in section.
class PanelShopItemSelectTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Localization::instance().SetLanguage("EN", false);
        MyNetworkTime::useForTests(noon);
        root = eng::Instantiate("prefabs/ui/ShopItemDetail");
        ASSERT_NE(root, nullptr);
        panel = root->GetComponent<PanelShopItemSelect>();
        ASSERT_NE(panel, nullptr);
        list = panel->panelShopItemIngredients.get();
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        MyNetworkTime::resetForTests();
        HeadlessTest::TearDown();
    }

    static bool usable(const eng::Ref<eng::Button>& button) { return button->interactable(); }
    bool timerShown() const { return panel->TimerText->transform()->parent()->gameObject()->activeSelf(); }
    bool badgeShown() const { return panel->imgCount->gameObject()->activeSelf(); }
    float fadeAlpha() const { return panel->textName->color.a; }
    bool buttonsOff() const {
        return !usable(panel->btnBuy) && !usable(panel->btnNext) && !usable(panel->btnPrev) &&
               !usable(panel->btnInfo);
    }

    const plat::DateTime noon{2026, 12, 18, 12, 0, 0};
    eng::GameObject* root = nullptr;
    PanelShopItemSelect* panel = nullptr;
    PanelShopItemIngredients* list = nullptr;
};

TEST_F(PanelShopItemSelectTest, NextAndPreviousWalkTheSectionAndStopAtItsEnds) {
    panel->Set(
        Entries{entry("stone", {{"Stone", 5}}), entry("wood", {{"Wood", 5}}), entry("clay", {{"Clay", 5}})});
    EXPECT_EQ(panel->selectTemplate->name, "stone");
    EXPECT_FALSE(usable(panel->btnPrev));
    EXPECT_TRUE(usable(panel->btnNext));
    panel->btnNextClick();
    EXPECT_TRUE(usable(panel->btnPrev));
    EXPECT_TRUE(usable(panel->btnNext));
    panel->btnNextClick();
    EXPECT_EQ(panel->selectTemplate->name, "clay");
    EXPECT_FALSE(usable(panel->btnNext));
    panel->btnNextClick();
    EXPECT_EQ(panel->selectItem, 2) << "no step past the end";
    panel->btnPrevClick();
    EXPECT_EQ(panel->selectTemplate->name, "wood");

    panel->Set(entry("clay", {}));
    EXPECT_EQ(panel->selectItem, 2) << "found by name, not by object";
}

}  // namespace
