/*
 * Checks that the indexed search for the log records an action counts gives the same records, in
 * the same order and with the same total, as a plain walk over the log. Both searches meet in one
 * fixture helper, so a test only has to build a log and an action and, in the hand-written cases,
 * state the expected total. Those cases pin down single matching rules with a few records, while
 * the two random tests use fixed seeds and rely on the searches agreeing with each other. Log,
 * actions and incident are changed directly between queries without telling the checker, so
 * whatever it keeps from an earlier query has to notice the change by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/quests/ActionEntityWhatButton.h"
#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatDino.h"
#include "game/quests/ActionEntityWhatResBase.h"
#include "game/quests/ActionEntityWhereFromOffer.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionEntityWhereWithDino.h"
#include "game/quests/ActionEntityWhereWithInstrument.h"
#include "game/quests/AtomicButton.h"
#include "game/quests/AtomicDestruction.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/AtomicSpend.h"
#include "game/quests/AtomicTime.h"
#include "game/quests/ButtonAction.h"
#include "game/quests/Destruction.h"
#include "game/quests/Get.h"
#include "game/quests/Spend.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;

// The incident kept here is the one each query is asked for, so its start time sets the window of
// records that count. Tests move that window by changing StartTime, or remove it by resetting
// Properties.
class RecordMatchingTest : public test::QuestEngineTest {
protected:
    void SetUp() override {
        QuestEngineTest::SetUp();
        incident = quest("Q");
        // Second offsets given to logged records are relative to kNow, so 0 falls exactly on the
        // start. Records at offset 0 are expected to count, which makes the lower bound of the
        // window inclusive.
        incident->Properties->StartTime = kNow;
    }

    // The amount the records that count for the action add up to, by the index and by the walk,
    // which must agree.
    float counted(Action& action) {
        const MatchedRecords indexed = checker->FillAtomicActionList(slotLog(), action, *incident);
        // These are the non-fatal EXPECT checks because the fatal ASSERT ones return without a
        // value and would not compile in a function returning float. After a mismatch the helper
        // goes on and returns the sum over the indexed records.
        EXPECT_EQ(indexed, checker->WalkAtomicActionList(slotLog(), action, *incident));
        float difference = 0;
        float sum = 0;
        IncendentChecker::CheckWhatAmount(indexed, action.Amount, difference, sum);
        // The engine's own sum, which reads the amounts from the index where it can.
        float engineSum = -1;
        // The sum starts at -1, which no total here can be, so a call that leaves it untouched
        // fails the comparison. That comparison is exact, not within a tolerance, so the engine
        // has to add the amounts in an order that rounds the same way as CheckWhatAmount does.
        checker->PercentGenericEntities(action, *incident, engineSum);
        EXPECT_EQ(engineSum, sum);
        return sum;
    }

    // Returns void because it uses ASSERT_TRUE, which leaves the function with a plain return.
    // Such a failure ends only this run, and the calling loop still goes on to its next value.
    void sumsKeptAcrossPasses(bool wholeAmounts);

    std::shared_ptr<Incendent> incident;
};

TEST_F(RecordMatchingTest, RecordsCountByKindWindowZoneAndWhat) {
    auto wood = gets("Wood", 5);
    logged<AtomicGet>("Wood", 2, 1);
    logged<AtomicGet>("Wood", 3, 2);
    logged<AtomicSpend>("Wood", 7, 3);  // another kind
    logged<AtomicGet>("Wood", 11, -1);  // before the start
    logged<AtomicGet>("Stone", 13, 4);  // another name
    // Only 2 + 3 count. Letting in the spend would give 12, the early record 16 and the stone 18,
    // so a wrong total points to the rule that broke.
    EXPECT_EQ(counted(*wood), 5);
    // The action asks for 5 and the sum is exactly 5, so reaching the amount is enough and it need
    // not be exceeded.
    EXPECT_TRUE(checker->CheckIncendentAction(slotLog(), *wood, *incident));

    wood->Coords = RectCoords{0, 0, 10, 10};
    // The log is emptied in place after it has already been queried, so index entries for the old
    // records must not survive into the next count.
    slotLog().clear();
    logged<AtomicGet>("Wood", 1, 0, 5, 5);
    logged<AtomicGet>("Wood", 2, 0, 0, 5);  // on the edge: outside
    logged<AtomicGet>("Wood", 4, 0, 5, 10);
    // The amounts 1, 2 and 4 give a different total for every combination, so 1 proves that just
    // the record at (5, 5) was inside. The others lie on the edges x = 0 and y = 10.
    EXPECT_EQ(counted(*wood), 1);

    // Named and by its type: the record is counted twice.
    auto axes = gets("Stone_Axe", 1);
    auto axe = std::make_shared<ActionEntityWhatItem>();
    axe->Subtype = WeaponType::Axe;
    // The list now holds one entity that matches by name and one that matches by weapon type. Each
    // match adds the record's amount again, so a single record of 1 gives 1 + 1 = 2.
    axes->Whats->push_back(axe);
    slotLog().clear();
    auto record = logged<AtomicGet>("Stone_Axe", 1, 0);
    std::static_pointer_cast<ActionEntityWhatItem>(record->What)->Subtype = WeaponType::Axe;
    EXPECT_EQ(counted(*axes), 2);

    // An incident that never started keeps every record.
    incident->Properties.reset();
    logged<AtomicGet>("Stone_Axe", 1, -100000);
    // This action is a new one with the named entity alone, so each record counts once: 1 from the
    // earlier record and 1 from the one 100000 seconds before kNow.
    EXPECT_EQ(counted(*gets("Stone_Axe", 1)), 2);
}

TEST_F(RecordMatchingTest, EntityStagesTellAbsentListsFromEmptyOnes) {
    auto kill = action<Destruction>(1);
    // emplace() makes the optional list present before the entity is added. The same action object
    // is then edited between counts, so results may not be tied to its address alone.
    kill->Whats.emplace().push_back(std::make_shared<ActionEntityWhatDino>());  // any creature
    auto raptor = logged<AtomicDestruction>("Raptor", 1, 1);
    auto dodo = logged<AtomicDestruction>("Dodo", 1, 2);
    EXPECT_EQ(counted(*kill), 2);
    kill->Whats->front() = std::make_shared<ActionEntityWhatResBase>();  // unnamed other kinds: none
    EXPECT_EQ(counted(*kill), 0);
    // clear() leaves the optional engaged with no entities, which matches nothing, whereas the
    // reset() below disengages it, which drops the condition and lets both records through.
    kill->Whats->clear();
    EXPECT_EQ(counted(*kill), 0) << "present and empty";
    kill->Whats.reset();
    EXPECT_EQ(counted(*kill), 2) << "absent";

    auto axe = std::make_shared<ActionEntityWhereWithInstrument>();
    axe->Subtype = WeaponType::Axe;
    raptor->With = axe;
    auto byAxe = std::make_shared<ActionEntityWhereWithInstrument>();
    byAxe->Subtype = WeaponType::Axe;
    // The list of whats is absent by now, so the tool is the only condition left and the raptor's
    // record alone meets it.
    kill->Withs.emplace().push_back(byAxe);
    EXPECT_EQ(counted(*kill), 1) << "the dodo's record has no tool";
    // An unnamed pet puts no condition on the record, so it passes both the one made with an axe
    // and the one with no tool at all.
    kill->Withs->front() = std::make_shared<ActionEntityWhereWithDino>();  // unnamed pet: all
    EXPECT_EQ(counted(*kill), 2);
    // This entity asks for a tool by name. The raptor's tool was given a type but no name, so
    // being an axe does not help it.
    kill->Withs->front() = std::make_shared<ActionEntityWhereWithInstrument>("Stone_Axe");
    EXPECT_EQ(counted(*kill), 0);
    (void)dodo;
}

TEST_F(RecordMatchingTest, WhereFromsMatchByKindAndName) {
    auto spend = action<Spend>(1);
    spend->Froms.emplace().push_back(std::make_shared<ActionEntityWhereFromOffer>("Starter"));
    auto offer = logged<AtomicSpend>("GOLD", 1, 1);
    offer->From = std::make_shared<ActionEntityWhereFromOffer>("Starter");
    auto shopped = logged<AtomicSpend>("GOLD", 2, 1);
    shopped->From = std::make_shared<ActionEntityWhereFromShop>("Starter");
    auto other = logged<AtomicSpend>("GOLD", 4, 1);
    other->From = std::make_shared<ActionEntityWhereFromOffer>("Other");
    // Kind and name must both fit: the shop shares the name but not the kind, the other offer the
    // kind but not the name. With amounts 1, 2 and 4 the total of 1 singles out the first record.
    EXPECT_EQ(counted(*spend), 1);

    auto bought = action<Get>(1);
    bought->Accumulate = true;
    // A shop without a name accepts any shop, but still requires one. Unlike the unnamed pet in
    // the test above, it turns away a record that has no source.
    bought->Froms.emplace().push_back(std::make_shared<ActionEntityWhereFromShop>());
    for (const char* name : {"Wood", "Stone"}) {
        logged<AtomicGet>(name, 8, 1)->From = std::make_shared<ActionEntityWhereFromShop>(name);
    }
    logged<AtomicGet>("Wood", 16, 1);  // no source
    // The two shop purchases give 8 + 8 = 16, and the record without a source would raise that to
    // 32. The spends logged earlier are of another kind and stay out.
    EXPECT_EQ(counted(*bought), 16);
}

TEST_F(RecordMatchingTest, ButtonRecordsCountByTheirName) {
    // The records get no amount here, and the totals below show that each press counts as one.
    auto press = [&](const std::string& name) {
        auto record = std::make_shared<AtomicButton>();
        record->What = std::make_shared<ActionEntityWhatButton>(name);
        record->Time = kNow;
        slotLog().push_back(record);
    };
    press("OpenBag");
    press("OpenMap");
    auto button = action<ButtonAction>(1);
    button->Whats.emplace().push_back(std::make_shared<ActionEntityWhatButton>("OpenBag"));
    EXPECT_EQ(counted(*button), 1);
    EXPECT_TRUE(checker->CheckIncendentAction(slotLog(), *button, *incident));
    button->Whats.reset();
    EXPECT_EQ(counted(*button), 2);
}

// The index against the walk over many random logs and actions: same records, same order.
TEST_F(RecordMatchingTest, TheIndexFindsWhatTheWalkFinds) {
    // The fixed seed makes a failure repeatable. The picks take the generator's raw output modulo
    // n, since the standard fixes the output of mt19937 but not that of its distributions. n must
    // be above zero.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> names{"Wood", "Stone", "Raptor", "", "GOLD"};
    const WeaponType types[] = {WeaponType::None, WeaponType::Axe, WeaponType::Sword};
    auto what = [&]() -> std::shared_ptr<ActionEntityWhat> {
        switch (pick(3)) {
            case 0: {
                auto item = std::make_shared<ActionEntityWhatItem>(names[static_cast<std::size_t>(pick(5))]);
                item->Subtype = types[pick(3)];
                // Amounts of 0, 0.5, 1 and 1.5 are exact in a float, so sums in this test do not
                // depend on the order of addition. Order is checked through the record lists
                // instead.
                item->Amount = static_cast<float>(pick(4)) * 0.5f;
                return item;
            }
            case 1:
                return std::make_shared<ActionEntityWhatDino>(names[static_cast<std::size_t>(pick(5))]);
            default:
                return std::make_shared<ActionEntityWhatCurrency>(names[static_cast<std::size_t>(pick(5))]);
        }
    };
    for (int round = 0; round < 40; ++round) {
        // Appended between queries, with times mostly rising and now and then going back.
        for (int i = 0; i < 150; ++i) {
            std::shared_ptr<AtomicAction> record;
            switch (pick(4)) {
                case 0: {
                    auto get = std::make_shared<AtomicGet>();
                    get->What = pick(8) ? what() : nullptr;
                    if (pick(2)) {
                        get->From = std::make_shared<ActionEntityWhereFromShop>(
                            names[static_cast<std::size_t>(pick(5))]);
                    }
                    record = get;
                    break;
                }
                case 1: {
                    auto kill = std::make_shared<AtomicDestruction>();
                    kill->What = what();
                    record = kill;
                    break;
                }
                case 2: {
                    auto spend = std::make_shared<AtomicSpend>();
                    spend->What = what();
                    record = spend;
                    break;
                }
                default:
                    record = std::make_shared<AtomicTime>();
            }
            // One record in twenty is dated 500 seconds back, so the log is not sorted by time. In
            // round 4 with i = 10 the offset is 610, or 110 when shifted. A search that took log
            // order for time order would miss records.
            const int seconds = round * 150 + i - (pick(20) == 0 ? 500 : 0);
            record->Time = kNow.addSeconds(seconds);
            record->Position = {static_cast<float>(pick(20)), static_cast<float>(pick(20))};
            slotLog().push_back(record);
        }
        // After rounds 9, 19, 29 and 39 the time records are taken out of the middle of the log.
        // The records behind them move to lower positions, so positions remembered from before no
        // longer hold.
        if (round % 10 == 9) {
            std::erase_if(slotLog(),
                          [](const auto& r) { return std::string_view(r->kind()) == "atomic_time"; });
        }
        for (int q = 0; q < 30; ++q) {
            std::shared_ptr<Action> act;
            switch (pick(3)) {
                case 0: {
                    auto get = gets(names[static_cast<std::size_t>(pick(5))], 1);
                    if (pick(2)) {
                        get->Whats->push_back(what());
                    }
                    // The reset comes after the optional second entity is added and drops both,
                    // leaving an absent list that puts no condition on what was got.
                    if (pick(3) == 0) {
                        get->Whats.reset();
                    }
                    if (pick(2)) {
                        get->Froms.emplace().push_back(std::make_shared<ActionEntityWhereFromShop>());
                    }
                    act = get;
                    break;
                }
                case 1: {
                    auto kill = action<Destruction>(1);
                    kill->Whats.emplace().push_back(what());
                    kill->Whats->back()->Name = pick(2) ? "" : names[static_cast<std::size_t>(pick(5))];
                    act = kill;
                    break;
                }
                default: {
                    auto spend = action<Spend>(1);
                    spend->Whats.emplace().push_back(what());
                    act = spend;
                }
            }
            if (pick(3) == 0) {
                // Positions are whole numbers from 0 to 19, so some records fall exactly on the
                // edge at 2 and not just inside or outside.
                act->Coords = RectCoords{2, 2, 15, 15};
            }
            // The start lies between 500 seconds before kNow and 5499 after it, while records
            // reach 5999 by the last round. Early rounds therefore also ask for windows that begin
            // after nearly everything logged, where the result may be empty.
            incident->Properties->StartTime = kNow.addSeconds(pick(6000) - 500);
            counted(*act);
        }
    }
}

// The engine's sums, kept from pass to pass, against the walk while the log grows between passes:
// the same actions asked again and again, their quests now and then started anew, their entities
// changed, the log cleared or loaded again from its file. Amounts of mixed sizes make a sum added in
// another order come out different.
// With whole amounts the sums are taken by runs of records, until they pass 2^24 and float additions
// round.
TEST_F(RecordMatchingTest, SumsKeptAcrossPassesAgreeWithTheWalk) {
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole amounts" : "fractional amounts");
        // SetUp does not run again between the two values, so the records of the fractional run
        // have to be removed here.
        slotLog().clear();
        sumsKeptAcrossPasses(whole);
    }
}

void RecordMatchingTest::sumsKeptAcrossPasses(bool wholeAmounts) {
    std::mt19937 random(11);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The lambda returns a string by value, so the picked name is a copy that outlives the
    // temporary vector.
    auto name = [&] { return std::vector<std::string>{"Wood", "Stone", "Raptor", ""}[pick(4)]; };
    const WeaponType types[] = {WeaponType::None, WeaponType::Axe, WeaponType::Sword};
    auto amount = [&] {
        if (wholeAmounts) {
            // Five of the large amounts make 15,000,000 and a sixth makes 18,000,000, past 2^24 =
            // 16,777,216. Floats there are 2 apart, so adding 1 to 18,000,000 changes nothing and
            // the order of additions starts to matter.
            return pick(8) == 0 ? 3.0e6f : static_cast<float>(pick(10));
        }
        // Near 3,000,000 floats are 0.25 apart. Adding 0.1 three times after the large amount
        // leaves 3,000,000, while adding the three first gives about 0.3 and then 3,000,000.25. A
        // sum taken in another order is thus caught by the exact comparison.
        return pick(8) == 0 ? 3.0e6f : 0.1f * static_cast<float>(1 + pick(9));
    };
    auto what = [&]() -> std::shared_ptr<ActionEntityWhat> {
        std::shared_ptr<ActionEntityWhat> made;
        switch (pick(3)) {
            case 0: {
                auto item = std::make_shared<ActionEntityWhatItem>(name());
                item->Subtype = types[pick(3)];
                made = item;
                break;
            }
            case 1:
                made = std::make_shared<ActionEntityWhatDino>(name());
                break;
            default:
                made = std::make_shared<ActionEntityWhatCurrency>(name());
        }
        made->Amount = amount();  // read from records only
        return made;
    };
    auto with = [&]() -> std::shared_ptr<ActionEntityWhereWith> {
        if (pick(3) == 0) {
            return std::make_shared<ActionEntityWhereWithDino>(name());
        }
        auto tool = std::make_shared<ActionEntityWhereWithInstrument>(name());
        tool->Subtype = types[pick(3)];
        return tool;
    };
    auto from = [&]() -> std::shared_ptr<ActionEntityWhereFrom> {
        if (pick(2)) {
            return std::make_shared<ActionEntityWhereFromShop>(name());
        }
        return std::make_shared<ActionEntityWhereFromOffer>(name());
    };
    // Keeps rising over all passes, even when the log is cleared, so later records go on from
    // where the earlier ones stopped.
    int second = 0;
    auto logSome = [&](int count) {
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<AtomicAction> record;
            switch (pick(3)) {
                case 0: {
                    auto get = std::make_shared<AtomicGet>();
                    get->What = pick(10) ? what() : nullptr;
                    get->With = pick(3) ? with() : nullptr;
                    get->From = pick(3) ? from() : nullptr;
                    record = get;
                    break;
                }
                case 1: {
                    auto kill = std::make_shared<AtomicDestruction>();
                    kill->What = what();
                    kill->With = pick(2) ? with() : nullptr;
                    record = kill;
                    break;
                }
                default: {
                    auto spend = std::make_shared<AtomicSpend>();
                    spend->What = what();
                    spend->From = pick(2) ? from() : nullptr;
                    record = spend;
                }
            }
            // One record in fifteen is set 40 seconds back, behind records already logged. Among
            // the first 39 this also puts it before kNow: the tenth gets 10 - 40 = -30.
            record->Time = kNow.addSeconds(++second - (pick(15) == 0 ? 40 : 0));
            record->Position = {static_cast<float>(pick(20)), static_cast<float>(pick(20))};
            slotLog().push_back(record);
        }
    };
    // Lists of one to three entities, absent now and then.
    auto entities = [&](auto make) {
        std::optional<std::vector<decltype(make())>> list;
        if (pick(4)) {
            list.emplace();
            for (int n = 1 + pick(3); n > 0; --n) {
                list->push_back(make());
            }
        }
        return list;
    };
    auto anAction = [&]() -> std::shared_ptr<Action> {
        std::shared_ptr<Action> made;
        switch (pick(3)) {
            case 0: {
                // It takes 334 of the largest single amounts to reach this target, so sums can
                // keep growing over many passes.
                auto get = action<Get>(1e9f);
                get->Accumulate = true;
                get->Whats = entities(what);
                get->Withs = entities(with);
                get->Froms = entities(from);
                made = get;
                break;
            }
            case 1: {
                auto kill = action<Destruction>(1e9f);
                kill->Whats = entities(what);
                kill->Withs = entities(with);
                made = kill;
                break;
            }
            default: {
                auto spend = action<Spend>(1e9f);
                spend->Whats = entities(what);
                spend->Froms = entities(from);
                made = spend;
            }
        }
        if (pick(3) == 0) {
            made->Coords = RectCoords{2, 2, 15, 15};
        }
        return made;
    };
    // Holds on to the action so that later passes ask the very same object again; a sum kept from
    // the pass before can be reused only then. The quest's name labels failures.
    struct Asked {
        std::shared_ptr<Incendent> quest;
        std::shared_ptr<Action> action;
    };
    std::vector<Asked> asked;
    for (int i = 0; i < 24; ++i) {
        asked.push_back({quest("Q" + std::to_string(i)), anAction()});
        asked.back().quest->Properties->StartTime = kNow.addSeconds(pick(3) ? 0 : pick(200));
        if (i % 8 == 7) {
            asked.back().quest->Properties.reset();  // never started: the whole log
        }
    }
    for (int pass = 0; pass < 120; ++pass) {
        // At least a quarter of the passes add nothing, so the same question is also repeated over
        // a log that has not grown.
        logSome(pick(4) == 0 ? 0 : pick(12));
        switch (pick(25)) {
            case 0:
                // Clearing comes after the new records are added, so this pass counts over an
                // empty log and each total has to fall back to zero.
                slotLog().clear();
                break;
            case 1: {
                // Written and read back, as at a continue: the same records, all of them new objects.
                auto reloaded = std::make_shared<AtomicActionsLog>();
                std::string error;
                // The old log has to be written out before it is replaced below. If the text form
                // lost digits of an amount it would not upset the comparison, since both searches
                // then read the reloaded records.
                ASSERT_TRUE(plat::XmlSerializer::read(
                    plat::XmlSerializer::write(*atomic->Log, AtomicActionsLog::xmlType),
                    AtomicActionsLog::xmlType, *reloaded, error))
                    << error;
                // Log and records now have new addresses though their content is meant to be the
                // same, so nothing kept by address may be carried over.
                atomic->Log = reloaded;
                break;
            }
            default:
                break;
        }
        for (Asked& one : asked) {
            if (pick(15) == 0 && one.quest->Properties) {
                one.quest->Properties->StartTime = kNow.addSeconds(second - pick(20));  // started anew
            }
            if (pick(30) == 0) {
                // The list pointer, the optional and the vector are checked in that order, since
                // front() needs an entity to exist. Renaming it changes what the action matches
                // while the object stays the same, so a kept sum must not be reused. Otherwise a
                // new action takes the place of the old one, whose freed address may be used
                // again.
                if (WhatList* whats = one.action->whats(); whats && *whats && !(*whats)->empty()) {
                    (*whats)->front()->Name = name();
                } else {
                    one.action = anAction();
                }
            }
            SCOPED_TRACE("pass " + std::to_string(pass) + ", " + one.quest->Name);
            counted(*one.action);
        }
    }
}

}  // namespace
