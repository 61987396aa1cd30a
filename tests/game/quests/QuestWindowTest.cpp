// The quest window of the shipped HUD scene in a new game: opening, its list and cells, tabs,
// previous and next, and closing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/MyNetworkTime.h"
#include "game/economy/RewardPanel.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/Get.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/MyScrollRectAdapter.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestBox.h"
#include "game/quests/QuestInfoPanel.h"
#include "game/quests/QuestMainScroll.h"
#include "game/quests/SceneQuest.h"
#include "game/quests/TimerAlarm.h"
#include "game/quests/TimerChecker.h"
#include "tests/game/quests/QuestEngineFixture.h"
#include "tests/support/NewGameFixture.h"

namespace {

using namespace Veldrin::Incendent;
using QuestPtr = std::shared_ptr<Incendent>;

constexpr const char* kWindow = "QuestCanvas/PanelQuest/Window";

// Every test starts in a new game with the window closed and at least the first quest started. The
// helpers look the scene objects up again on each call instead of keeping pointers, because cells
// are reused and the lists change while a test runs.
class QuestWindowTest : public test::NewGameTest {
protected:
    // The clock is fixed before the game starts, so that no quest takes its start time from the
    // real one. The two checks at the end let the helpers use Instance and window() without
    // testing for null.
    void SetUp() override {
        NewGameTest::SetUp();
        // Quests start and count on network time.
        MyNetworkTime::useForTests(plat::DateTime{2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc});
        startNewGame();
        step(12);  // the first quest starts after ten seconds of play
        ASSERT_NE(SceneQuest::Instance, nullptr);
        ASSERT_NE(window(), nullptr);
    }

    static PanelQuest* window() { return SceneQuest::Instance->Panel.get(); }
    static QuestMainScroll& list() { return *window()->MainScroll; }
    static eng::GameObject* canvas() { return window()->transform()->parent()->gameObject(); }
    // Returned by value, but its members reach the live lists: an Add or Remove on the temporary
    // is seen by the engine and by the open window.
    static IncendentChecker::SlotLists lists() { return *IncendentChecker::CurrentSlotLists(); }

