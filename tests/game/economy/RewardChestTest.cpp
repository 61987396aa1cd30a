// The parachute chest: its award document and pick, where a chest drops, and its timers on the
// shipped "UI_RewardedChest", which run on until that scene itself unloads.

#include "game/economy/RewardedVideoChecker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MApplication.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardChestAward.h"
#include "game/player/MyPlayer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Interface::RewardedChest::RewardChestAward;
using Veldrin::Interface::RewardedChest::RewardedVideoChecker;

std::shared_ptr<RewardChestAward> read(const std::string& groups, std::vector<std::string>& errors) {
    return RewardChestAward::LoadFromText("<rewarded_box_templates>" + groups + "</rewarded_box_templates>",
                                          "data/rewardChestAward", errors);
}

// A pick takes at most one line from each group: Egg yields the item, Gold the money line, and
// Resource, being empty, nothing.
TEST(RewardChestAwardTest, EachGroupGivesOneItemAndOneMoneyLineByWeight) {
    const std::string groups =
        "<awards name=\"Egg\"><add_item name=\"A\" amount=\"1\" weight=\"1\"/>"
        "<add_item name=\"B\" amount=\"2\" weight=\"3\"/></awards>"
        "<awards name=\"Gold\"><add_money currency=\"GOLD\" amount=\"5\" weight=\"0\"/>"
        "<add_money currency=\"SAPPHIRE\" amount=\"6\" weight=\"0\"/></awards>"
        "<awards name=\"Resource\"/>";
    std::vector<std::string> errors;
    const auto awards = read(groups, errors);
    ASSERT_NE(awards, nullptr);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(awards->Awards.size(), 3u);
    // r against the running totals: 1 for A; over 1 up to 4 for B. All weights 0: the first always.
    const struct {
        // 0 and 4 are the two ends of Egg's range, while 1 and 1.001 lie on either side of the
        // border between A and B, where an equal value must still count as A's.
        float r;
        const char* item;
    } draws[] = {{0, "A"}, {1, "A"}, {1.001f, "B"}, {4, "B"}};
    for (const auto& d : draws) {
        SCOPED_TRACE(d.r);
        // The lambda stands in for the random draw and receives a group's total weight: 4 for Egg,
        // 0 for Gold. Answering 0 for Gold keeps the value inside that group's range, so d.r
        // decides between A and B alone.
        const RewardChestAward::Pick pick =
            awards->PickRewards([&](float total) { return total == 0 ? 0 : d.r; });
        ASSERT_EQ(pick.items.size(), 1u) << "the empty group gives nothing";
        EXPECT_EQ(pick.items[0]->name, d.item);
        ASSERT_EQ(pick.moneys.size(), 1u);
        EXPECT_EQ(pick.moneys[0]->currency, Currency::GOLD);
        EXPECT_EQ(pick.moneys[0]->amount, 5);
    }
    // Without an argument the pick draws for itself, so the chosen item varies and only the number
    // of lines is checked.
    const RewardChestAward::Pick drawn = awards->PickRewards();
    EXPECT_EQ(drawn.items.size(), 1u);
    EXPECT_EQ(drawn.moneys.size(), 1u);
}

