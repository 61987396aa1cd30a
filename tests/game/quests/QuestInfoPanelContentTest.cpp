// The shipped detail panel in a new game: it shows the quest the game started.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestConditionsScroll.h"
#include "game/quests/QuestInfoPanel.h"
#include "tests/support/NewGameFixture.h"

namespace {

using namespace Veldrin::Incendent;

// Plays a new game on the shipped quests and compares the detail panel's texts, rows and log
// warnings with the quest data. One test waits until the game has started a quest by itself and
// shows it through the checker; the other hands each quest definition straight to the panel. Both
// set the clock before the game starts and switch the window's canvas on before they show a quest.
class QuestInfoPanelContentTest : public test::NewGameTest {};

TEST_F(QuestInfoPanelContentTest, ANewGamesStartedQuestIsShownWithItsTextsAndActions) {
    MyNetworkTime::useForTests(plat::DateTime(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc));
    startNewGame();
    std::shared_ptr<Incendent> quest;
    // Plays up to 25 seconds, one at a time, and stops at the first started quest. The lists are
    // fetched afresh in each round, because there may be none yet in the early ones.
    for (int i = 0; i < 25 && !quest; ++i) {
        step(1);
        if (auto lists = IncendentChecker::CurrentSlotLists(); lists && lists->started.count() > 0) {
            quest = lists->started[0];
        }
    }
    ASSERT_TRUE(quest) << "a new game starts its first quest after its first seconds";
    ASSERT_NE(IncendentChecker::Instance, nullptr);

    // The window's own opening is another piece's: its canvas is switched on here.
    PanelQuest* window = IncendentChecker::Instance->Panel.get();
    ASSERT_NE(window, nullptr);
    eng::GameObject* canvas = window->transform()->parent()->gameObject();
    // Checks that the window's parent really is the canvas, so a changed nesting fails here and
    // not in the path lookup below.
    ASSERT_EQ(canvas->name(), "QuestCanvas");
    canvas->SetActive(true);
    IncendentChecker::Instance->ShowSelectedQuest(quest);
    step(0.5f);

    eng::GameObject* shown = eng::findUiObject("QuestCanvas/PanelQuest/InfoPanel");
    ASSERT_NE(shown, nullptr);
    auto* panel = shown->GetComponent<QuestInfoPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(shown->activeInHierarchy());
    EXPECT_EQ(panel->IncendentChecker.get(), IncendentChecker::Instance) << "injected by the quest scene";
    EXPECT_EQ(panel->CurrentIncendent, quest);
    EXPECT_EQ(panel->QuestCaptionText->text(), Localization::GetText(quest->Name));
    EXPECT_FALSE(panel->QuestDescriptionText->text().empty());
    // Placers stand between ampersands, as in &what&, so a single & left in the text means that
    // one was not replaced.
    EXPECT_EQ(panel->QuestDescriptionText->text().find('&'), std::string::npos) << "every placer filled";
    EXPECT_FALSE(panel->ProgressPercent->text().empty());
    // The list has one row for each action and not for each condition, so the actions are summed
    // over all completion conditions.
    std::size_t actions = 0;
    for (const Condition& c : quest->Completes) {
        actions += c.Actions.size();
    }
    EXPECT_EQ(panel->ConditonScroll->adapterParams.data.size(), actions);
    // Data alone draws nothing: at least one live row must be bound as well.
    EXPECT_FALSE(panel->ConditonScroll->_Adapter->visibleHolders().empty());
    EXPECT_FALSE(log.contains("QuestInfoPanel:")) << "the shipped quest has its pictures and texts";

    panel->Hide();
    EXPECT_FALSE(shown->activeSelf());
}

// A text may read as its own key ("Stockpile" in English): only a key the tables lack is missing.
TEST_F(QuestInfoPanelContentTest, EveryShippedQuestShowsItsTextsInEnglishWithoutAMissingTextWarning) {
    MyNetworkTime::useForTests(plat::DateTime(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc));
    startNewGame();
    // The language is chosen before the first Show, so the panel and the GetText calls below read
    // the same English texts.
    Localization::instance().SetLanguage("EN", false);
    PanelQuest* window = IncendentChecker::Instance->Panel.get();
    ASSERT_NE(window, nullptr);
    window->transform()->parent()->gameObject()->SetActive(true);
    QuestInfoPanel* panel = window->InfoPanel.get();
    ASSERT_NE(panel, nullptr);

    const auto definitions = ParseObjects::instance().incendent();
    ASSERT_NE(definitions, nullptr);
    // Stockpile is the quest whose English name equals its key. If the loop never met it, the test
    // would pass without trying the case it is here for.
    bool sawStockpile = false;
    for (const IncendentList& list : definitions->Incindents) {
        for (const std::shared_ptr<Incendent>& quest : list.Incindents) {
            if (!quest || !quest->Quest) {
                continue;
            }
            SCOPED_TRACE(quest->Name);
            sawStockpile = sawStockpile || quest->Name == "Stockpile";
            // Cleared before each Show, so that a warning found below belongs to the quest named
            // in the trace.
            log.clear();
            panel->Show(quest);
            EXPECT_EQ(panel->QuestCaptionText->text(), Localization::GetText(quest->Name));
            EXPECT_FALSE(log.contains("has no name text"));
            EXPECT_FALSE(log.contains("has no text for its description"));
        }
    }
    EXPECT_TRUE(sawStockpile);

    // The opposite case: with a name the tables lack, the warning must come and the caption falls
    // back to the key. Icon and description are filled in, so that the name is what is missing.
    auto unnamed = std::make_shared<Incendent>();
    unnamed->Name = "NoTextForThisQuest";
    QuestProperties& card = unnamed->Quest.emplace().Properties.emplace();
    card.Icon = "Wood";
    card.Description = "#QuestStockpileDescription";
    log.clear();
    panel->Show(unnamed);
    EXPECT_TRUE(log.contains("quest \"NoTextForThisQuest\" has no name text"));
    EXPECT_EQ(panel->QuestCaptionText->text(), "NoTextForThisQuest");
    panel->Hide();
}

}  // namespace
