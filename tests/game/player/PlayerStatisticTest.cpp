/*
 * Checks the counters and per-id tables a player gathers during play, then the record that saves
 * them. Counters are plain values while the tables are reached through pointers, and that
 * difference drives the second test: a record freezes the counters at construction but goes on
 * showing the live tables. The record then passes through its save file and is turned back into
 * live statistics.
 */
#include "game/player/PlayerStatistic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/persistence/SavePlayerStatistic.h"
#include "tests/support/HeadlessFixture.h"

namespace {

TEST(PlayerStatistic, CountersAndTables) {
    PlayerStatistic s;
    // Reading all three counts also dereferences each table, so the constructor must have created
    // them before any Add call.
    EXPECT_EQ(s.KillsDict->Count() + s.CreateDict->Count() + s.ResourcesDict->Count(), 0);

    for (int i = 0; i < 3; ++i) {
        s.AddDamage(5);
    }
    EXPECT_FLOAT_EQ(s.GetDamage, 15);
    // A death also clears the damage gathered so far, so GetDamage drops from 15 back to 0.
    s.AddDeads();
    EXPECT_EQ(s.Deads, 1);
    EXPECT_FLOAT_EQ(s.GetDamage, 0);

    s.AddKills(1001);
    s.AddKills(1001);
    s.AddKills(1002);
    EXPECT_EQ(s.Kills, 3);
    // The repeated 1001 raises its entry to 2 instead of adding a second key.
    EXPECT_EQ(s.KillsDict->Keys(), (std::vector<int>{1001, 1002}));
    EXPECT_EQ((*s.KillsDict)[1001], 2);
    EXPECT_EQ((*s.KillsDict)[1002], 1);

    s.AddResources(7);
    s.AddResources(7);
    EXPECT_EQ((*s.ResourcesDict)[7], 2);
    EXPECT_EQ(s.Kills, 3) << "resources are no kills";

    s.AddCreateDict("Wood", 25);
    s.AddCreateDict("Wood", 1);
    s.AddCreateDict("", 4);
    EXPECT_EQ(s.CreateDict->Count(), 1);
    // The table counts calls, not amounts: 25 and then 1 give 2, not 26.
    EXPECT_EQ((*s.CreateDict)["Wood"], 2);
    s.AddCraftItem("Wood", 3);
    // The amounts passed to AddCreateDict above never reached this counter, otherwise it would
    // exceed 3.
    EXPECT_EQ(s.CraftItem, 3);

    s.AddBuilds();
    s.AddShoot();
    s.AddDay();
    // Larger than a signed 32-bit integer can hold (2,147,483,647), so a narrower clock would
    // overflow here.
    s.AddTime(std::int64_t{3'000'000'000});
    s.AddTime(1);
    EXPECT_EQ(s.Builds, 1);
    EXPECT_EQ(s.ShootCount, 1);
    EXPECT_EQ(s.daysCount, 1);
    EXPECT_EQ(s.time, std::int64_t{3'000'000'001}) << "the play clock is 64-bit";
}

class PlayerStatisticRecord : public test::HeadlessTest {};

TEST_F(PlayerStatisticRecord, RecordCopiesCountersSharesTablesAndRoundTripsThroughItsFile) {
    PlayerStatistic live;
    live.time = 5'000'000'000;
    live.daysCount = 4;
    live.Deads = 2;
    live.Builds = 6;
    live.CraftItem = 11;
    live.GetDamage = 7.25f;
    live.ShootCount = 9;
    live.AddKills(1001);
    live.AddCreateDict("Stone", 3);
    live.AddResources(42);

    auto hard = std::make_shared<GameDifficult>();
    hard->difficult = Difficult::HARD;
    SavePlayerStatistic record(live, hard);
    EXPECT_EQ(record.Difficult, hard);
    // These compare pointers, not contents: the record must hold the very same tables.
    EXPECT_EQ(record.KillsDict, live.KillsDict);
    EXPECT_EQ(record.CreateDict, live.CreateDict);
    EXPECT_EQ(record.ResourcesDict, live.ResourcesDict);

    // Later play shows in the shared tables, not in the copied counters.
    live.AddKills(1001);
    EXPECT_EQ(record.Kills, 1);
    EXPECT_EQ((*record.KillsDict)[1001], 2);

    SavePlayerStatistic::SaveCurrentStatistic(record);
    auto loaded = SavePlayerStatistic::LoadFromPersistentData();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->Difficult, nullptr);
    EXPECT_EQ(loaded->Difficult->difficult, Difficult::HARD);

    std::shared_ptr<PlayerStatistic> back = loaded->GetStatistic();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->time, 5'000'000'000);
    EXPECT_EQ(back->daysCount, 4);
    EXPECT_EQ(back->Deads, 2);
    EXPECT_EQ(back->Kills, 1);
    EXPECT_EQ(back->Builds, 6);
    EXPECT_EQ(back->CraftItem, 11);
    EXPECT_FLOAT_EQ(back->GetDamage, 7.25f);
    EXPECT_EQ(back->ShootCount, 9);
    // The file keeps the split made above: Kills was copied at 1, while the table was written
    // after the second kill and holds 2.
    EXPECT_EQ((*back->KillsDict)[1001], 2);
    EXPECT_EQ((*back->CreateDict)["Stone"], 1);
    EXPECT_EQ((*back->ResourcesDict)[42], 1);

    // GetStatistic passes on the loaded record's tables instead of cloning them, so a change
    // through either one shows in both.
    EXPECT_EQ(back->KillsDict, loaded->KillsDict);
    EXPECT_EQ(back->CreateDict, loaded->CreateDict);
    EXPECT_EQ(back->ResourcesDict, loaded->ResourcesDict);
}

}  // namespace
