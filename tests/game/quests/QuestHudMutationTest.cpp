// The HUD's quest strip and corner as a player meets them in a new game, the order of quests that
// sell the same thing, the timer light's shortest step, and a tutorial that has ended.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/Balance.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/Get.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MainScreenQuestBox.h"
#include "game/quests/MainScreenQuestScroll.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestPresenter.h"
#include "game/quests/SceneQuest.h"
#include "game/quests/TimerAlarm.h"
#include "game/quests/TimerChecker.h"
#include "game/quests/TutorialController.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/game/quests/QuestEngineFixture.h"
#include "tests/support/NewGameFixture.h"

namespace {

using namespace Veldrin::Incendent;
using QuestPtr = std::shared_ptr<Incendent>;
using S = QuestIndicatorState;
using Alarm = TimerAlarm::AlarmState;

// Drives the quest corner, its fold-out strip, the quest sorter, the timer light and the tutorial,
// and checks the states a player would see. The strip tests run on a started new game: quests go
// straight into the current slot's lists, the strip is opened by a click, and time is moved on
// before the buttons are read. A quest's timer runs from the moment the test makes it, so the
// order of these steps decides how much time a button finds left. The sorter and the light are
// tested without a new game, on a bare fixture and a canvas of their own.
constexpr const char* kCorner = "HUD/MenuQuestContainer";

// The winning state stands second in both lists, so a summary that simply took the first entry
// would fail.
TEST(HudQuestCornerSummary, ARunningLimitOutranksAnUnseenQuest) {
    EXPECT_EQ(MenuQuestContainer::SummaryOf({S::Alert, S::Time}), S::Time);
    EXPECT_EQ(MenuQuestContainer::SummaryOf({S::Repeat, S::Complete}), S::Complete);
}

// ---------------------------------------------------------------------------------------------------
// The strip of a new game's HUD, its tutorial ended, with quests added to the slot's lists.

class HudQuestStripTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        // The clock is set before startNewGame, so the game begins at this fixed UTC noon and not
        // at the time of the run.
        MyNetworkTime::useForTests(plat::DateTime{2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc});
        startNewGame();
        // A fatal assertion in a called function ends only that function, so the set-up has to ask
        // for itself and stop before it uses objects that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        test::endTutorial();
        step(12);  // the first quest starts after ten seconds of play
        ASSERT_NE(SceneQuest::Instance, nullptr);
        container = eng::GameObject::Find(kCorner)->GetComponent<MenuQuestContainer>();
        ASSERT_NE(container, nullptr);
        // timed() takes its timers from TimerCheck, so a corner without one stops the test here.
        ASSERT_NE(container->TimerCheck, nullptr);
    }

    // Comes back by value, yet Add, Remove and Clear through it reach the slot's own lists. The
    // result is dereferenced without a check, so it may be called only once a game with a current
    // slot is running.
    static IncendentChecker::SlotLists lists() { return *IncendentChecker::CurrentSlotLists(); }

    // A started quest that never completes by itself.
    static QuestPtr waiting(const std::string& name) { return test::waitingQuest(name); }
    // A started quest with `seconds` to run; extra time for sale when `cost` is set.
    QuestPtr timed(const std::string& name, float seconds, std::optional<float> cost = std::nullopt) {
        QuestPtr q = waiting(name);
        IncendentTimerProperties& limit = q->Properties->Timer.emplace();
        limit.Timer = seconds;
        limit.Cost = cost;
        // The id ties the quest to its running timer. The countdown starts at this call and not
        // when the strip opens, and the quest joins the list only after its limit is complete.
        limit.TimerGuid = container->TimerCheck->AddTimer();
        lists().started.Add(q);
        return q;
    }
    // The frames after the click give the strip time to build its buttons before a test looks for
    // one.
    void openStrip() {
        ASSERT_TRUE(test::clickButton(std::string(kCorner) + "/BtnOpen"));
        frames(10);
    }
    MainScreenQuestScroll& strip() { return *container->MainScroll; }
    // Gives null both for a quest without a button and for one whose button is hidden. An entry of
    // the list can be empty or bound to no quest, so both are tested before the name is read. Ask
    // again after a refresh, since the buttons may be bound anew.
    MainScreenQuestBox* boxOf(const std::string& name) {
        for (const eng::Ref<MainScreenQuestBox>& box : strip().QuestBoxesList) {
            if (box && box->Incendent && box->Incendent->Name == name &&
                box->gameObject()->activeInHierarchy()) {
                return box.get();
            }
        }
        return nullptr;
    }
    // A button's object carries the quest's name in square brackets, so "Hurry" gives
    // HUD/MenuQuestContainer/Strip/Content/[Hurry].
    static std::string boxPath(const std::string& name) {
        return std::string(kCorner) + "/Strip/Content/[" + name + "]";
    }
    // Looks in the strip's data and not at its live buttons, so it tells whether the strip knows
    // the quest; boxOf tells whether a button shows it.
    bool stripHolds(const std::string& name) {
        for (const MainScreenQuestScroll::QuestModel& model : strip().adapterParams.data) {
            if (model.Name == name) {
                return true;
            }
        }
        return false;
    }
    // A path that finds nothing counts as not active, so a popup that does not exist reads the
    // same as a closed one.
    static bool active(const std::string& path) {
        const eng::GameObject* found = eng::GameObject::Find(path);
        return found && found->activeInHierarchy();
    }

    MenuQuestContainer* container = nullptr;
};