    // As the HUD's quest corner opens it: the canvas on, the window's show three frames later; then
    // the grow and the list's rebind.
    void open() {
        CanvasSwitcher::SwitchOnCanvas(canvas(), [] { window()->Show(); });
        // One frame more than the delay, so that the callback with Show() has run before time is
        // advanced for the grow.
        frames(CanvasSwitcher::kShowDelayFrames + 1);
        step(1.1f);
    }
    // A started quest that never completes by itself.
    static QuestPtr waiting(const std::string& name) { return test::waitingQuest(name); }
    // Finds the cell that shows the quest now, or null when its row is out of sight. Inactive
    // cells are skipped because they may still hold the quest they showed last. Ask again after
    // the list has moved or sorted, since the same cell may then show another quest.
    static QuestBox* cellOf(const std::string& name) {
        for (QuestBox* cell : list().QuestBoxesList) {
            if (cell->Incendent && cell->Incendent->Name == name && cell->gameObject()->activeInHierarchy()) {
                return cell;
            }
        }
        return nullptr;
    }
    // A cell's object is named after its quest in brackets, so a click by this path hits the
    // quest's own row wherever it stands in the list.
    static std::string cellPath(const std::string& name) {
        return std::string(kWindow) + "/List/Content/[" + name + "]";
    }
    // The quests whose shown cells wear the selection frame.
    static std::vector<std::string> framed() {
        // The names come in the order of the cell list. A frame on a cell without a quest yields
        // "?", so it makes the comparison fail instead of going unnoticed. The sprite check ties
        // the flag to what is drawn.
        std::vector<std::string> names;
        for (QuestBox* cell : list().QuestBoxesList) {
            if (cell->gameObject()->activeInHierarchy() && cell->Selected.value()) {
                names.push_back(cell->Incendent ? cell->Incendent->Name : "?");
                EXPECT_EQ(cell->QuestPlank->sprite, cell->SelectedSprite) << names.back();
            }
        }
        return names;
    }
    static eng::Image* image(const std::string& path) {
        // Null when nothing has that path. The tab test relies on this to tell which of the two
        // containers a tab is in.
        eng::GameObject* found = eng::GameObject::Find(std::string(kWindow) + "/" + path);
        return found ? found->GetComponent<eng::Image>() : nullptr;
    }
};

TEST_F(QuestWindowTest, OpensFromACallPausesListsTheStartedQuestsAndClosesUnpaused) {
    std::vector<std::string> startedWithCards;
    for (const QuestPtr& q : lists().started) {
        // Only quests with a Quest part get a row. Started incidents without one run unseen, so
        // they are left out of the expected list.
        if (q->Quest) {
            startedWithCards.push_back(q->Name);
        }
    }
    ASSERT_FALSE(startedWithCards.empty()) << "a new game starts its first quests";
    EXPECT_EQ(window()->IncendentChecker, SceneQuest::Instance->Checker.get()) << "injected";
    EXPECT_NE(window()->TimerCheck, nullptr);
    EXPECT_EQ(window()->QuestContainer.get(), SceneQuest::Instance->MenuQuest.get());
    EXPECT_NE(window()->InfoPanel.get(), nullptr);
    EXPECT_FALSE(canvas()->activeSelf());

    open();
    EXPECT_TRUE(MApplication::pause());
    EXPECT_TRUE(MApplication::fullMenu());
    EXPECT_TRUE(window()->isOpen());
    EXPECT_TRUE(window()->Background->activeSelf());
    std::vector<std::string> listed;
    for (const QuestMainScroll::QuestModel& m : list().data) {
        listed.push_back(m.Name);
    }
    // Sorts a copy: the comparison is about which quests are listed, while listed keeps the row
    // order that the check of the first cell needs.
    std::vector<std::string> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    std::sort(startedWithCards.begin(), startedWithCards.end());
    EXPECT_EQ(sorted, startedWithCards);
    QuestBox* first = cellOf(listed.front());
    ASSERT_NE(first, nullptr) << "the first quest has a cell on show";
    EXPECT_EQ(first->QuestNameText->text(), Localization::GetText(listed.front()));
    EXPECT_NE(first->QuestImage->sprite, nullptr) << "its icon";
    EXPECT_FALSE(log.contains("QuestBox")) << "every icon and reward picture is there";

    ASSERT_TRUE(test::clickButton(std::string(kWindow) + "/BtnClose"));
    EXPECT_TRUE(MApplication::pause()) << "paused until the shrink has ended";
    // Long enough for the shrink to finish. The pause, the full menu flag and the canvas are
    // released at its end, not at the click.
    step(0.5f);
    EXPECT_FALSE(MApplication::pause());
    EXPECT_FALSE(MApplication::fullMenu());
    EXPECT_FALSE(canvas()->activeSelf());
    EXPECT_FALSE(window()->isOpen());
    // A scene without a HUD root passes as well; where there is one, it must be active again.
    EXPECT_TRUE(CanvasSwitcher::HudRoot() == nullptr || CanvasSwitcher::HudRoot()->activeSelf())
        << "the HUD is back";
}

TEST_F(QuestWindowTest, TheRewardRevealKeepsThePauseAfterTheWindowCloses) {
    open();
    ASSERT_NE(RewardPanel::Instance, nullptr);
    RewardPanel::Show({std::make_shared<ShopTemplateActionsItems>("Wood", 1)}, {}, {}, Currency::GOLD,
                      ActionEntityWhereFromShop{});
    frames(2);
    ASSERT_TRUE(RewardPanel::Instance->isShowing());
    // Closes the window while the reveal is up. Each of them holds the pause, so closing may end
    // the full menu but not the pause; clearing it outright would let the game run behind the
    // reveal.
    window()->Hide();
    step(0.5f);
    EXPECT_FALSE(canvas()->activeSelf());
    EXPECT_TRUE(MApplication::pause()) << "the reveal still holds the pause";
    EXPECT_FALSE(MApplication::fullMenu());
}

TEST_F(QuestWindowTest, ASecondTabShowsForThreeFramesThenTheFirstComesBack) {
    open();
    // A copy, not a reference, since it is compared with the live list after the tabs have changed
    // twice.
    const std::vector<QuestPtr> before = window()->PresentedQuest;
    ASSERT_TRUE(test::clickButton(std::string(kWindow) + "/BelowScroller/TabDaily"));
    EXPECT_EQ(window()->ToggleIndex.value(), 1);
    // Pressing a tab moves its object from BelowScroller to AboveScroller, so its path changes.
    // Finding it under the new parent is the proof that it moved, and the first tab must be found
    // below at the same time.
    eng::Image* daily = image("AboveScroller/TabDaily");
    ASSERT_NE(daily, nullptr) << "the pressed tab is drawn over the list";
    EXPECT_EQ(daily->sprite, window()->ButtonToggleActiveSprite);
    EXPECT_EQ(image("AboveScroller/TabDaily/Icon")->sprite, window()->ButtonIconActiveSprites[1]);
    EXPECT_NE(image("BelowScroller/TabQuests"), nullptr);
    // After exactly this many frames the first tab is selected again without a click, and the
    // daily tab is back below with its inactive sprite.
    frames(PanelQuest::kTabReturnFrames);
    EXPECT_EQ(window()->ToggleIndex.value(), 0);
    EXPECT_NE(image("AboveScroller/TabQuests"), nullptr);
    EXPECT_EQ(image("BelowScroller/TabDaily")->sprite, window()->ButtonToggleInActiveSprite);
    EXPECT_EQ(window()->PresentedQuest, before) << "the tabs do not change the list";
}

TEST_F(QuestWindowTest, PreviousAndNextStopAtTheEndsAndATapSelectsItsOwnQuest) {
    // Together with at least one quest of the game's own, the two extras give the three rows the
    // test needs. The first extra must sort ahead of the second, because the last part removes it
    // and expects the second to move up by one.
    const QuestPtr first = waiting("ZzFirstExtra");
    lists().started.Add(first);
    lists().started.Add(waiting("ZzSecondExtra"));
    open();
    const std::vector<QuestPtr> shown = window()->PresentedQuest;
    ASSERT_GE(shown.size(), 3u);
    ASSERT_TRUE(test::clickButton(cellPath(shown.front()->Name)));
    frames(3);
    EXPECT_EQ(window()->QuestIndex.value(), 0);
    EXPECT_FALSE(window()->BtnPrev->interactable());
    EXPECT_TRUE(window()->BtnNext->interactable());
    EXPECT_TRUE(cellOf(shown.front()->Name)->Selected.value());
    // One click fewer than there are quests: with three rows, two clicks lead from index 0 to
    // index 2, the last.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        ASSERT_TRUE(test::clickButton(std::string(kWindow) + "/BtnNext"));
    }
    step(0.1f);
    EXPECT_EQ(window()->QuestIndex.value(), static_cast<int>(shown.size()) - 1);
    EXPECT_FALSE(window()->BtnNext->interactable());
    EXPECT_TRUE(window()->BtnPrev->interactable());
    // clickButton finds the disabled button and returns true, so only the index shows that the
    // click had no effect.
    ASSERT_TRUE(test::clickButton(std::string(kWindow) + "/BtnNext")) << "disabled: nothing moves";
    EXPECT_EQ(window()->QuestIndex.value(), static_cast<int>(shown.size()) - 1);

