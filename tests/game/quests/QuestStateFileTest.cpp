/*
 * Checks how the quest state file turns into the three lists (started, completed, failed) of each
 * of three slots, and back. Each test puts a text on disk, or none, and then asks ParseObjects for
 * the state, which is the moment the file is read. One text makes the round trip unchanged, two
 * show how absent parts are filled in, and the last shows damaged files being moved aside while
 * the quests start empty. The file has to be in place before the first state() call.
 */
#include "game/quests/CurrentIncendentsCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/core/ParseObjects.h"
#include "game/quests/Get.h"
#include "game/quests/Time.h"
#include "tests/game/quests/QuestFileFixture.h"

using namespace Veldrin::Incendent;

namespace {

namespace fs = std::filesystem;

class QuestStateFileTest : public test::QuestFileTest {
protected:
    static fs::path file() { return dataFile("currentIncendents"); }
    // Goes through the shared registry and not through a parser, so what is tested includes
    // creating an absent file and setting a damaged one aside.
    static std::shared_ptr<CurrentIncendentsCollection> state() {
        return ParseObjects::instance().CurrentUserIncendents();
    }
    // Wants all three lists present with three slots each, which is more than having no quests: an
    // absent list fails too. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    static void expectEmptyLists(const CurrentIncendentsCollection& s) {
        for (const auto* lists : {&s.Started, &s.Completed, &s.Failed}) {
            ASSERT_TRUE(lists->has_value());
            ASSERT_EQ((*lists)->size(), 3u);
            for (const IncendentSlotList& list : **lists) {
                EXPECT_EQ(list.count(), 0);
            }
        }
    }
};

// Declaration and root tag as the writer puts them out, line break included. The expected texts
// are built on it, and one damaged case counts characters in it, so changing a single character
// affects both.
constexpr const char* kHeader = R"(<?xml version="1.0" encoding="utf-8"?>
<current_incendents xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
)";

// Slots 0 and 2 each with an incident started, completed and failed; slot 1 empty. Run-time members
// are set: check flags, current amounts, start times (with and without zone), timer ids, claimed and
// looked flags, repeat counters; optional members are absent where a designer leaves them out.
const std::string kState = std::string(kHeader) + R"(  <started>
    <ArrayOfIncendent>
      <Incendent name="FirstWood" weight="2">
        <properties start_time="2026-03-01T10:15:30.25Z">
          <repeats repeat="1" cost="5" ratio="1.5" count="2" currency="GOLD" />
          <times timer="600" cost="10" ratio="2" count="120" currency="SAPPHIRE" guid="0f8fad5b-d9cb-469f-a165-70867728950e" />
        </properties>
        <quest claimed="false" looked="true">
          <properties icon="quest/wood" description="#QuestWood" />
        </quest>
        <start choice="0" alloted="false">
          <action xsi:type="time" amount="30" current_amount="30" check="true" cost="0" switch="formula" accumulate="false" timer_guid="7c9e6679-7425-40de-944b-e07fc1f90ae7" />
        </start>
        <complete choice="1" alloted="false">
          <action xsi:type="get" amount="5" max_amount="8" current_amount="3" check="false" desc="#QuestGetWood" weight="1" cost="0" switch="formula" accumulate="true" takeaway="false">
            <coordinates ax="-10" ay="-10" bx="10" by="10" />
            <what xsi:type="item" name="Wood" amount="1" subtype="None" />
            <wherewith xsi:type="instrument" name="" subtype="Axe" />
          </action>
        </complete>
      </Incendent>
    </ArrayOfIncendent>
    <ArrayOfIncendent />
    <ArrayOfIncendent>
      <Incendent name="SecondSlotStone">
        <properties start_time="2026-03-02T08:00:00" />
        <complete choice="0" alloted="false">
          <action xsi:type="destruction" amount="2" current_amount="1" check="false" currency_skip="GOLD" cost="3" switch="constant">
            <what xsi:type="rbase" name="Stone" amount="1" />
          </action>
        </complete>
      </Incendent>
    </ArrayOfIncendent>
  </started>
  <completed>
    <ArrayOfIncendent>
      <Incendent name="Welcome">
        <properties start_time="2026-02-28T23:59:59Z" />
        <quest claimed="true" looked="true" />
        <complete choice="0" alloted="false">
          <action xsi:type="button_action" amount="1" current_amount="1" check="true" cost="0" switch="formula">
            <what xsi:type="button" name="BtnInventory" amount="1" />
          </action>
        </complete>
        <aftermath>
          <aftermath_item ui="Standart">
            <add_money name="GOLD" int_number="0" currency="GOLD" amount="50">
              <Bonus>false</Bonus>
            </add_money>
          </aftermath_item>
        </aftermath>
      </Incendent>
    </ArrayOfIncendent>
    <ArrayOfIncendent />
    <ArrayOfIncendent>
      <Incendent name="Welcome">
        <properties start_time="2026-03-02T07:00:00Z" />
        <quest claimed="false" looked="false" />
      </Incendent>
    </ArrayOfIncendent>
  </completed>
  <failed>
    <ArrayOfIncendent>
      <Incendent name="TimedHunt">
        <properties start_time="2026-03-01T09:00:00Z">
          <repeats repeat="0" ratio="0" currency="GOLD" />
          <times timer="300" ratio="0" count="0" currency="GOLD" guid="00000000-0000-0000-0000-000000000000" />
        </properties>
      </Incendent>
    </ArrayOfIncendent>
    <ArrayOfIncendent />
    <ArrayOfIncendent>
      <Incendent name="TimedHunt">
        <properties start_time="0001-01-01T00:00:00" />
      </Incendent>
    </ArrayOfIncendent>
  </failed>