TEST(RewardChestAwardTest, BadDocumentsAreReportedWithTheirFile) {
    std::vector<std::string> errors;
    const auto awards = read(
        "<awards name=\"Egg\"><add_item name=\"A\" amount=\"1\" weight=\"-4\"/></awards>"
        "<awards name=\"Nothing\"/>",
        errors);
    ASSERT_NE(awards, nullptr);
    ASSERT_EQ(awards->Awards.size(), 1u) << "the group of an unknown kind is left out";
    // The line with the negative weight stays in its group and is not dropped, unlike the group of
    // an unknown kind.
    EXPECT_EQ(awards->Awards[0].RewardItems[0].weight, 0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("data/rewardChestAward:1: <add_item> weighs -4; read as 0"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("data/rewardChestAward:1: "), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("Nothing"), std::string::npos) << errors[1];

    errors.clear();
    // A wrong root element gives null for the whole document, where a bad group costs only itself.
    EXPECT_EQ(RewardChestAward::LoadFromText("<offers/>", "data/rewardChestAward", errors), nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST(RewardedVideoCheckerTest, ANarrowScreenDropsTheChestAtTheMiddle) {
    // Static variables let the lambda record its arguments without a capture, so it also converts
    // to a plain function pointer. It returns the lower bound, which is why DropX is expected to
    // give 400.
    static int from = 0;
    static int to = 0;
    auto draw = [](int a, int b) {
        from = a;
        to = b;
        return a;
    };
    EXPECT_EQ(RewardedVideoChecker::DropX(1920, draw), 400);
    EXPECT_EQ(from, 400);
    EXPECT_EQ(to, 1520);
    from = to = -1;
    // The range runs from 400 to the width less 400. At 800 both ends meet at 400, and at 700 the
    // upper end, 300, lies below the lower one. The middle is rounded down, so a width of 1 gives
    // 0.
    for (int width : {800, 700, 1}) {
        EXPECT_EQ(RewardedVideoChecker::DropX(width, draw), width / 2) << width;
    }
    EXPECT_EQ(from, -1) << "no draw over an empty range";
}

// Loads the scene for each test and runs one frame before relying on the checker it publishes. The
// helpers go through Instance on every call, so they follow a new checker after a reload, and must
// not be called while it is null.
class RewardChestSceneTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(loadScene("UI_RewardedChest"));
        frames(1);
        ASSERT_NE(RewardedVideoChecker::Instance, nullptr);
    }
    static RewardedVideoChecker& checker() { return *RewardedVideoChecker::Instance; }
    static bool falling() { return checker().RewardChest->gameObject()->activeSelf(); }
};

// Seconds since the start, leaving out the few single frames: at 60.5 the first chest is falling,
// at 91.5 it is gone, at 181.5 the tick at 180 has passed in the menu, at 301.5 the tick at 300
// has dropped a chest, at 422.5 the tick at 420 has met the open in-game menu, and at 542.5 the
// tick at 540 has dropped one again.
TEST_F(RewardChestSceneTest, AChestFallsAMinuteAfterTheStartAndAgainEveryTwoMinutes) {
    ASSERT_TRUE(MyPlayer::instance().inMenu());
    checker().StartChestTimer();
    step(59);
    EXPECT_FALSE(falling());
    step(1.5f);
    ASSERT_TRUE(falling());
    const float top = checker().RewardChest->position().y;
    step(15);
    EXPECT_LT(checker().RewardChest->position().y, top) << "it drifts down";
    step(16);
    EXPECT_FALSE(falling()) << "an untapped chest is gone after 30 s";

    // Another scene's unload (a region change) leaves the drops running.
    engine().scenes().LoadSceneAsync("UI_Other", eng::LoadSceneMode::Additive);
    frames(3);
    ASSERT_TRUE(engine().scenes().IsLoaded("UI_Other"));
    engine().scenes().UnloadSceneAsync("UI_Other");
    frames(3);
    step(90);
    EXPECT_FALSE(falling()) << "no chest but the first comes while the player is in the menu";
    MyPlayer::instance().inMenu(false);
    step(120);
    EXPECT_TRUE(falling()) << "the next comes at the next two-minute tick";
    step(31);
    ASSERT_FALSE(falling());

    // Nor while the in-game menu is open over the island.
    SceneOption::instance = eng::GameObject::Create("SceneOption")->AddComponent<SceneOption>();
    SceneOption::instance->panelOption = eng::GameObject::Create("PanelOption")->AddComponent<PanelOption>();
    frames(5);
    SceneOption::instance->panelOption->Show();
    ASSERT_TRUE(PanelOption::IsOpen());
    step(90);  // just past a tick
    EXPECT_FALSE(falling()) << "the in-game menu is open";
    SceneOption::instance->panelOption->Hide();
    step(120);
    EXPECT_TRUE(falling()) << "the next tick outside the menu";
    // The pointer is global state set by this test, so it is reset to keep later tests from
    // finding this menu.
    SceneOption::instance = nullptr;
}

// A watched video pays the pick even when a document's groups give only money or only items.
TEST_F(RewardChestSceneTest, AWatchedVideoPaysAPickOfOneKindAlone) {
    const char* documents[] = {
        "<awards name=\"Gold\"><add_money currency=\"GOLD\" amount=\"5\" weight=\"1\"/></awards>",
        "<awards name=\"Egg\"><add_item name=\"Wood\" amount=\"2\" weight=\"1\"/></awards>",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        std::vector<std::string> errors;
        checker()._award = read(document, errors);
        ASSERT_TRUE(checker()._award && errors.empty());
        PendingRewards::forget();
        const std::size_t before = PendingRewards::instance().Rewards.size();
        checker().VideoHasShown();
        // The count after this second forget() still includes the reward just paid, so the reward
        // has to outlast the call to be found.
        PendingRewards::forget();
        EXPECT_EQ(PendingRewards::instance().Rewards.size(), before + 1);
    }
    // With nothing to pay, no reward panel will end the pause: the video's end does.
    std::vector<std::string> errors;
    // The first award is a document whose group has no lines, the second a null pointer. The pause
    // is set anew for each, since the round before should have cleared it.
    for (std::shared_ptr<RewardChestAward> award :
         {read("<awards name=\"Resource\"/>", errors), std::shared_ptr<RewardChestAward>()}) {
        checker()._award = award;
        MApplication::pause(true);
        checker().VideoHasShown();
        EXPECT_FALSE(MApplication::pause()) << (award ? "empty groups" : "no document");
    }
}

// A tapped chest leaves the sky for its window, which pauses the game.
TEST_F(RewardChestSceneTest, ATappedChestOpensItsWindowAndIsGone) {
    MyPlayer::instance().inMenu(false);
    checker().StartChestTimer();
    step(61);
    ASSERT_TRUE(falling());
    checker().ChestClick();
    frames(5);
    EXPECT_FALSE(falling());
    EXPECT_TRUE(checker().ParachutePanel->activeSelf());
    EXPECT_TRUE(MApplication::pause());
    // Closed without a video: the window goes and the game runs on.
    checker().OnCloseClick();
    step(0.5f);
    EXPECT_FALSE(checker().ParachutePanel->activeSelf());
    EXPECT_FALSE(MApplication::pause());
}

// A second start replaces the first one's timers rather than adding to them.
TEST_F(RewardChestSceneTest, AStartAgainRestartsTheTimer) {
    MyPlayer::instance().inMenu(false);
    checker().StartChestTimer();
    step(30);
    checker().StartChestTimer();
    // The clock now stands at 61 s, when a timer of the first start would have dropped its chest
    // at 60. The second start came at 30, so its chest is due at 90 and is falling at 91.
    step(31);
    EXPECT_FALSE(falling()) << "the first start's drop is gone";
    step(30);
    EXPECT_TRUE(falling());
}

TEST_F(RewardChestSceneTest, ItsOwnUnloadEndsTheDrops) {
    checker().StartChestTimer();
    engine().scenes().UnloadSceneAsync("UI_RewardedChest");
    frames(3);
    ASSERT_EQ(RewardedVideoChecker::Instance, nullptr);
    ASSERT_TRUE(loadScene("UI_RewardedChest"));
    frames(1);
    ASSERT_NE(RewardedVideoChecker::Instance, nullptr);
    // 65 s covers the 60 s wait of the first timer, so a drop that outlived its scene would show
    // here. The new checker has had no StartChestTimer call of its own.
    step(65);
    EXPECT_FALSE(falling()) << "a new scene waits for the island's load to start its timer";
}

}  // namespace
