/*
 * Runs the countdowns that keep a dead pet dead until its species' time has passed. The checker
 * holds one list of timers for each of three save slots, starts a timer on a death event and
 * revives the pet at the first check after the end. Changes are written to a file that a later
 * checker reads back through the registry. The tests set the network clock by hand, then call the
 * check directly or let real time pass in steps. The panel tests at the end put the window's
 * countdown on top of the same checker.
 */
#include "game/animals/PetTimerChecker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/PanelPetResTimerPanel.h"
#include "game/animals/PetRessurectionTimer.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/core/Events.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Interface::Game::Pet::PanelPetResTimerPanel;
using Veldrin::Interface::Game::Pet::PetTimerChecker;
using Veldrin::Save::PetResurrectionTimersCollection;

// The two species differ in both hit points and waiting time, so a mix-up of their timers shows in
// the numbers: 300 seconds and 100 points for the Dodo, 600 and 250 for the Raptor.
constexpr const char* kNpcs = R"(<npc_templates>
  <npc_template npc_id="7" name="Dodo"><ai/><stats max_hp="100"/><properties/><tame res_time="300"/></npc_template>
  <npc_template npc_id="8" name="Raptor"><ai/><stats max_hp="250"/><properties/><tame res_time="600"/></npc_template>
</npc_templates>)";

const plat::DateTime kT0{2031, 3, 4, 10, 0, 0, 0, plat::DateTimeKind::Utc};

// Moments are written as seconds after the start, so a Dodo that dies at the start has its end at
// 300.
plat::DateTime at(std::int64_t seconds) {
    return kT0 + plat::TimeSpan::fromSeconds(seconds);
}

class PetTimerCheckerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        // The definitions are written before the base set-up runs, so they are in place whenever
        // the content folder is first read.
        content.write("data/npcs.xml", kNpcs);
        HeadlessTest::SetUp();
        // Listeners left from an earlier test would otherwise hear this test's deaths.
        Events::ResetForTests();
        SaveController::SetCurrentSlot(0);
        MyNetworkTime::useForTests(kT0);
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    // Asks the registry on each call, so it still works after a test has reset the registry; a
    // template kept from before would belong to the old one.
    std::shared_ptr<NPCTemplate> species(const std::string& name) {
        return ParseObjects::instance().npcs()->GetTemplateByName(name);
    }
    PlayerPetCollection& tamed() { return MyPlayer::instance().petCollection; }
    // Tamed, then dead as the pet dies: its death event starts the countdown.
    void dies(const std::string& name) {
        // A pet that dies a second time is already tamed, and only its hit points and the event
        // are repeated.
        if (!tamed().isTame(name)) {
            tamed().BuyPet(species(name), NPCColorEnum::NORMAL);
        }
        tamed().SetHP(name, 0);
        WorldEvents::TamePetDie(species(name));
    }
    // The checker lives on an object in the named scene, and unloading that scene takes it away.
    // Tests that make several checkers give each its own scene name.
    PetTimerChecker& makeChecker(const std::string& sceneName = "UI_Option") {
        eng::Scene* scene = engine().scenes().CreateScene(sceneName);
        return *eng::GameObject::Create("PetTimers", scene)->AddComponent<PetTimerChecker>();
    }
    // A reference into the checker's own list, so a later look shows what a check has changed
    // since.
    static std::vector<PetRessurectionTimer>& slot(PetTimerChecker& c, int i) {
        return (*c.Timers->Timers)[static_cast<std::size_t>(i)];
    }
    // The pointer leads into the slot's list and must not be kept over an added or removed timer,
    // which can move or end the entry; the tests ask again after such a step. Null means that the
    // species has no timer in the current slot.
    static const PetRessurectionTimer* timerOf(PetTimerChecker& c, const std::string& name) {
        for (const PetRessurectionTimer& t : slot(c, SaveController::CurrentSlot())) {
            if (t.DinoName == name) {
                return &t;
            }
        }
        return nullptr;
    }
    // Writes the file only. The tests that use it drop the registry's record afterwards, so that
    // the next checker reads the file.
    void writeTimers(std::vector<std::vector<PetRessurectionTimer>> lists) {
        PetResurrectionTimersCollection file;
        file.Timers = std::move(lists);
        PetResurrectionTimersCollection::SaveTimers(file);
    }
    // Keeps the order of the list, so comparing the names also checks the order in which the
    // timers were added.
    static std::vector<std::string> names(const std::vector<PetRessurectionTimer>& list) {
        std::vector<std::string> out;
        for (const auto& t : list) {
            out.push_back(t.DinoName);
        }
        return out;
    }

    test::TempDir content;
};