</current_incendents>
)";

// The text doubles as input and expected output, so its indentation, attribute order and number
// formats must be the writer's own. The checks in between cover what a byte comparison can't show:
// that the values landed in the right members and types.
TEST_F(QuestStateFileTest, AHandWrittenStateReadsWithItsRunTimeMembersAndWritesBackByteForByte) {
    test::writeFile(file(), kState);
    const auto s = state();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->Started && s->Completed && s->Failed);

    const IncendentSlotList& started0 = (*s->Started)[0];
    ASSERT_EQ(started0.count(), 1);
    const Incendent& wood = *started0[0];
    EXPECT_EQ(wood.Name, "FirstWood");
    ASSERT_TRUE(wood.Properties && wood.Properties->Repeats && wood.Properties->Timer);
    // The fraction .25 means 250 milliseconds and the trailing Z makes the kind Utc. Both have to
    // be kept, or the text written back would differ.
    EXPECT_EQ(wood.Properties->StartTime,
              plat::DateTime(2026, 3, 1, 10, 15, 30, 250, plat::DateTimeKind::Utc));
    EXPECT_EQ(wood.Properties->StartTime.kind(), plat::DateTimeKind::Utc);
    EXPECT_EQ(wood.Properties->Repeats->Repeats, 1);
    EXPECT_EQ(wood.Properties->Repeats->Count, 2);
    EXPECT_EQ(wood.Properties->Timer->TimerGuid.toString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    ASSERT_TRUE(wood.Quest);
    EXPECT_TRUE(wood.Quest->Looked);
    EXPECT_FALSE(wood.Quest->Claimed);
    // The xsi:type attribute decides which class an action becomes: "time" gives a Time and "get"
    // a Get. The cast returns null if the reader made another type.
    const auto* time = dynamic_cast<const Time*>(wood.Starts.at(0).Actions.at(0).get());
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->Check);
    EXPECT_EQ(time->TimerGuid.toString(), "7c9e6679-7425-40de-944b-e07fc1f90ae7");
    const auto* get = dynamic_cast<const Get*>(wood.Completes.at(0).Actions.at(0).get());
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->CurrentAmount, 3);
    EXPECT_FALSE(get->Check);

    EXPECT_EQ((*s->Started)[1].count(), 0) << "slot 1 has nothing";
    const Incendent& stone = *(*s->Started)[2][0];
    // This start time has no Z, so its kind stays Unspecified. Treating it as Utc would add a Z
    // when the file is written.
    EXPECT_EQ(stone.Properties->StartTime.kind(), plat::DateTimeKind::Unspecified);
    EXPECT_FALSE(stone.Quest) << "absent, not empty";
    EXPECT_TRUE((*s->Completed)[0][0]->Quest->Claimed);
    EXPECT_EQ((*s->Failed)[0][0]->Properties->Repeats->Repeats, 0);
    EXPECT_EQ((*s->Failed)[2][0]->Name, "TimedHunt") << "a slot's lists are its own";

    // Passing the state in is the writing overload of the call that reads it. Nothing was changed
    // since reading, so any difference comes from the reader or the writer.
    ParseObjects::instance().CurrentUserIncendents(s);
    EXPECT_EQ(test::readFile(file()), kState);
}