TEST_F(HudQuestStripTest, AButtonCountsDownAloneAndItsCountdownEndsWithEveryOtherState) {
    timed("Hurry", 3, 10.0f);  // extra time for sale: it stays started when the time is up
    openStrip();
    MainScreenQuestBox* box = boxOf("Hurry");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IndicatorState.value(), S::Time);
    EXPECT_TRUE(box->counting());
    EXPECT_TRUE(box->TimerBack->activeSelf());
    EXPECT_FALSE(box->Indicator->gameObject()->activeSelf());

    // The state is changed by hand while the quest's own limit still runs, so only the change of
    // state can have ended the countdown.
    box->IndicatorState.SetValueAndForceNotify(S::Alert);
    EXPECT_FALSE(box->counting()) << "a state other than Time ends the countdown";
    EXPECT_FALSE(box->TimerBack->activeSelf());

    container->UpdateQuestScroll();  // bound afresh: counting again
    box = boxOf("Hurry");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->counting());
    // The whole limit is 3 seconds, so 4.5 more leave nothing, however little the frames before
    // used up. With a Cost set, the button then goes to Question, the offer of more time.
    step(4.5f);
    EXPECT_EQ(box->IndicatorState.value(), S::Question) << "at no time left the button moves on";
    EXPECT_FALSE(box->counting());

    // The state is put back to Time first: from Question, where the button has already stopped,
    // the check on hiding would prove nothing.
    box->IndicatorState.SetValueAndForceNotify(S::Time);
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(box->counting()) << "a hidden button counts no more";
}

// All three quests share one strip, and each button must show its own light: 30 seconds lie below
// 60, 200 between 60 and 300, and 400 above 300. None is so close to a threshold that the second
// or so played here would move it into another band.
TEST_F(HudQuestStripTest, TheLightBesideAButtonsTimeGoesByTheTimeLeft) {
    // The content's thresholds: attention below five minutes, critical below one.
    struct Case {
        const char* name;
        float seconds;
        Alarm light;
    };
    const Case cases[] = {
        {"Critical", 30, Alarm::FFFUUUUUUUU},
        {"Attention", 200, Alarm::Alarm},
        {"Plenty", 400, Alarm::Normal},
    };
    for (const Case& c : cases) {
        timed(c.name, c.seconds);
    }
    openStrip();
    step(1.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainScreenQuestBox* box = boxOf(c.name);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->Alarm.get(), nullptr);
        EXPECT_EQ(box->Alarm->State.value(), c.light);
    }
}