    // A completed quest's claim button selects it, once.
    QuestPtr done = waiting("Done");
    lists().completed.Add(done);
    step(0.1f);
    QuestBox* doneCell = cellOf("Done");
    ASSERT_NE(doneCell, nullptr);
    // The quest was put among the completed ones by hand with its action not done, so the cell's
    // progress is set by hand too. At 1 the claim button has to appear.
    doneCell->Progress.setValue(1);
    ASSERT_TRUE(doneCell->ClaimButton->gameObject()->activeSelf());
    int shows = 0;
    const eng::Disposable counting = window()->QuestIndex.Subscribe([&shows](const int&) { ++shows; });
    // Set back to zero after subscribing, so that a notification sent on subscribing is not
    // counted. The claim must then change the index once; a second change would mean that the
    // button and the cell behind it both handled the click.
    shows = 0;
    ASSERT_TRUE(test::clickButton(cellPath("Done") + "/BtnClaim"));
    frames(3);
    EXPECT_EQ(window()->PresentedQuest[static_cast<std::size_t>(window()->QuestIndex.value())], done);
    EXPECT_EQ(shows, 1);
    // Ended before the list changes below, which move the index for other reasons.
    counting.Dispose();
    lists().completed.Remove(done);
    step(0.1f);

    // The list sorts again: a tap goes to the quest it shows, whatever place it had before.
    const auto placeOf = [](const std::string& name) {
        // Distance from the front of the list as it is at the time of the call; a name that is not
        // listed gives the size of the list.
        const auto& shownNow = window()->PresentedQuest;
        return std::find_if(shownNow.begin(), shownNow.end(),
                            [&](const QuestPtr& q) { return q->Name == name; }) -
               shownNow.begin();
    };
    const auto before = placeOf("ZzSecondExtra");
    // With one quest gone from in front of it, the second extra stands one place higher. A cell
    // that kept its old index would now select the quest after it, or none.
    lists().started.Remove(first);
    step(0.1f);
    ASSERT_EQ(placeOf("ZzSecondExtra"), before - 1);
    ASSERT_TRUE(test::clickButton(cellPath("ZzSecondExtra")));
    frames(3);
    EXPECT_EQ(window()->PresentedQuest[static_cast<std::size_t>(window()->QuestIndex.value())]->Name,
              "ZzSecondExtra");
}

