// Placed pieces across a save and a load: timed removals keep their remaining time, the bed goes with
// its piece, and damaged building records cost only themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/BuildScript.h"
#include "game/world/PullObjects.h"
#include "game/world/SpawnBuildingController.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/game/world/BuildingSceneFixture.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::LoadSaveHelper;
using Veldrin::Save::SaveBuildings;

constexpr int kWoodFloor = 802;
constexpr int kFirecamp = 1101;  // despawn_time 1800
constexpr int kBed = 1002;

class BuildingSaveTest : public test::RegionTest {
protected:
    MyPlayer& player() { return MyPlayer::instance(); }

    // As a new process would: nothing of the registry's or the model's memory survives.
    void reload() {
        Veldrin::SaveGeneration::reset();
        ParseObjects::Reset();
        MyPlayer::NewGame();
        player().Load();
    }

    // The pool, the spawner and build mode, for pieces that stand in the region.
    void buildingServices() {
        eng::GameObject::Create("Pool", region)->AddComponent<PullObjects>();
        eng::GameObject::Create("Build", region)->AddComponent<BuildScript>();
        island->spawnBuildingController = eng::Ref<SpawnBuildingController>(
            eng::GameObject::Create("Buildings", region)->AddComponent<SpawnBuildingController>());
    }

    // The log lines naming the file and saying `says`.
    int linesWith(const std::string& file, const std::string& says) const {
        int lines = 0;
        for (const eng::Log::Line& line : log.lines()) {
            lines += line.text.find(says) != std::string::npos && line.text.find(file) != std::string::npos;
        }
        return lines;
    }
};

TEST_F(BuildingSaveTest, ATimedRemovalKeepsItsRemainingTimeAcrossASave) {
    player().AddItemSilently("Firecamp", 1);
    player().statistic->time = 1000;
    player().BuildingSpawn(kFirecamp, -1, {1, 40, 1}, 0);
    player().statistic->time = 1500;
    player().SaveAll();

    reload();
    EXPECT_EQ(player().statistic->time, 1500);
    EXPECT_EQ(player().buildings.GetDespawed(), (std::vector<ResourceDespawed>{{1, 2800}}));
    player().buildings.CheckDespawn(2799);
    EXPECT_EQ(player().buildings.GetTemplate(1), kFirecamp);
    player().buildings.CheckDespawn(2800);
    EXPECT_EQ(player().buildings.GetTemplate(1), 0);
}

TEST_F(BuildingSaveTest, RemovingAPieceByHandDropsItsTimedRemoval) {
    player().AddItemSilently("Firecamp", 1);
    player().BuildingSpawn(kFirecamp, -1, {1, 40, 1}, 0);
    ASSERT_EQ(player().buildings.GetDespawed().size(), 1u);
    player().BuildingDespawn(1);
    EXPECT_TRUE(player().buildings.GetDespawed().empty());
    EXPECT_EQ(player().items.GetItemsCountWithName("Firecamp"), 1);

    // A later piece drawing the same id is not taken by the old entry.
    player().AddItemSilently("WoodFloor", 1);
    player().BuildingSpawn(kWoodFloor, -1, {1, 40, 1}, 0);
    player().buildings.CheckDespawn(1'000'000);
    EXPECT_EQ(player().buildings.GetTemplate(1), kWoodFloor);
}

TEST_F(BuildingSaveTest, TheBedGoesWithItsPieceFromTheSaveToo) {
    buildingServices();
    test::parkPieces("BigInteriorBed");
    player().AddItemSilently("BigInteriorBed", 1);
    player().BuildingSpawn(kBed, -1, {3, 40, 3}, 0);
    ASSERT_EQ(SpawnBuildingController::instance()->buildings.size(), 1u);
    player().SetBedPosition({3, 40, 4}, {3, 40, 3});
    player().SaveAll();

    player().BuildingDespawn(1);
    EXPECT_EQ(player().bedPosition, eng::Vector3());
    player().SaveAll();
    reload();
    EXPECT_EQ(player().bedPosition, eng::Vector3());
    EXPECT_EQ(player().buildings.GetBuildings().Count(), 0);
}

