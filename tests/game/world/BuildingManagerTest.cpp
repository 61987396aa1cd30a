/*
 * Checks the book that numbers built pieces, keeps their records and takes timed ones away. A
 * spawn draws an id, stores a record, announces it and, for an item with a lifetime, queues a
 * removal at play time plus lifetime; CheckDespawn later removes what is due and frees its id. The
 * tests hear the announcements through listeners and compare them with the tables read back from
 * the book. Play time comes from a number set by hand, so nothing falls due by itself.
 */
#include "game/world/BuildingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/Events.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/world/WorldEventRecords.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Building::BuildingTemplate;

constexpr int kFirecamp = 1101;  // despawn_time 1800 in the shipped items
constexpr int kWoodFloor = 802;  // no despawn time
constexpr int kPrimalAxe = 101;  // durability 300 before the factor
constexpr int kNoSuchItem = 99999;

// Records every spawn and despawn the book announces.
struct Announcements {
    Announcements() {
        Events::instance().AddListener(this, &Announcements::OnSpawn);
        Events::instance().AddListener(this, &Announcements::OnDespawn);
    }
    // The event system holds a pointer to this object, so it has to be taken off both lists before
    // the object goes out of scope.
    ~Announcements() {
        Events::instance().RemoveListener(this, &Announcements::OnSpawn);
        Events::instance().RemoveListener(this, &Announcements::OnDespawn);
    }
    // Keeps the shared pointer and not a copy of the record, which lets a test check that the book
    // and the event hold the same object.
    void OnSpawn(EventBuildingSpawn& e) { spawned.push_back(e.building); }
    void OnDespawn(EventBuildingDespawn& e) { despawned.push_back(e.id); }
    std::vector<std::shared_ptr<BuildingTemplate>> spawned;
    std::vector<int> despawned;
};

class BuildingManagerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        // The clock is read whenever the book asks for it, so a test can change `clock` between
        // two spawns and get different due times.
        book.playTime = [this] { return clock; };
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Places a piece and returns the building id it drew (0 when nothing was announced).
    int place(int item = kWoodFloor) {
        Announcements heard;
        book.BuildingSpawn(item, -1, {0, 0, 0}, 0);
        return heard.spawned.empty() ? 0 : heard.spawned.back()->buildingUniqueId;
    }

    // A book loaded from records with these ids (keys in this order).
    void loadIds(const std::vector<int>& ids) {
        BuildingManager::Table table;
        for (int id : ids) {
            auto record = std::make_shared<BuildingTemplate>();
            record->buildingUniqueId = id;
            record->buildingId = kWoodFloor;
            table.Add(id, record);
        }
        book.SetBuildings(table);
        // Load works on the table put in just before, so the order matters. It also announces the
        // records, which a listener already in place would hear.
        book.Load();
    }

    BuildingManager book;
    std::int64_t clock = 0;
};

TEST_F(BuildingManagerTest, SpawnRecordsThePieceAnnouncesItAndQueuesItsTimedRemoval) {
    clock = 1000;
    Announcements heard;
    book.BuildingSpawn(kFirecamp, 7, {1.5f, 2, -3}, 270);
    book.BuildingSpawn(kWoodFloor, -1, {0, 0, 0}, 0);

    ASSERT_EQ(heard.spawned.size(), 2u);
    const BuildingTemplate& fire = *heard.spawned[0];
    EXPECT_EQ(fire.buildingUniqueId, 1);
    EXPECT_EQ(fire.buildingId, kFirecamp);
    EXPECT_EQ(fire.childId, 7);
    EXPECT_EQ(fire.pos, SerializableVector3(1.5f, 2, -3));
    EXPECT_EQ(fire.heading, 270);
    EXPECT_EQ(heard.spawned[1]->buildingUniqueId, 2);

    // The announced record is the one the book keeps.
    BuildingManager::Table table = book.GetBuildings();
    ASSERT_EQ(table.Count(), 2);
    // Compares two shared pointers, so equal contents in a separate record would not pass.
    EXPECT_EQ(*table.Find(1), heard.spawned[0]);
    EXPECT_EQ(book.GetTemplate(1), kFirecamp);
    EXPECT_EQ(book.GetTemplate(2), kWoodFloor);
    // An id without a record gives 0, which the tests below use as the sign that a piece is gone.
    EXPECT_EQ(book.GetTemplate(3), 0);

    // Only the piece with a lifetime goes on the timed list, at play time + lifetime.
    EXPECT_EQ(book.GetDespawed(), (std::vector<ResourceDespawed>{{1, 2800}}));
}