TEST_F(QuestWindowTest, ACellShowsClaimOnlyForARewardThatWaitsElseProgressRoundedHalfToEven) {
    const QuestPtr waits = waiting("Waits");
    lists().completed.Add(waits);
    const QuestPtr claimed = waiting("Claimed");
    // A price for repeating and a reward already claimed: together they make a finished quest that
    // offers a repeat and no claim.
    claimed->Properties->Repeats.emplace().Cost = 5.0f;
    claimed->Quest->Claimed = true;
    lists().completed.Add(claimed);
    const QuestPtr running = waiting("Running");
    lists().started.Add(running);
    open();
    ASSERT_FALSE(list().QuestBoxesList.empty());
    QuestBox* cell = list().QuestBoxesList.front();
    // percent and fill are looked at only where claim is false, because the progress part is
    // hidden otherwise.
    struct Case {
        QuestPtr quest;
        float progress;
        bool claim;
        const char* percent;
        float fill;
    };
    // 0.125 is 12.5 percent and rounds to the even 12, where rounding half up would give 13; 0.995
    // is 99.5 and goes to 100. Progress above 1 still means a claim. For the claimed quest the
    // given progress is ignored: 0.5 also shows 100% and a full bar. All cases use the same cell,
    // so each bind must undo what the one before it switched on or off.
    for (const Case& c : {Case{waits, 1.0f, true, "", 0}, Case{running, 0.995f, false, "100%", 0.995f},
                          Case{running, 0.125f, false, "12%", 0.125f}, Case{waits, 1.5f, true, "", 0},
                          // Full, but the engine has not completed it yet: nothing to take so far.
                          Case{running, 1.0f, false, "100%", 1},
                          // Its reward taken, a repeat for sale: done, and no claim beside the repeat.
                          Case{claimed, 1.0f, false, "100%", 1}, Case{claimed, 0.5f, false, "100%", 1}}) {
        SCOPED_TRACE(c.quest->Name + " " + std::to_string(c.progress));
        // A copy of a real row's model, so the fields not set here have usable values. Bind is
        // called directly, without the list, to pass in progress values that the quests don't
        // have.
        QuestMainScroll::QuestModel model = list().data.front();
        model.Incendent = c.quest;
        model.Progress = c.progress;
        model.RewardImages.assign(7, "");
        model.RewardImages[0] = "Wood";
        cell->Bind(model, &list());
        EXPECT_EQ(cell->ClaimButton->gameObject()->activeSelf(), c.claim);
        EXPECT_EQ(cell->ProgressContainer->activeSelf(), !c.claim);
        if (!c.claim) {
            EXPECT_EQ(cell->ProgressPercent->text(), c.percent);
            EXPECT_FLOAT_EQ(cell->ProgressBar->fillAmount(), c.fill);
        }
        EXPECT_TRUE(cell->RewardImages[0]->gameObject()->activeSelf());
        // Only the first of the reward names is filled in. For the others the picture is off, and
        // its parent, the frame, stays active in the layout but with alpha 0.
        for (std::size_t i = 1; i < cell->RewardImages.size(); ++i) {
            EXPECT_FALSE(cell->RewardImages[i]->gameObject()->activeSelf()) << i;
            EXPECT_EQ(cell->RewardImages[i]
                          ->transform()
                          ->parent()
                          ->gameObject()
                          ->GetComponent<eng::Image>()
                          ->color.a,
                      0)
                << "an empty reward's frame is clear";
        }
    }
}