using Names = std::vector<std::string>;

TEST_F(PetTimerCheckerTest, TimerFormatShowsTotalHoursAndNeverANegativeSpan) {
    // Hours are never carried over into days: 49 hours stay 49 and do not turn into 01, and 100
    // hours take a third digit. Spans below zero read as zero.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {5 * 3600 + 3 * 60 + 9, "05:03:09"},
        {49 * 3600, "49:00:00"},
        {100 * 3600 + 5, "100:00:05"},
        {9, "00:00:09"},
        {10 * 60 + 10, "00:10:10"},
        {0, "00:00:00"},
        {-1, "00:00:00"},
        {-3 * 3600, "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PetTimerChecker::TimerFormat(plat::TimeSpan::fromSeconds(c.seconds)), c.text) << c.seconds;
    }
    // A part of a second does not count.
    EXPECT_EQ(PetTimerChecker::TimerFormat({plat::TimeSpan::ticksPerSecond * 61 + 9'999'999}), "00:01:01");
}

TEST_F(PetTimerCheckerTest, ADeathStartsTheSpeciesCountdownAndASecondDeathKeepsTheFirst) {
    PetTimerChecker& checker = makeChecker();
    dies("Dodo");
    const PetRessurectionTimer* first = timerOf(checker, "Dodo");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->EndTime, at(300));

    // The second Dodo death comes 100 seconds later. A restarted countdown would end at 400, so
    // the 300 expected below shows that the first was kept, while the Raptor's new one ends at 100
    // + 600 = 700.
    MyNetworkTime::useForTests(at(100));
    dies("Dodo");
    dies("Raptor");
    EXPECT_EQ(names(slot(checker, 0)), (Names{"Dodo", "Raptor"}));
    EXPECT_EQ(timerOf(checker, "Dodo")->EndTime, at(300));
    EXPECT_EQ(timerOf(checker, "Raptor")->EndTime, at(700));
    EXPECT_EQ(checker.AddTimer(nullptr), nullptr);
    // Written at the death: a kill right after it finds the countdown.
    const auto file = PetResurrectionTimersCollection::LoadFromPersistentData();
    ASSERT_TRUE(file && file->Timers);
    EXPECT_EQ(names((*file->Timers)[0]), (Names{"Dodo", "Raptor"}));
}

