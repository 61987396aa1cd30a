#include "game/services/MyAnalytics.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/persistence/SaveUserData.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Save::ABTestVersion;
using Veldrin::Save::SaveUserData;

class MyAnalyticsTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Main");
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        BuildSettings::SetDebugForTests(true);
        frames(1);
    }
    int count(const std::string& fragment) {
        int n = 0;
        for (const auto& line : log.lines()) {
            n += line.text.find(fragment) != std::string::npos;
        }
        return n;
    }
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

}  // namespace