TEST_F(QuestWindowTest, ACountdownEndsInTheStateThatFollowsAndTicksOncePerCell) {
    // The timer must exist before the quest is listed, because the limit refers to it only by the
    // id that AddTimer returns.
    Veldrin::Timer::TimerChecker* timers = window()->TimerCheck;
    ASSERT_NE(timers, nullptr) << "injected";
    QuestPtr hurry = waiting("Hurry");
    IncendentTimerProperties& limit = hurry->Properties->Timer.emplace();
    // Long enough to outlast the 1.1 seconds of open() and the 0.1 after the rebind, so the cell
    // is first seen counting, and surely over after the 4.5 seconds that follow.
    limit.Timer = 3;
    limit.Cost = 10.0f;  // extra time for sale: it stays started when the time is up
    limit.TimerGuid = timers->AddTimer();
    lists().started.Add(hurry);
    open();
    QuestBox* cell = cellOf("Hurry");
    ASSERT_NE(cell, nullptr);
    // The alarm and the indicator picture exclude each other: the alarm shows while the state is
    // Time, the picture for a state such as Question. The second half of the test checks the same
    // pair the other way round.
    EXPECT_EQ(cell->IndicatorState.value(), QuestIndicatorState::Time);
    EXPECT_TRUE(cell->Alarm->gameObject()->activeSelf());
    EXPECT_FALSE(cell->Indicator->gameObject()->activeSelf());
    EXPECT_TRUE(cell->counting());
    EXPECT_EQ(cell->Alarm->State.value(), TimerAlarm::AlarmState::FFFUUUUUUUU) << "below the critical time";
    // Rebinding the same cell leaves one countdown, not two.
    window()->UpdateQuestScroll();
    step(0.1f);
    EXPECT_TRUE(cell->counting());

    step(4.5f);
    EXPECT_EQ(cell->IndicatorState.value(), QuestIndicatorState::Question);
    EXPECT_FALSE(cell->counting()) << "the countdown ended with the state";
    EXPECT_FALSE(cell->Alarm->gameObject()->activeSelf());
    ASSERT_TRUE(cell->Indicator->gameObject()->activeSelf());
    ASSERT_NE(cell->Indicator->sprite, nullptr);
    EXPECT_EQ(cell->Indicator->sprite->path(), "icon/quest/indicators/indicator-question");

    // A disabled cell counts no more.
    cell->IndicatorState.SetValueAndForceNotify(QuestIndicatorState::Time);
    EXPECT_TRUE(cell->counting());
    cell->gameObject()->SetActive(false);
    EXPECT_FALSE(cell->counting());
}