TEST_F(PetTimerCheckerTest, ATimerEndsOnlyAfterItsEndAndHoldsItsSpeciesDeadUntilThen) {
    PetTimerChecker& checker = makeChecker();
    dies("Dodo");
    dies("Raptor");

    // An item raised the dead pet's hit points meanwhile: the running timer takes them back.
    tamed().SetHP("Dodo", 40);
    // Exactly at the end the timer still counts as running, so this check also takes back the 40
    // hit points. One second later it is over.
    MyNetworkTime::useForTests(at(300));
    checker.CheckTimers();
    EXPECT_FLOAT_EQ(tamed().GetHP("Dodo"), 0);
    EXPECT_NE(timerOf(checker, "Dodo"), nullptr) << "its end equals now: not yet";

    MyNetworkTime::useForTests(at(301));
    checker.CheckTimers();
    EXPECT_EQ(timerOf(checker, "Dodo"), nullptr);
    // The pet comes back with the full 100 of its species, not with the 40 the item gave.
    EXPECT_FLOAT_EQ(tamed().GetHP("Dodo"), 100);
    EXPECT_FALSE(tamed().isDie("Dodo"));
    EXPECT_NE(timerOf(checker, "Raptor"), nullptr);
    EXPECT_TRUE(tamed().isDie("Raptor"));
    // The revival is written with the shorter list.
    const auto file = PetResurrectionTimersCollection::LoadFromPersistentData();
    EXPECT_EQ(names((*file->Timers)[0]), (Names{"Raptor"}));

    // A paid revival deleted its timer: the check never brings it back a second time.
    int revivals = 0;
    // Counts the revival events through a pointer, so the total stays readable in the test's own
    // variable.
    struct Count {
        int* n;
        void On(EventTamePetResurrect&) { ++*n; }
    } count{&revivals};
    Events::instance().AddListener(&count, &Count::On);
    // The timer goes before the revival; still listed, it would let a check put the pet back to
    // zero hit points.
    checker.DeleteTimer("Raptor");
    tamed().Resurrect(species("Raptor"));
    MyNetworkTime::useForTests(at(2000));
    checker.CheckTimers();
    // The one event comes from the paid revival itself. The moment 2000 is far past the Raptor's
    // end at 600, so a timer still listed would have raised a second.
    EXPECT_EQ(revivals, 1);
    EXPECT_TRUE(slot(checker, 0).empty());
    // The listener is a local object, so it has to be taken off before the test returns and its
    // address goes stale.
    Events::instance().RemoveListener(&count, &Count::On);
}

TEST_F(PetTimerCheckerTest, TheCheckRunsEverySecondOfRealTimeWhilePausedAndOnlyInASlot) {
    PetTimerChecker& checker = makeChecker();
    dies("Dodo");
    eng::Time::setTimeScale(0);
    // The clock set by hand runs on with the steps. After 299.5 seconds the Dodo's 300 are not
    // over; two more seconds bring the time to 301.5, with at least one check past the end.
    step(299.5f);
    EXPECT_TRUE(tamed().isDie("Dodo"));
    step(2);
    EXPECT_FALSE(tamed().isDie("Dodo")) << "the paused game's pets come back by real time";

    dies("Dodo");
    // A slot of -1 stands for no slot chosen. The time is then moved far past the end, so only the
    // missing slot can keep the pet dead.
    SaveController::SetCurrentSlot(-1);
    MyNetworkTime::useForTests(at(5000));
    step(2);
    // The slot is chosen again before the timers are read, because the lookup uses the current
    // slot as an index and -1 is none.
    SaveController::SetCurrentSlot(0);
    EXPECT_TRUE(tamed().isDie("Dodo")) << "no slot: nothing examined";
    EXPECT_NE(timerOf(checker, "Dodo"), nullptr);
    // The time scale is global and would otherwise stay at zero for the tests that follow.
    eng::Time::setTimeScale(1);
}

// Without network time "now" reads 1900: a timer made then would have ended long ago.
TEST_F(PetTimerCheckerTest, ATimerMadeWithoutNetworkTimeWaitsItsWholeTimeFromTheFirstKnownMoment) {
    MyNetworkTime::useForTests(NISTDate::UTC_TIME);
    PetTimerChecker& checker = makeChecker();
    dies("Dodo");
    checker.CheckTimers();
    EXPECT_TRUE(tamed().isDie("Dodo"));

    // The first known moment becomes the start of the wait: the end moves to 0 + 300, although the
    // one stored at the death lies more than a century back.
    MyNetworkTime::useForTests(at(0));
    checker.CheckTimers();
    EXPECT_TRUE(tamed().isDie("Dodo"));
    EXPECT_EQ(timerOf(checker, "Dodo")->EndTime, at(300));
    const auto file = PetResurrectionTimersCollection::LoadFromPersistentData();
    EXPECT_EQ((*file->Timers)[0].at(0).EndTime, at(300)) << "the end found is written at once";
    MyNetworkTime::useForTests(at(300));
    checker.CheckTimers();
    EXPECT_TRUE(tamed().isDie("Dodo"));
    MyNetworkTime::useForTests(at(301));
    checker.CheckTimers();
    EXPECT_FALSE(tamed().isDie("Dodo"));
}