// One strip carries three kinds of tap in turn: a repeat for sale, a quest out of time with more
// time on offer, and an ordinary quest. Each popup is closed before the next tap, so an open one
// can only come from the button just pressed.
TEST_F(HudQuestStripTest, ATapOpensThePopupTheQuestWaitsForOrTheWindowOnTheQuest) {
    QuestPtr again = waiting("Again");
    again->Properties->Repeats.emplace().Cost = 5.0f;
    // A price in Repeats, the Claimed flag and a place in the completed list together bring the
    // button to Repeat.
    again->Quest->Claimed = true;
    lists().completed.Add(again);
    timed("Hurry", 3, 10.0f);
    // Hurry's 3 seconds run out before the strip is opened, so its button is bound with no time
    // left from the start.
    step(4.5f);
    openStrip();
    step(1.1f);

    // A repeat for sale: its popup, charged once, and only with the money for it.
    ASSERT_NE(boxOf("Again"), nullptr);
    EXPECT_EQ(boxOf("Again")->IndicatorState.value(), S::Repeat);
    // Three gold against a price of 5: the popup still opens, but its buy button must leave the
    // balance alone.
    Balance::golds(3);
    ASSERT_TRUE(test::clickButton(boxPath("Again")));
    frames(3);
    ASSERT_TRUE(active("QuestPopups/RepeatPanel"));
    ASSERT_TRUE(test::clickButton("QuestPopups/RepeatPanel/Window/BtnBuy"));
    frames(3);
    EXPECT_EQ(Balance::golds(), 3) << "not enough gold buys nothing";
    EXPECT_TRUE(stripHolds("Again"));
    // Short of gold, the shop's prompt came up over the HUD: closed, the strip is in reach again.
    ASSERT_TRUE(active("CanvasOffer/GoToShop"));
    ASSERT_TRUE(test::clickButton("CanvasOffer/GoToShop/Panel/BtnClose"));
    frames(2);
    // 12 gold less the price of 5 leaves 7. A second charge would leave 2, so the check below also
    // shows that one click pays once.
    Balance::golds(12);
    ASSERT_TRUE(test::clickButton(boxPath("Again")));
    frames(3);
    ASSERT_TRUE(test::clickButton("QuestPopups/RepeatPanel/Window/BtnBuy"));
    frames(3);
    EXPECT_EQ(Balance::golds(), 7);
    EXPECT_FALSE(active("QuestPopups/RepeatPanel"));
    EXPECT_FALSE(stripHolds("Again")) << "the strip is refreshed after the purchase";

    // Its time up with extra time for sale: that popup.
    MainScreenQuestBox* hurry = boxOf("Hurry");
    ASSERT_NE(hurry, nullptr);
    EXPECT_EQ(hurry->IndicatorState.value(), S::Question);
    ASSERT_TRUE(test::clickButton(boxPath("Hurry")));
    frames(3);
    EXPECT_TRUE(active("QuestPopups/AddTimePanel"));
    EXPECT_FALSE(active("QuestPopups/RepeatPanel"));
    ASSERT_TRUE(test::clickButton("QuestPopups/AddTimePanel/Window/BtnClose"));
    frames(3);

    // Anything else: seen, and the window opens on it.
    QuestPtr first;
    // The game started this quest itself, so its object has to be found by name before its Looked
    // flag can be read.
    for (const QuestPtr& q : container->PresentedQuest) {
        if (q->Name == "FirstSteps") {
            first = q;
        }
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(boxOf("FirstSteps"), nullptr);
    ASSERT_TRUE(test::clickButton(boxPath("FirstSteps")));
    EXPECT_TRUE(first->Quest->Looked);
    EXPECT_EQ(boxOf("FirstSteps")->IndicatorState.value(), S::None);
    EXPECT_FALSE(boxOf("FirstSteps")->Indicator->gameObject()->activeSelf()) << "no mark once seen";
    // Looked and the button's mark change with the tap itself; the window is checked only after it
    // has had time to open.
    step(1.5f);
    EXPECT_FALSE(active("QuestPopups/AddTimePanel"));
    PanelQuest* window = SceneQuest::Instance->Panel.get();
    ASSERT_TRUE(window->gameObject()->activeInHierarchy());
    // The index is checked before it is cast, since a negative one would become a huge size_t and
    // read past the list.
    ASSERT_GE(window->QuestIndex.value(), 0);
    EXPECT_EQ(window->PresentedQuest[static_cast<std::size_t>(window->QuestIndex.value())]->Name,
              "FirstSteps");
}

TEST_F(HudQuestStripTest, TheCornerSumsUpTheQuestsAndTheStripShowsTheQuestsOfNowEvenNone) {
    eng::GameObject* indicator = eng::GameObject::Find(std::string(kCorner) + "/BtnQuests/Indicator");
    ASSERT_NE(indicator, nullptr);
    QuestPtr hurry = timed("Hurry", 100);
    step(1.1f);
    EXPECT_EQ(container->IndicatorState.value(), S::Time) << "the running limit, over the unseen first quest";
    EXPECT_TRUE(indicator->activeSelf());

    // Every quest seen and no limit running: the corner shows nothing.
    lists().started.Remove(hurry);
    for (const QuestPtr& q : container->PresentedQuest) {
        // Quest is optional, and an entry without it has no Looked flag to set.
        if (q->Quest) {
            q->Quest->Looked = true;
        }
    }
    // Nothing calls the corner here: it has to notice the changed list and flags by itself within
    // 1.1 seconds.
    step(1.1f);
    EXPECT_EQ(container->IndicatorState.value(), S::None);
    EXPECT_FALSE(indicator->activeSelf());

    // Folded in and out again, the strip shows the quests of now.
    openStrip();
    ASSERT_TRUE(test::clickButton(std::string(kCorner) + "/BtnClose"));
    frames(2);
    timed("Later", 100);
    openStrip();
    EXPECT_TRUE(stripHolds("Later"));

    // Both lists are emptied because the strip takes quests from each; one left in either would
    // keep its button.
    lists().started.Clear();
    lists().completed.Clear();
    container->UpdateQuestScroll();
    frames(2);
    EXPECT_TRUE(strip().adapterParams.data.empty());
    EXPECT_EQ(boxOf("FirstSteps"), nullptr) << "no button is left of a quest gone";
}

// ---------------------------------------------------------------------------------------------------
// The order of two quests that both sell extra time, or both sell a repeat: by name.

class QuestSameSaleOrderTest : public test::QuestEngineTest {};

TEST_F(QuestSameSaleOrderTest, TwoQuestsSellingTheSameGoByName) {
    // Captures this for the fixture's timers. Each call starts a timer of 100 seconds, so the
    // order of the calls decides which quest has less time left.
    auto sellingTime = [this](const std::string& name) {
        QuestPtr q = quest(name);
        IncendentTimerProperties& t = q->Properties->Timer.emplace();
        t.Timer = 100;
        t.Cost = 5.0f;
        t.TimerGuid = timers->AddTimer();
        return q;
    };
    auto sellingRepeat = [](const std::string& name) {
        QuestPtr q = quest(name);
        q->Properties->Repeats.emplace().Cost = 5.0f;
        return q;
    };
    const QuestSorter sorter(checker, timers);
    // The later name has less time left: the name still decides.
    QuestPtr timeB = sellingTime("TimeB");
    countSeconds(50);
    QuestPtr timeA = sellingTime("TimeA");
    // TimeB has 50 of its 100 seconds left by now and TimeA all 100, so an order by time left
    // would put TimeB first. -1 means that the first argument goes first; both directions are
    // asked, because a sort needs answers that mirror each other.
    EXPECT_EQ(sorter.Compare(timeA, timeB), -1);
    EXPECT_EQ(sorter.Compare(timeB, timeA), 1);
    EXPECT_EQ(sorter.Compare(sellingRepeat("RepeatA"), sellingRepeat("RepeatB")), -1);
    EXPECT_EQ(sorter.Compare(sellingRepeat("RepeatB"), sellingRepeat("RepeatA")), 1);
}

// ---------------------------------------------------------------------------------------------------
// The timer light: a delay shorter than a frame steps once a frame, never many times.

class QuestTimerLightTest : public test::HeadlessTest {};

TEST_F(QuestTimerLightTest, ADelayShorterThanAFrameStepsOnceAFrame) {
    eng::GameObject* canvas = uitest::canvas(engine(), "Alarms");
    eng::GameObject* light = uitest::imageRect(canvas, "Alarm");
    // The object stays inactive until the image and the sprites are set, so the light is not
    // switched on half built.
    light->SetActive(false);
    auto* alarm = light->AddComponent<TimerAlarm>();
    alarm->AlarmImage = light->GetComponent<eng::Image>();
    for (int i = 0; i < 4; ++i) {
        // The sprites carry no picture: they are told apart by pointer alone, which is enough to
        // read the current step.
        alarm->GlowSprites.push_back(std::make_shared<eng::Sprite>());
    }
    light->SetActive(true);
    frames(1);
    // NaN is tried beside the negative delay because each comparison such as delay <= 0 is false
    // for it, so a plain lower limit would not catch it.
    for (const float delay : {0.001f, std::numeric_limits<float>::quiet_NaN(), -1.0f}) {
        SCOPED_TRACE(delay);
        alarm->_delay = delay;
        // Going through Normal makes the next line a real change of state, so each delay starts
        // the glow from its beginning.
        alarm->State.setValue(Alarm::Normal);
        alarm->State.setValue(Alarm::FFFUUUUUUUU);
        std::vector<int> seen;
        for (int i = 0; i < 5; ++i) {
            frames(1);
            // -1 stays when the image shows none of the glow sprites, and would stand out in the
            // list compared below.
            int shown = -1;
            for (std::size_t g = 0; g < alarm->GlowSprites.size(); ++g) {
                if (alarm->AlarmImage->sprite == alarm->GlowSprites[g]) {
                    shown = static_cast<int>(g);
                }
            }
            seen.push_back(shown);
        }
        // The first frame already shows sprite 1, and after sprite 3 the glow wraps round to 0.
        // Two steps in one frame would skip a number, and a frame without a step would repeat one.
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
    }
}

// ---------------------------------------------------------------------------------------------------
// The tutorial starts once only.

class TutorialOnceTest : public test::NewGameTest {};

TEST_F(TutorialOnceTest, AnEndedTutorialDoesNotStartAgainNorGiveItsKitTwice) {
    startNewGame();
    TutorialController* tutorial = TutorialController::instance;
    ASSERT_NE(tutorial, nullptr);
    const int pickaxes = MyPlayer::instance().items.GetItemCountByTemplateId("Primal_Pickaxe");
    // The kit must have been given already, or an unchanged count at the end would prove nothing.
    ASSERT_EQ(pickaxes, 1);
    tutorial->SetStep(TutorialController::TutorialSteps::End);
    // Called by hand after the end, as if a second start were asked for; it must leave the step at
    // End, the tutorial inactive and the pickaxe count at 1.
    tutorial->StartTutorial();
    EXPECT_FALSE(tutorial->IsActive);
    EXPECT_EQ(tutorial->TutorialStep, TutorialController::TutorialSteps::End);
    EXPECT_EQ(MyPlayer::instance().items.GetItemCountByTemplateId("Primal_Pickaxe"), pickaxes);
}

}  // namespace