TEST_F(QuestWindowTest, TappingARepeatCellSelectsNothingAndAnAlertCellShowsItsNextState) {
    // Two quests for two kinds of tap: one claimed and repeatable, whose tap opens a popup, and
    // one not looked at yet, whose tap selects it.
    QuestPtr again = waiting("Again");
    again->Properties->Repeats.emplace().Cost = 5.0f;
    again->Quest->Claimed = true;
    lists().completed.Add(again);
    QuestPtr unseen = waiting("Unseen");
    lists().started.Add(unseen);
    open();
    QuestBox* repeat = cellOf("Again");
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->IndicatorState.value(), QuestIndicatorState::Repeat);
    ASSERT_TRUE(test::clickButton(cellPath("Again")));
    frames(3);
    // -1 means that no quest is selected. The tap must leave it so, and no cell may wear the frame
    // either.
    EXPECT_EQ(window()->QuestIndex.value(), -1) << "the repeat popup's turn, not the detail panel's";
    for (QuestBox* cell : list().QuestBoxesList) {
        EXPECT_FALSE(cell->Selected.value()) << cell->Incendent->Name;
    }
    eng::GameObject* popup = eng::GameObject::Find("QuestPopups/RepeatPanel");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->activeSelf()) << "the repeat popup opened on the quest";
    // Closed before the next tap, so that the second half starts with only the quest window on
    // show.
    ASSERT_TRUE(test::clickButton("QuestPopups/RepeatPanel/Window/BtnClose"));
    frames(3);
    EXPECT_FALSE(popup->activeSelf());

    QuestBox* alert = cellOf("Unseen");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->IndicatorState.value(), QuestIndicatorState::Alert);
    ASSERT_TRUE(test::clickButton(cellPath("Unseen")));
    frames(3);
    // The tap marks the quest itself as looked at, and the cell's state follows from that: Alert
    // goes to None at once, without the list being opened again.
    EXPECT_TRUE(unseen->Quest->Looked);
    EXPECT_EQ(alert->IndicatorState.value(), QuestIndicatorState::None);
    EXPECT_TRUE(alert->Selected.value());
    EXPECT_EQ(window()->PresentedQuest[static_cast<std::size_t>(window()->QuestIndex.value())], unseen);
}

TEST_F(QuestWindowTest, TheSelectionFrameFollowsItsQuestThroughScrollingANewOrderAndRecycledCells) {
    // Eight extras and at least one quest of the game's own make nine rows, more than fit. Without
    // rows out of sight no cell would be reused, and the test would show nothing.
    for (const char* name : {"ZzA", "ZzB", "ZzC", "ZzD", "ZzE", "ZzF", "ZzG", "ZzH"}) {
        lists().started.Add(waiting(name));
    }
    open();
    const std::vector<QuestPtr> shown = window()->PresentedQuest;
    ASSERT_GE(shown.size(), 9u) << "more quests than the list shows at once";
    // The second row, so that it is neither at the top nor where the quest added later will go.
    const QuestPtr chosen = shown[1];
    ASSERT_TRUE(test::clickButton(cellPath(chosen->Name)));
    step(0.1f);
    ASSERT_EQ(window()->InfoPanel->CurrentIncendent, chosen);
    EXPECT_EQ(framed(), std::vector<std::string>{chosen->Name});

    // Scrolled to the end, the cells come back with other quests: none of them wears the frame.
    list()._Adapter->ScrollTo(static_cast<int>(shown.size()) - 1);
    frames(2);
    EXPECT_EQ(cellOf(chosen->Name), nullptr) << "the chosen quest's row is out of sight";
    EXPECT_TRUE(framed().empty());
    list()._Adapter->ScrollTo(0);
    frames(2);
    EXPECT_EQ(framed(), std::vector<std::string>{chosen->Name}) << "back in sight, framed again";

    // A completed quest goes first: the chosen quest moves down a row, and the frame with it.
    lists().completed.Add(waiting("AaDone"));
    step(0.1f);
    // A reference to the window's own list, taken after the new quest was added; shown above is a
    // copy and keeps the old order.
    const std::vector<QuestPtr>& now = window()->PresentedQuest;
    ASSERT_EQ(now.front()->Name, "AaDone");
    const auto at = std::find(now.begin(), now.end(), chosen) - now.begin();
    // It was at 1, and one quest has gone in front of it. The index must follow to 2, or Next
    // would start from the wrong row.
    ASSERT_EQ(at, 2);
    EXPECT_EQ(framed(), std::vector<std::string>{chosen->Name});
    EXPECT_EQ(window()->InfoPanel->CurrentIncendent, chosen);
    EXPECT_EQ(window()->QuestIndex.value(), at) << "the selection is the quest, at its new place";
    // Next goes to the quest after the chosen one in the new order.
    const QuestPtr after = now[static_cast<std::size_t>(at) + 1];
    ASSERT_TRUE(test::clickButton(std::string(kWindow) + "/BtnNext"));
    step(0.1f);
    EXPECT_EQ(window()->InfoPanel->CurrentIncendent, after);
    EXPECT_EQ(framed(), std::vector<std::string>{after->Name});
}