// A stored countdown longer than its species ever waits (an end centuries off, or a length from before
// the clock's "unknown" reading) waits the species' whole time from now, said in the log, and no
// longer: the pet is neither dead for ever nor back for free.
TEST_F(PetTimerCheckerTest, AStoredCountdownLongerOrShorterThanItsSpeciesCanWaitWaitsItsWholeTime) {
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    tamed().BuyPet(species("Raptor"), NPCColorEnum::NORMAL);
    // The hit points are set without the death event, so no countdown starts here and the only
    // timers are those written to the file.
    tamed().SetHP("Dodo", 0);
    tamed().SetHP("Raptor", 0);
    // The Dodo's end is far beyond the 300 seconds it can ever wait, and the Raptor's lies 50
    // seconds before the reading that stands for an unknown time. Both have to become a whole wait
    // from now: 300 and 600.
    writeTimers({{{plat::DateTime{9999, 1, 1, 0, 0, 0, 0, plat::DateTimeKind::Utc}, "Dodo"},
                  {NISTDate::UTC_TIME - plat::TimeSpan::fromSeconds(50), "Raptor"}},
                 {},
                 {}});
    // Drops the record the registry may hold, so that the new checker takes the timers from the
    // file.
    ParseObjects::Reset();
    PetTimerChecker& checker = makeChecker();
    checker.CheckTimers();
    EXPECT_EQ(timerOf(checker, "Dodo")->EndTime, at(300));
    EXPECT_EQ(timerOf(checker, "Raptor")->EndTime, at(600));
    EXPECT_TRUE(tamed().isDie("Raptor"));
    EXPECT_TRUE(log.contains("the countdown of Dodo ended at 9999"));
    const auto file = PetResurrectionTimersCollection::LoadFromPersistentData();
    EXPECT_EQ((*file->Timers)[0].at(0).EndTime, at(300)) << "the nearer end is written at once";
}

TEST_F(PetTimerCheckerTest, OnlyItsOwnScenesUnloadStopsTheChecker) {
    // A second scene, unloaded first, to show that the checker tells its own scene from another.
    engine().scenes().CreateScene("Island_1");
    PetTimerChecker& checker = makeChecker();
    dies("Dodo");
    engine().scenes().UnloadSceneAsync("Island_1");
    // Past the Dodo's end at 300; the two seconds that follow give the running checker time for
    // its check.
    MyNetworkTime::useForTests(at(400));
    step(2);
    EXPECT_FALSE(tamed().isDie("Dodo")) << "a region change left the countdowns running";
    ASSERT_EQ(PetTimerChecker::instance, &checker);

    // This new countdown runs out a little after 700, so by 5000 a checker still at work would
    // have revived the pet.
    dies("Dodo");
    engine().scenes().UnloadSceneAsync("UI_Option");
    MyNetworkTime::useForTests(at(5000));
    step(2);
    // The static pointer has to be cleared with the checker, since other code reaches the checker
    // through it.
    EXPECT_EQ(PetTimerChecker::instance, nullptr);
    EXPECT_TRUE(tamed().isDie("Dodo"));
}