TEST_F(BuildingManagerTest, StartingHpIsTheItemsScaledDurability) {
    book.BuildingSpawn(kPrimalAxe, -1, {0, 0, 0}, 0);
    const int expected = ParseObjects::instance().items()->GetTemplate(kPrimalAxe)->durability();
    // Without this a lookup giving 0 would match a record whose hp was left at 0.
    ASSERT_GT(expected, 0);
    EXPECT_EQ((*book.GetBuildings().Find(1))->currentHp, expected);
}

TEST_F(BuildingManagerTest, AnItemWithoutDefinitionBuildsNothingAndUsesNoId) {
    Announcements heard;
    book.BuildingSpawn(kNoSuchItem, -1, {0, 0, 0}, 0);
    EXPECT_TRUE(heard.spawned.empty());
    EXPECT_EQ(book.GetBuildings().Count(), 0);
    EXPECT_TRUE(book.GetDespawed().empty());
    EXPECT_TRUE(log.contains("99999"));
    // The refused spawn drew no number, so the first real piece still gets 1.
    EXPECT_EQ(place(), 1);
}

TEST_F(BuildingManagerTest, NewIdsContinueTheRunThatStartsAtTheSmallestIdInUse) {
    struct Case {
        std::vector<int> inUse;
        int next;
    };
    // The search starts at the smallest id in use and takes the first gap above it. {1, 3} gives
    // 2, but {2, 3} gives 4, since 1 lies below the start. {2, 3, 5} finds the gap at 4, and {7,
    // 3, 1, 2} shows that the stored order has no say. An empty book starts at 1.
    const std::vector<Case> cases = {
        {{}, 1},        {{1, 2, 3}, 4},    {{1, 3}, 2},       {{2, 3}, 4},
        {{2, 3, 5}, 4}, {{1, 2, 3, 7}, 4}, {{7, 3, 1, 2}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.inUse));
        // The new book has no play clock, which does not matter here because kWoodFloor has no
        // lifetime.
        book = BuildingManager();
        loadIds(c.inUse);
        EXPECT_EQ(place(), c.next);
    }

    // Freed ids are drawn again.
    book = BuildingManager();
    EXPECT_EQ(place(), 1);
    EXPECT_EQ(place(), 2);
    EXPECT_EQ(place(), 3);
    book.BuildingDespawn(2);
    // With 1 and 3 left the first gap is 2; once that is filled the run 1, 2, 3 goes on with 4.
    EXPECT_EQ(place(), 2);
    EXPECT_EQ(place(), 4);
}

TEST_F(BuildingManagerTest, DespawnAnnouncesFreesTheIdAndDropsThePendingTimedRemoval) {
    book.BuildingSpawn(kFirecamp, -1, {0, 0, 0}, 0);
    book.BuildingSpawn(kFirecamp, -1, {0, 0, 0}, 0);
    Announcements heard;
    book.BuildingDespawn(1);
    EXPECT_EQ(heard.despawned, std::vector<int>{1});
    EXPECT_EQ(book.GetTemplate(1), 0);
    EXPECT_EQ(book.GetBuildings().Count(), 1);
    // A later piece drawing id 1 must not be taken by the first piece's timer.
    EXPECT_EQ(book.GetDespawed(), (std::vector<ResourceDespawed>{{2, 1800}}));

    // An unknown id changes nothing but is still announced.
    book.BuildingDespawn(42);
    EXPECT_EQ(heard.despawned, (std::vector<int>{1, 42}));
    EXPECT_EQ(book.GetBuildings().Count(), 1);
}