TEST_F(QuestWindowTest, TheRowsFollowProgressWhileOpenAndAFinishingSkipShowsTheClaimAtOnce) {
    const QuestPtr quest = waiting("Zzz");
    // A second action that can't be fulfilled, 1000 of an item that doesn't exist, so only a skip
    // can finish it. The skip has a constant price of 3 sapphires. It is added before the quest is
    // listed, so the quest has two actions from the start and one done counts as 50%.
    auto second = std::make_shared<Get>();
    second->Amount = 1000;
    second->Whats.emplace().push_back(std::make_shared<ActionEntityWhatItem>("NoSuchThing"));
    second->CurrencySkip = Currency::SAPPHIRE;
    second->Cost = 3;
    second->Switch = SkipSwitch::constant;
    quest->Completes.front().Actions.push_back(second);
    lists().started.Add(quest);
    open();
    QuestBox* cell = cellOf("Zzz");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->ProgressPercent->text(), "0%");

    // Half done while the window is open: the row catches up within a second, nothing rebuilt.
    Action& first = *quest->Completes.front().Actions.front();
    first.Check = true;
    first.Skipped = true;  // as a skip elsewhere leaves it, which the engine's rounds keep
    // A little over the second within which the rows are brought up to date. The same cell pointer
    // is read afterwards, because the list is not rebuilt for progress.
    step(1.1f);
    EXPECT_EQ(cell->ProgressPercent->text(), "50%");
    EXPECT_FLOAT_EQ(cell->ProgressBar->fillAmount(), 0.5f);

    // The skip of the last action completes the quest: its claim shows on the next frame, in the list
    // as in the detail panel.
    ASSERT_TRUE(test::clickButton(cellPath("Zzz")));
    step(0.1f);
    QuestInfoPanel& info = *window()->InfoPanel;
    ASSERT_EQ(info.CurrentIncendent, quest);
    // 10 covers the price of 3. Without enough money the skip would not set Check, and the quest
    // would stay open.
    Balance::Set(Currency::SAPPHIRE, 10);
    info.SkipAction(*second);
    ASSERT_TRUE(second->Check) << "paid";
    frames(2);
    // Looked up again, because the quest has moved from the started to the completed ones and its
    // row to the top, where another cell may show it.
    QuestBox* done = cellOf("Zzz");
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->ClaimButton->gameObject()->activeSelf());
    EXPECT_FALSE(done->ProgressContainer->activeSelf());
    EXPECT_TRUE(info.ClaimButton->interactable());
    EXPECT_EQ(framed(), std::vector<std::string>{"Zzz"}) << "still the selection, first in the list now";
}

TEST_F(QuestWindowTest, TheListAndTheDetailPanelNameTheClaimAlikeInEveryLanguage) {
    for (const char* language : {"EN", "RU", "BR", "TH", "KO"}) {
        // The list and the panel take the word for the same button from two separate keys, so a
        // translation changed in one place only would make them differ. Both texts are fetched
        // after the switch, so each pair is compared within one language.
        Localization::instance().SetLanguage(language, false);
        EXPECT_EQ(Localization::GetText("#QuestListClaim"), Localization::GetText("#QuestInfoClaim"))
            << language;
    }
}

}  // namespace
