// The HUD's quest corner: its summary of the quests' states, and the corner on the shipped HUD.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/quests/AddTimePanel.h"
#include "game/quests/Incendent.h"
#include "game/quests/MainScreenQuestScroll.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/RepeatPanel.h"
#include "tests/support/NewGameFixture.h"

namespace {

using namespace Veldrin::Incendent;
using S = QuestIndicatorState;

// The states of the quests as the corner sees them, and the one state it should show for all of
// them.
struct SummaryCase {
    std::vector<S> states;
    S summary;
};

TEST(HudQuestSummary, TheMostUrgentStateWinsInItsOrder) {
    // Most rows put the expected winner after a less urgent state, so taking the first entry would
    // not pass. An empty list and a list of None and Null both give None.
    const SummaryCase cases[] = {
        {{S::Complete, S::Time}, S::Time},  // a running limit beats a waiting reward
        {{S::Repeat, S::Complete, S::Alert}, S::Alert},
        {{S::Complete, S::Question}, S::Question},
        {{S::Repeat, S::Complete}, S::Complete},
        {{S::Repeat, S::Repeat}, S::Repeat},  // only claimed quests with a paid repeat
        {{S::None, S::Null}, S::None},
        {{}, S::None},
    };
    for (const SummaryCase& c : cases) {
        EXPECT_EQ(MenuQuestContainer::SummaryOf(c.states), c.summary);
    }
}

class HudQuestCornerTest : public test::NewGameTest {
protected:
    // Looked up by path at each call, so a test must start a game before using it.
    eng::GameObject* corner() { return eng::GameObject::Find("HUD/MenuQuestContainer"); }
    float height() { return eng::rectOf(corner())->sizeDelta().y; }
};

TEST_F(HudQuestCornerTest, ANewGamesHudShowsTheCornerFoldedInAndItFoldsOutToTheRunningQuests) {
    startNewGame();
    test::endTutorial();
    ASSERT_NE(corner(), nullptr);
    auto* container = corner()->GetComponent<MenuQuestContainer>();
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->IncendentChecker, nullptr) << "injected by the quest installer";
    EXPECT_NE(container->PanelQuest.get(), nullptr);
    EXPECT_NE(container->RepeatPanel.get(), nullptr);
    EXPECT_NE(container->AddTimePanel.get(), nullptr);
    EXPECT_TRUE(corner()->activeInHierarchy());
    EXPECT_TRUE(corner()->findChild("BtnQuests")->activeInHierarchy());
    EXPECT_TRUE(corner()->findChild("BtnOpen")->activeInHierarchy());
    // Reads the button's own flag, so this proves that the button itself is switched off and not
    // merely hidden by a parent.
    EXPECT_FALSE(corner()->findChild("BtnClose")->activeSelf());
    EXPECT_EQ(height(), MenuQuestContainer::kClosedHeight);

    ASSERT_TRUE(test::clickButton("HUD/MenuQuestContainer/BtnOpen"));
    // Lets the corner unfold and the strip fill before either is read; folding in is given a
    // single frame below.
    frames(10);
    EXPECT_EQ(height(), MenuQuestContainer::kOpenHeight);
    EXPECT_TRUE(corner()->findChild("BtnClose")->activeInHierarchy());
    auto* strip = container->MainScroll.get();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->isActiveAndEnabled());
    // One entry for each quest the corner presents, each naming its quest.
    ASSERT_EQ(strip->adapterParams.data.size(), container->PresentedQuest.size());
    for (std::size_t i = 0; i < container->PresentedQuest.size(); ++i) {
        EXPECT_EQ(strip->adapterParams.data[i].Incendent, container->PresentedQuest[i]);
        // Entries from the fourth on are in the strip's data but have no button yet, so the lookup
        // by name must return null for them.
        EXPECT_EQ(strip->FindQuestBoxTransforn(container->PresentedQuest[i]->Name) != nullptr, i < 3)
            << "the strip shows its first three buttons";
    }

    ASSERT_TRUE(test::clickButton("HUD/MenuQuestContainer/BtnClose"));
    frames(1);
    EXPECT_EQ(height(), MenuQuestContainer::kClosedHeight);
    // Folding in only deactivates the strip's object, so the pointer taken while the corner was
    // open can still be used.
    EXPECT_FALSE(strip->gameObject()->activeSelf());
}

}  // namespace