TEST_F(QuestStateFileTest, AFirstStartWritesThreeNullStartedSlotsAndReadsThreeEmptyListsEach) {
    // The file must be missing at this point, because the state() call below both creates it and
    // returns the lists.
    ASSERT_FALSE(fs::exists(file()));
    const auto s = state();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(test::readFile(file()), std::string(kHeader) + R"(  <started>
    <ArrayOfIncendent xsi:nil="true" />
    <ArrayOfIncendent xsi:nil="true" />
    <ArrayOfIncendent xsi:nil="true" />
  </started>
</current_incendents>
)");
    // The file has nil slots and no completed or failed element at all, yet in memory each of the
    // nine lists exists and is empty, so callers can index them without a check.
    expectEmptyLists(*s);
    // A missing file is a normal first start and must not be reported like a damaged one.
    EXPECT_FALSE(log.contains("did not read"));
}

TEST_F(QuestStateFileTest, AFileWithOnlyStartedGetsEmptyCompletedAndFailedListsForEverySlot) {
    test::writeFile(file(), std::string(kHeader) + R"(  <started>
    <ArrayOfIncendent><Incendent name="A" /><Incendent xsi:nil="true" /><Incendent name="B" /></ArrayOfIncendent>
  </started>
</current_incendents>
)");
    // The file has one slot with A, a nil entry and B. Dropping the nil entry moves B from index 2
    // to 1, and the slot list grows from one to three.
    const auto s = state();
    ASSERT_TRUE(s->Started && s->Completed && s->Failed);
    ASSERT_EQ(s->Started->size(), 3u) << "the missing slots are added";
    EXPECT_EQ((*s->Started)[0].count(), 2) << "a null entry is dropped";
    EXPECT_EQ((*s->Started)[0][1]->Name, "B");
    EXPECT_EQ((*s->Started)[2].count(), 0);
    ASSERT_EQ(s->Completed->size(), 3u);
    ASSERT_EQ(s->Failed->size(), 3u);
    EXPECT_EQ((*s->Failed)[1].count(), 0);
}

TEST_F(QuestStateFileTest, AStateFileThatDoesNotReadIsSetAsideAndTheQuestsStartEmpty) {
    // Three ways of failing: text that breaks off inside the first incident, well-formed XML under
    // another root, and a value that is no boolean. For the second, the declaration takes 38
    // characters, then come a line break and "<", so the root's name starts at 40 and is 18 long.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut off", std::string(kState).substr(0, 700)},
        {"another root",
         std::string(kHeader).replace(40, 18, "atomic_actions_log") + "</atomic_actions_log>\n"},
        {"a flag that is not one", std::string(kHeader) + R"(  <started><ArrayOfIncendent>
    <Incendent name="A"><quest claimed="maybe" /></Incendent>
  </ArrayOfIncendent></started>
</current_incendents>
)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts over with its own text. Otherwise the state read for the previous case
        // would be returned, and this file would not be looked at.
        restartWith(file(), c.text);
        const auto s = state();
        ASSERT_NE(s, nullptr);
        expectEmptyLists(*s);
        EXPECT_TRUE(log.contains("quest state: " + file().string() + " did not read")) << c.what;
        const auto aside = setAside(file());
        // Exactly one file, so a case neither loses the damaged text nor leaves several copies of
        // it.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::readFile(aside[0]), c.text) << "the damaged file is kept as it was";
    }
}

}  // namespace