TEST_F(BuildingManagerTest, ClearAnnouncesEveryRegisteredIdInListOrderAndKeepsTheTimedList) {
    loadIds({3, 1, 2});
    // Put in directly, since pieces loaded from records do not get a timed entry from a spawn.
    book.SetDespawed({{3, 500}});
    Announcements heard;
    book.Clear();
    EXPECT_EQ(heard.despawned, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(book.GetBuildings().Count(), 0);
    EXPECT_EQ(book.GetDespawed(), (std::vector<ResourceDespawed>{{3, 500}}));
    EXPECT_EQ(place(), 1);

    heard.despawned.clear();
    book.Clear();
    book.Clear();
    // The piece placed above has id 1 and is announced by the first Clear; the second finds an
    // empty table and stays silent.
    EXPECT_EQ(heard.despawned, std::vector<int>{1});
}

TEST_F(BuildingManagerTest, LoadAnnouncesEveryRecordInStoredOrderAndSkipsEmptyEntries) {
    BuildingManager::Table table;
    auto five = std::make_shared<BuildingTemplate>();
    five->buildingUniqueId = 5;
    auto two = std::make_shared<BuildingTemplate>();
    two->buildingUniqueId = 2;
    table.Add(5, five);
    // A key with no record behind it. Load has to step over it, name its key in the log and go on
    // to the record after it.
    table.Add(9, nullptr);
    table.Add(2, two);
    book.SetBuildings(table);

    Announcements heard;
    book.Load();
    EXPECT_EQ(heard.spawned, (std::vector<std::shared_ptr<BuildingTemplate>>{five, two}));
    EXPECT_TRUE(log.contains("building 9"));
    // Both ids are registered again: the next draw continues after 2 (2 is the smallest, 5 is not next).
    EXPECT_EQ(place(), 3);
}

TEST_F(BuildingManagerTest, GetBuildingsIsACopyOfTheTableSharingTheRecords) {
    book.BuildingSpawn(kWoodFloor, -1, {0, 0, 0}, 0);
    BuildingManager::Table copy = book.GetBuildings();
    (*copy.Find(1))->heading = 90;
    // Removing from the copy leaves the book's table alone, while the heading written just before
    // shows up in the book, because both tables point to the same record.
    copy.Remove(1);
    EXPECT_EQ(book.GetBuildings().Count(), 1);
    EXPECT_EQ((*book.GetBuildings().Find(1))->heading, 90);
}

TEST_F(BuildingManagerTest, WithoutAPlayClockATimedRemovalCountsFromZeroAndSaysSo) {
    BuildingManager unwired;
    unwired.BuildingSpawn(kFirecamp, -1, {0, 0, 0}, 0);
    // The missing clock counts as 0, so the entry is due at 0 + 1800.
    EXPECT_EQ(unwired.GetDespawed(), (std::vector<ResourceDespawed>{{1, 1800}}));
    EXPECT_TRUE(log.contains("no play clock"));
}

// Due entries (time at or before now) go with their records, later ones stay.
TEST_F(BuildingManagerTest, CheckDespawnRemovesWhatIsDueAtOrBeforeNow) {
    clock = 1000;
    const int first = place(kFirecamp);   // due at 2800
    const int floor = place(kWoodFloor);  // never
    clock = 1500;
    const int second = place(kFirecamp);  // due at 3300

    Announcements heard;
    // One below the due time of 1000 + 1800 = 2800, to fix the edge: 2799 keeps the piece and 2800
    // takes it.
    book.CheckDespawn(2799);
    EXPECT_TRUE(heard.despawned.empty());
    book.CheckDespawn(2800);
    EXPECT_EQ(heard.despawned, (std::vector<int>{first}));
    EXPECT_EQ(book.GetTemplate(first), 0);
    EXPECT_EQ(book.GetDespawed(), (std::vector<ResourceDespawed>{{second, 3300}}));

    // Larger than a 32-bit integer can hold, so the time must stay 64 bits wide all the way. The
    // floor outlasts it because it was never put on the timed list.
    book.CheckDespawn(1'000'000'000'000);
    EXPECT_EQ(heard.despawned, (std::vector<int>{first, second}));
    EXPECT_EQ(book.GetTemplate(floor), kWoodFloor);
    EXPECT_TRUE(book.GetDespawed().empty());
}

// A piece gone by itself gives its id back, as one taken down by hand does.
TEST_F(BuildingManagerTest, ATimedRemovalFreesTheId) {
    place();
    const int fire = place(kFirecamp);  // due at 1800
    place();
    book.CheckDespawn(1800);
    ASSERT_EQ(book.GetTemplate(fire), 0);
    // The three pieces drew 1, 2 and 3; with the fire's 2 given back, the run from 1 breaks there
    // and 2 is drawn again.
    EXPECT_EQ(place(), fire);
}

}  // namespace
