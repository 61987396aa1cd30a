#include "game/economy/RewardPanel.h"

#include <gtest/gtest.h>

#include "game/core/Balance.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromIncendent.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class RewardPanelTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MyPlayer::NewGame();
    }
};

TEST_F(RewardPanelTest, TheBundleIsPaidAtOnce) {
    Balance::golds(10);
    Veldrin::Incendent::ActionEntityWhereFromIncendent from;
    from.Name = "FirstSteps";
    RewardPanel::Instance().Show({{"Wood", 5}}, {{"GOLD", Currency::GOLD, 40}},
                                 {{"Raptor", NPCColorEnum::NORMAL}, {"Unicorn", NPCColorEnum::NORMAL}},
                                 static_cast<int>(Currency::GOLD), from);
    MyPlayer& player = MyPlayer::instance();
    EXPECT_EQ(Balance::golds(), 50);
    EXPECT_EQ(player.items.GetItemCountByTemplateId("Wood"), 5);
    EXPECT_TRUE(player.petCollection.isTame("Raptor"));
    EXPECT_TRUE(log.contains("no creature \"Unicorn\""));
    ASSERT_EQ(RewardPanel::Instance().shown.size(), 1u);
    EXPECT_EQ(RewardPanel::Instance().shown[0].sourceName, "FirstSteps");

    RewardPanel::Instance().Show({}, {}, {}, 0, from);
    EXPECT_EQ(RewardPanel::Instance().shown.size(), 1u) << "nothing to show";
}

}  // namespace
