#include "game/services/MyAnalytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/persistence/SaveUserData.h"
#include "game/services/DevToDevAnalytics.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Save::ABTestVersion;
using Veldrin::Save::SaveUserData;

using Params = std::map<std::string, std::string>;
using Sent = std::vector<std::pair<std::string, Params>>;

class MyAnalyticsTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Main");
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        BuildSettings::SetDebugForTests(true);
        DevToDevAnalytics::SetOutletForTests(
            [this](const std::string& name, const Params& params) { sent.emplace_back(name, params); });
        frames(1);
    }
    void TearDown() override {
        DevToDevAnalytics::ResetForTests();
        HeadlessTest::TearDown();
    }
    int count(const std::string& fragment) {
        int n = 0;
        for (const auto& line : log.lines()) {
            n += line.text.find(fragment) != std::string::npos;
        }
        return n;
    }
    Sent sent;
};

TEST_F(MyAnalyticsTest, EventLinesJoinTheirLabelsWithBlanks) {
    MyAnalytics::LogEvent("Game", "Difficult", "EASY");
    MyAnalytics::LogEvent("Shop", "Buy", "Axe", "Gold", "Page2");
    step(0.1f);
    EXPECT_EQ(count("LogEvent: Game Difficult EASY"), 1);
    EXPECT_EQ(count("LogEvent: Shop Buy Axe Gold Page2"), 1);
}

TEST_F(MyAnalyticsTest, TheShopGroupIsReportedOnceWhenItIsDrawn) {
    MyAnalytics::PlayerEnter(ABTestVersion::B);
    MyAnalytics::PlayerEnter(ABTestVersion::A);
    step(0.1f);
    EXPECT_EQ(count("LogEvent: Shop and bank ABTest Player_B_Enter"), 1);
    EXPECT_EQ(count("LogEvent: Shop and bank ABTest Player_A_Enter "), 1);

    log.clear();
    SaveUserData::LoadFromPersistentData();
    SaveUserData::LoadFromPersistentData();  // read back, not drawn again
    step(0.1f);
    EXPECT_EQ(count("ABTest Player_"), 1);
}

TEST_F(MyAnalyticsTest, ReportsSendTheirCustomEvents) {
    using Lines = std::vector<ShopTemplateActionsMoney>;
    struct Row {
        const char* what;
        std::function<void()> call;
        Sent expected;
    };
    const Row rows[] = {
        {"money up to the first line of another currency",
         [] {
             MyAnalytics::AddCurrency(
                 Lines{{Currency::GOLD, 400}, {Currency::ANCILLARY, 2}, {Currency::SAPPHIRE, 5}}, "Gift");
         },
         {{"CURRENCY_SOFT_GAINED", {{"count", "400"}, {"place", "Gift"}}}}},
        {"sapphires and gold in line order",
         [] {
             MyAnalytics::AddCurrency(Lines{{Currency::SAPPHIRE, 3}, {Currency::GOLD, -1}}, "Roulette_10");
         },
         {{"CURRENCY_HARD_GAINED", {{"count", "3"}, {"place", "Roulette_10"}}},
          {"CURRENCY_SOFT_GAINED", {{"count", "-1"}, {"place", "Roulette_10"}}}}},
        {"no money lines",
         [] {
             MyAnalytics::AddCurrency(Lines{}, "Resources");
             MyAnalytics::AddCurrency(static_cast<const Lines*>(nullptr), "Resources");
         },
         {}},
        {"gold spent on an entry",
         [] { MyAnalytics::SpendCurrency(Currency::GOLD, 250, "Shop", "Primal_Axe"); },
         {{"CURRENCY_SOFT_RECIEVED", {{"item", "Primal_Axe"}, {"count", "250"}, {"place", "Shop"}}}}},
        {"sapphires spent without an item",
         [] { MyAnalytics::SpendCurrency(Currency::SAPPHIRE, 10, "Roulette_1", ""); },
         {{"CURRENCY_HARD_RECIEVED", {{"count", "10"}, {"place", "Roulette_1"}}}}},
        {"other currencies spent",
         [] {
             MyAnalytics::SpendCurrency(Currency::ADS, 1, "Shop", "Free_Pack");
             MyAnalytics::SpendCurrency(Currency::REAL, 1, "Shop", "Pack");
         },
         {}},
        {"item collected",
         [] { MyAnalytics::AddItem("Wood", "World"); },
         {{"ITEM_COLLECTED", {{"place", "World"}, {"id", "Wood"}}}}},
        {"item broken",
         [] { MyAnalytics::BrokeItem("Stone_Axe"); },
         {{"ITEM_BROKEN", {{"id", "Stone_Axe"}}}}},
        {"item equipped",
         [] { MyAnalytics::EquipItem("Bone_Axe"); },
         {{"ITEM_EQUIPED", {{"id", "Bone_Axe"}}}}},
        {"item thrown", [] { MyAnalytics::ThrowItem("Berry"); }, {{"ITEM_THROWED", {{"id", "Berry"}}}}},
        {"recipe crafted",
         [] { MyAnalytics::CraftRecipeCraft("Campfire"); },
         {{"CRAFT_RECIPE_CRAFT", {{"id", "Campfire"}}}}},
        {"eggs collected",
         [] { MyAnalytics::DinoCollected("Raptor"); },
         {{"DINO_EGG_COLLECTED", {{"id", "Raptor"}}}}},
    };
    for (const Row& row : rows) {
        sent.clear();
        row.call();
        EXPECT_EQ(sent, row.expected) << row.what;
    }
}

TEST_F(MyAnalyticsTest, PurchaseAndDifficultyAreEventLinesOnly) {
    MyAnalytics::Purchase("New Inventory slot", "25");
    MyAnalytics::SetDifficult(Difficult::HARD);
    MyAnalytics::SetDifficult(Difficult::EASY);
    step(0.1f);
    EXPECT_EQ(count("LogEvent: Purchases New Inventory slot 25"), 1);
    EXPECT_EQ(count("LogEvent: Game Difficult HARD"), 1);
    EXPECT_EQ(count("LogEvent: Game Difficult EASY"), 1);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