std::string record(const std::string& key, const std::string& id, int item, const std::string& x,
                   const std::string& y, const std::string& child = "-1", const std::string& heading = "0") {
    return "<item><key><int>" + key + "</int></key><value><BuildingTemplate><buildingUniqueId>" + id +
           "</buildingUniqueId><buildingId>" + std::to_string(item) + "</buildingId><childId>" + child +
           "</childId><pos><x>" + x + "</x><y>" + y + "</y><z>1</z></pos><heading>" + heading +
           "</heading><currentHp>0</currentHp></BuildingTemplate></value></item>";
}

void writeRecord(const std::string& rel, const std::string& root, const std::string& body) {
    const fs::path file = LoadSaveHelper::currentFile(rel);
    fs::create_directories(file.parent_path());
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">" + body + "</" + root + ">";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << *LoadSaveHelper::EncryptData(xml) << "\n";
}

// Each bad record is left out of the book with one line naming the file and the record; the good
// ones stand, and the file keeps the bad ones until the player next saves. A piece whose item did not
// load is no damage: it stays in the book unplaced and is saved again, so it stands once its item is back.
TEST_F(BuildingSaveTest, BadBuildingRecordsAreSkippedOneByOne) {
    eng::GameObject* ground = eng::GameObject::Create("Ground", region);
    ground->transform()->setPosition({0, 30, 0});  // the fall limit is at -70
    island->groundPlane = eng::Ref<eng::GameObject>(ground);

    struct Bad {
        std::string entry;
        std::string says;
    };
    const Bad bad[] = {
        {record("3", "3", kWoodFloor, "5", "40"), "duplicate key"},  // the second entry with key 3
        {record("4", "1", kWoodFloor, "1", "40"), "building 4: its id 1 is already taken"},
        {record("5", "5", kWoodFloor, "NaN", "40"), "building 5: its position is not finite"},
        {record("6", "6", kWoodFloor, "1e6", "40"), "building 6: its position lies outside the world"},
        {record("7", "7", kWoodFloor, "1", "-80"), "building 7: its position lies outside the world"},
    };
    std::string body = "<buildings>" + record("1", "1", kWoodFloor, "1", "40") +
                       record("2", "2", 99999, "1", "40") + record("3", "3", 803, "3", "40");
    for (const Bad& b : bad) {
        body += b.entry;
    }
    body += record("8", "8", kFirecamp, "-1", "-69") + "</buildings><boxes/>";
    writeRecord(SaveBuildings::Path(), "objects_ground", body);

    reload();
    EXPECT_EQ(player().buildings.GetBuildings().Keys(), (std::vector<int>{1, 2, 3, 8}));
    for (const Bad& b : bad) {
        EXPECT_EQ(linesWith("objects_groundIsland_1", b.says), 1) << b.says;
    }
    EXPECT_EQ(linesWith("objects_groundIsland_1", "building 2: no item with id 99999; kept unplaced"), 1);
    auto onDisk = [] {
        return LoadSaveHelper::LoadExisting<SaveBuildings>(SaveBuildings::Path(), Veldrin::Encipher::Yes)
            ->buildings.Count();
    };
    EXPECT_EQ(onDisk(), 8) << "loading writes nothing back";
    player().SaveAll();
    EXPECT_EQ(onDisk(), 4);
    EXPECT_NE(LoadSaveHelper::LoadExisting<SaveBuildings>(SaveBuildings::Path(), Veldrin::Encipher::Yes)
                  ->buildings.Find(2),
              nullptr)
        << "the piece without its item is written back";
}