TEST_F(PetTimerCheckerTest, TheTimersFileIsReadAsThreeSlotListsWhateverItHolds) {
    const PetRessurectionTimer dodo{at(10), "Dodo"}, raptor{at(20), "Raptor"};
    const struct {
        const char* what;
        // Without a value the file is written with no lists at all, which is not the same as three
        // empty ones.
        std::optional<std::vector<std::vector<PetRessurectionTimer>>> lists;
        Names slot0, slot2;
    } cases[] = {
        {"no lists", std::nullopt, {}, {}},
        {"one list", std::vector<std::vector<PetRessurectionTimer>>{{dodo}}, {"Dodo"}, {}},
        {"five lists",
         std::vector<std::vector<PetRessurectionTimer>>{{dodo}, {}, {raptor}, {dodo}, {raptor}},
         {"Dodo"},
         {"Raptor"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PetResurrectionTimersCollection file;
        file.Timers = c.lists;
        PetResurrectionTimersCollection::SaveTimers(file);
        ParseObjects::Reset();
        // Each pass needs a scene name of its own, because the scenes of the earlier passes are
        // still there.
        PetTimerChecker& checker = makeChecker("UI_Option" + std::to_string(++n));
        ASSERT_TRUE(checker.Timers && checker.Timers->Timers);
        // Missing lists are filled up and extra ones cut: one list gains two empty ones, and of
        // five only the first three stay, so the fourth list's Dodo and the fifth's Raptor appear
        // nowhere.
        ASSERT_EQ(checker.Timers->Timers->size(), 3u);
        EXPECT_EQ(names(slot(checker, 0)), c.slot0);
        EXPECT_TRUE(slot(checker, 1).empty());
        EXPECT_EQ(names(slot(checker, 2)), c.slot2);
    }
}

TEST_F(PetTimerCheckerTest, ANewGameEmptiesOnlyItsOwnSlotsTimers) {
    // Each slot gets a timer, so that clearing the middle one would show any damage to its
    // neighbours on either side.
    writeTimers({{{at(10), "Dodo"}}, {{at(20), "Raptor"}}, {{at(30), "Dodo"}}});
    // The menu's new game clears the registry first; the checker of the new game's scenes comes next.
    ParseObjects::Clear();
    PetTimerChecker& checker = makeChecker();
    // A static call that reaches the live checker: its lists change, and the file is written with
    // them.
    PetTimerChecker::ClearSlot(1);
    EXPECT_EQ(names(slot(checker, 0)), (Names{"Dodo"}));
    EXPECT_TRUE(slot(checker, 1).empty());
    EXPECT_EQ(names(slot(checker, 2)), (Names{"Dodo"}));
    const auto file = PetResurrectionTimersCollection::LoadFromPersistentData();
    ASSERT_TRUE(file && file->Timers);
    EXPECT_EQ(names((*file->Timers)[0]), (Names{"Dodo"}));
    EXPECT_TRUE((*file->Timers)[1].empty());
    EXPECT_EQ(names((*file->Timers)[2]), (Names{"Dodo"}));

    // Without a checker the registry's record takes it; a slot that does not exist changes nothing.
    eng::Destroy(checker.gameObject());
    // The destroyed checker is gone only after a frame; until then the next call could still reach
    // it.
    frames(1);
    PetTimerChecker::ClearSlot(2);
    // The slots run from 0 to 2, so 3 is the first number past them. It is reported in the log and
    // leaves the lists alone.
    PetTimerChecker::ClearSlot(3);
    const auto after = PetResurrectionTimersCollection::LoadFromPersistentData();
    EXPECT_EQ(names((*after->Timers)[0]), (Names{"Dodo"}));
    EXPECT_TRUE((*after->Timers)[2].empty());
    EXPECT_TRUE(log.contains("slot 3, which does not exist"));
}

TEST_F(PetTimerCheckerTest, OnlyADeadTamedSpeciesIsGivenATimerByTheTimeLeft) {
    PetTimerChecker& checker = makeChecker();
    // A species not tamed, a living pet and a null species all give a span of zero, and none of
    // the three questions may add a timer.
    EXPECT_EQ(checker.LeftTime(species("Dodo")), plat::TimeSpan{}) << "not tamed";
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    EXPECT_EQ(checker.LeftTime(species("Dodo")), plat::TimeSpan{}) << "alive";
    EXPECT_EQ(checker.LeftTime(nullptr), plat::TimeSpan{});
    EXPECT_TRUE(slot(checker, 0).empty());

    // Dead without a timer (one lost with an older save): the question starts its countdown.
    tamed().SetHP("Dodo", 0);
    EXPECT_EQ(checker.LeftTime(species("Dodo")), plat::TimeSpan::fromSeconds(300));
    MyNetworkTime::useForTests(at(120));
    // Asking again reads the same timer: 300 - 120 = 180. A countdown started anew by the question
    // would give 300 once more.
    EXPECT_EQ(checker.LeftTime(species("Dodo")), plat::TimeSpan::fromSeconds(180));
    EXPECT_EQ(names(slot(checker, 0)), (Names{"Dodo"}));
}

// Takes over the definitions, the clock and the helpers of the checker's fixture; the tests of
// that fixture are not run a second time for it.
class PanelPetResTimerPanelTest : public PetTimerCheckerTest {
protected:
    PanelPetResTimerPanel& makePanel(PetTimerChecker& checker) {
        eng::GameObject* object = eng::GameObject::Create("ResPanel", checker.gameObject()->scene());
        // Switched off before the component is added, so the panel's own set-up does not run
        // before its text and checker are in place.
        object->SetActive(false);
        auto* panel = object->AddComponent<PanelPetResTimerPanel>();
        eng::GameObject* text = eng::GameObject::Create("Text", checker.gameObject()->scene());
        text->transform()->SetParent(object->transform());
        panel->TimerText = eng::Ref<eng::Text>(text->AddComponent<eng::Text>());
        // Comes last, after the text is connected, so the panel has somewhere to write once it
        // knows its checker.
        panel->Init(checker);
        return *panel;
    }
};

TEST_F(PanelPetResTimerPanelTest, TheCountdownEndsOnceWithThePetBackAndNoNewTimer) {
    PetTimerChecker& checker = makeChecker();
    PanelPetResTimerPanel& panel = makePanel(checker);
    dies("Dodo");
    // Two seconds before the end at 300, which is what the panel has to show at once, without
    // waiting for its next second.
    MyNetworkTime::useForTests(at(298));
    panel.Show(species("Dodo"));
    EXPECT_TRUE(panel.gameObject()->activeSelf());
    EXPECT_EQ(panel.TimerText->text(), "00:00:02");

    // Four seconds bring the time to 302, past the end, so the check revives the pet and the panel
    // sees its countdown over.
    step(4);
    EXPECT_FALSE(tamed().isDie("Dodo"));
    EXPECT_FALSE(panel.gameObject()->activeSelf());
    // Later seconds neither start a timer for the living pet nor hold it dead.
    step(3);
    EXPECT_TRUE(slot(checker, 0).empty());
    EXPECT_FLOAT_EQ(tamed().GetHP("Dodo"), 100);
    EXPECT_FALSE(panel.gameObject()->activeSelf());
}

TEST_F(PanelPetResTimerPanelTest, ThePanelShowsOnlyADeadPetAndOnlyWithNetworkTime) {
    PetTimerChecker& checker = makeChecker();
    PanelPetResTimerPanel& panel = makePanel(checker);
    tamed().BuyPet(species("Raptor"), NPCColorEnum::NORMAL);
    // The pet is alive: the panel stays hidden, and asking for its time must not start a timer
    // either.
    panel.Show(species("Raptor"));
    EXPECT_FALSE(panel.gameObject()->activeSelf());
    EXPECT_TRUE(slot(checker, 0).empty());

    dies("Raptor");
    // The pet is dead and has a timer now, but against an unknown time no remaining wait can be
    // worked out, so the panel stays hidden.
    MyNetworkTime::useForTests(NISTDate::UTC_TIME);
    panel.Show(species("Raptor"));
    EXPECT_FALSE(panel.gameObject()->activeSelf());

    // Back at the moment of the death, so the whole 600 seconds are left and read as ten minutes.
    MyNetworkTime::useForTests(at(0));
    panel.Show(species("Raptor"));
    EXPECT_TRUE(panel.gameObject()->activeSelf());
    EXPECT_EQ(panel.TimerText->text(), "00:10:00");
    // A paid revival from the window: the timer goes; the panel ends its countdown at its next second.
    panel.DeleteTimer();
    tamed().Resurrect(species("Raptor"));
    // Just over one second, enough for the panel's next tick to find the pet alive and close.
    step(1.1f);
    EXPECT_FALSE(panel.gameObject()->activeSelf());
    EXPECT_TRUE(slot(checker, 0).empty());
    // Hiding a panel that is already hidden leaves it as it is.
    panel.Hide();
    EXPECT_FALSE(panel.gameObject()->activeSelf());
}

}  // namespace