// Ids outside the pool's range are refused with a line each: -1 would be the piece every unattached
// ghost hangs on, and the top id would make the next placement overflow.
TEST_F(BuildingSaveTest, BuildingIdsOutsideThePoolsRangeAreRefused) {
    std::string body = "<buildings>" + record("1", "1", kWoodFloor, "1", "40");
    for (const char* id : {"-1", "0", "2147483647", "1000000001"}) {
        body += record(id, id, kWoodFloor, "3", "40");
    }
    writeRecord(SaveBuildings::Path(), "objects_ground", body + "</buildings><boxes/>");

    reload();
    EXPECT_EQ(player().buildings.GetBuildings().Keys(), (std::vector<int>{1}));
    for (const char* id : {"-1", "0", "2147483647", "1000000001"}) {
        EXPECT_EQ(
            linesWith("objects_groundIsland_1", std::string("building ") + id + ": its id is outside 1 to"),
            1)
            << id;
    }
    player().AddItemSilently("WoodFloor", 1);
    player().BuildingSpawn(kWoodFloor, -1, {5, 40, 5}, 0);
    EXPECT_EQ(player().buildings.GetTemplate(2), kWoodFloor);
}

// Attachments no game would write still load (a ring of walls ends as unattached when asked for its
// position); a heading outside a turn is damage. A timed removal whose piece is not in the book, or
// whose time is negative, is dropped: kept, it would take the next piece that draws its id.
TEST_F(BuildingSaveTest, OddHeadingsAttachmentsAndTimedRemovals) {
    constexpr int kWall = 803;
    writeRecord(SaveBuildings::Path(), "objects_ground",
                "<buildings>" + record("1", "1", kWoodFloor, "1", "40") +
                    record("2", "2", kWall, "3", "40", "2") + record("3", "3", kWall, "5", "40", "42") +
                    record("4", "4", kWall, "7", "40", "5") + record("5", "5", kWall, "9", "40", "4") +
                    record("6", "6", kWoodFloor, "11", "40", "-1", "-90") +
                    record("7", "7", kWoodFloor, "13", "40", "-1", "2147483647") +
                    record("8", "8", kFirecamp, "15", "40", "-1", "359") + "</buildings><boxes/>");
    writeRecord(Veldrin::Save::SaveDespawnedResources::Path(), "despawned_resources",
                "<buildings id=\"8\" time=\"5000\"/><buildings id=\"42\" time=\"10\"/>"
                "<buildings id=\"6\" time=\"10\"/><buildings id=\"3\" time=\"-5\"/>"
                "<buildings id=\"1\" time=\"0\"/>");

    reload();
    EXPECT_EQ(player().buildings.GetBuildings().Keys(), (std::vector<int>{1, 2, 3, 4, 5, 8}));
    EXPECT_EQ(linesWith("objects_groundIsland_1", "building 6: its heading -90 is not within a turn"), 1);
    EXPECT_EQ(linesWith("objects_groundIsland_1", "building 7: its heading 2147483647 is not within a turn"),
              1);
    EXPECT_EQ(player().buildings.GetDespawed(), (std::vector<ResourceDespawed>{{8, 5000}, {1, 0}}));
    const std::string despawned = "despawned_resourcesIsland_1";
    EXPECT_EQ(linesWith(despawned, "timed removal is skipped (building 42: no such building)"), 1);
    EXPECT_EQ(linesWith(despawned, "timed removal is skipped (building 6: no such building)"), 1);
    EXPECT_EQ(linesWith(despawned, "timed removal is skipped (building 3: its time -5 is negative)"), 1);

    // The one already due goes at the first check; a new piece drawing a dropped id stays.
    player().buildings.CheckDespawn(0);
    EXPECT_EQ(player().buildings.GetBuildings().Keys(), (std::vector<int>{2, 3, 4, 5, 8}));
    player().AddItemSilently("WoodFloor", 1);
    player().BuildingSpawn(kWoodFloor, -1, {1, 40, 1}, 0);
    player().buildings.CheckDespawn(100);
    EXPECT_EQ(player().buildings.GetTemplate(6), kWoodFloor);
}

}  // namespace
