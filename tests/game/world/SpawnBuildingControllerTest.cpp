/*
 * Checks that the building pieces standing in the scene follow the player's building book. Player
 * calls spawn and despawn pieces by id; the controller takes models from a pool, places them under
 * its parent object and parks them again on removal. Pieces with a timed removal are compared with
 * the play clock, once at start and then on a repeating check. Most tests use a hand-built scene
 * with parked models, and the last one loads the shipped island.
 */
#include "game/world/SpawnBuildingController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/ResourceDespawed.h"
#include "game/world/SceneIsland.h"
#include "tests/game/world/BuildingSceneFixture.h"

namespace {

using Veldrin::Building::BuildBlock;
using Veldrin::Building::BuildingTemplate;

constexpr int kWoodFloor = 802;
constexpr int kFirecamp = 1101;  // despawn_time 1800

class SpawnBuildingControllerTest : public test::BuildingSceneTest {};

TEST_F(SpawnBuildingControllerTest, PiecesOfTheBookStandUnderTheParentAndGoBackToThePool) {
    // Two parked models and two items match the two spawns below, so the pool and the bag are both
    // empty afterwards.
    park("WoodFloor", 2);
    player().AddItemSilently("WoodFloor", 2);
    player().BuildingSpawn(kWoodFloor, -1, {1, 0, 2}, 90);
    // The second argument names the piece this one was built on: here piece 1, which piece 2 then
    // reports as its clickObjectId. The first piece passes -1 for none.
    player().BuildingSpawn(kWoodFloor, 1, {3, 0, 2}, 0);
    ASSERT_EQ(standing(), 2);
    BuildBlock* first = piece(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), buildings->transform());
    EXPECT_LT(eng::Vector3::distance(first->transform()->position(), {1, 0, 2}), 1e-4f);
    EXPECT_NEAR(first->transform()->eulerAngles().y, 90, 0.01f);
    EXPECT_EQ(first->typeId, kWoodFloor);
    EXPECT_EQ(piece(2)->clickObjectId, 1);

    player().BuildingDespawn(1);
    EXPECT_EQ(standing(), 1);
    EXPECT_EQ(piece(1), nullptr);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "parked, not left in the world";
    EXPECT_FALSE(first->gameObject()->destroyRequested());
    // Two items were spent and one came back with the removed piece; that one pays for the next
    // spawn.
    EXPECT_EQ(inBag("WoodFloor"), 1);

    // The parked model is handed out again for the next piece (id 3: ids below the smallest in use
    // are not drawn).
    player().BuildingSpawn(kWoodFloor, -1, {5, 0, 5}, 0);
    // Piece 2 still uses the other model, so the pool can hand out nothing but the one piece 1
    // gave back.
    EXPECT_EQ(piece(3), first);
}

TEST_F(SpawnBuildingControllerTest, WhatHasNoPieceOrNoRecordChangesNothing) {
    constexpr int kFruit = 501;  // an item with no piece model anywhere
    player().AddItemSilently("Blue_Lychee", 1);
    player().BuildingSpawn(kFruit, -1, {1, 0, 2}, 0);
    EXPECT_EQ(standing(), 0);
    EXPECT_TRUE(log.contains("Blue_Lychee"));

    // With a model parked under the item's name, the same call that changed nothing above now
    // stands a piece.
    park("Blue_Lychee");
    player().AddItemSilently("Blue_Lychee", 1);
    player().BuildingSpawn(kFruit, -1, {1, 0, 2}, 0);
    ASSERT_EQ(standing(), 1);
    // Asks the controller directly, past the player's book, for an id that has no record. It must
    // leave the standing piece alone.
    spawner->BuildingDespawn(77);
    EXPECT_EQ(standing(), 1);
}

TEST_F(SpawnBuildingControllerTest, OnlyTheBedPieceTakesTheBedWithIt) {
    park("BigInteriorBed", 2);
    player().AddItemSilently("BigInteriorBed", 2);
    player().BuildingSpawn(1002, -1, {2, 0, 2}, 0);
    player().BuildingSpawn(1002, -1, {4, 0, 2}, 0);
    // The second position is the spot of piece 1, which ties the bed to that piece. Piece 2 stands
    // two units away and must not match.
    player().SetBedPosition({2, 0, 3}, {2, 0, 2});

    player().BuildingDespawn(2);
    EXPECT_EQ(player().bedPosition, eng::Vector3(2, 0, 3)) << "a neighbour took the bed";

    player().BuildingDespawn(1);
    EXPECT_EQ(player().bedPosition, eng::Vector3());
    EXPECT_EQ(player().bedRegisterPosition, eng::Vector3());
}

// The book holds a piece whose timed removal is long due: the check at start removes it before any
// wait. Later removals come on the 5 s check of game time, which a time scale of 0 holds.
TEST_F(SpawnBuildingControllerTest, TimedRemovalsRunAtStartAndEveryFiveSecondsOfGameTime) {
    // Destruction takes effect with the next frame, so a frame runs before the book is filled. The
    // controller made further down then meets a book that already holds overdue work.
    eng::Destroy(buildings);
    frames(1);
    park("Firecamp", 2);
    player().statistic->time = 5000;
    BuildingManager::Table table;
    for (int id : {1, 2}) {
        auto record = std::make_shared<BuildingTemplate>();
        record->buildingUniqueId = id;
        record->buildingId = kFirecamp;
        record->pos = eng::Vector3(static_cast<float>(id) * 3, 0, 2);
        table.Add(id, record);
    }
    player().buildings.SetBuildings(table);
    // Each entry pairs a piece id with the play time of its removal. Against a clock of 5000,
    // piece 1 is overdue by 1000 seconds and piece 2 has 10 left.
    player().buildings.SetDespawed({{1, 4000}, {2, 5010}});

    buildings = eng::GameObject::Create("Buildings");
    spawner = buildings->AddComponent<SpawnBuildingController>();
    player().buildings.Load();
    // Loading stands up both pieces, the overdue one too; it goes in the frame that follows, when
    // the controller starts.
    ASSERT_EQ(standing(), 2);
    frames(1);
    EXPECT_EQ(piece(1), nullptr) << "the check at start";
    ASSERT_NE(piece(2), nullptr);

    // The play clock is set by hand and makes piece 2 due, but the check itself waits on game
    // time. Six seconds at scale 0 therefore remove nothing, and 5.5 seconds at scale 1 are enough
    // for one check.
    player().statistic->time = 5010;
    eng::Time::setTimeScale(0);
    step(6);
    EXPECT_NE(piece(2), nullptr) << "checked while paused";
    eng::Time::setTimeScale(1);
    step(5.5f);
    EXPECT_EQ(piece(2), nullptr);
    EXPECT_TRUE(player().buildings.GetDespawed().empty());
    // Removal by the player, as in the first test, returns the item instead.
    EXPECT_EQ(inBag("Firecamp"), 0) << "a timed removal gives nothing back";
}

// The shipped island keeps its pieces under its "Buildings" object, and its root publishes the keeper.
class SpawnBuildingControllerOnTheIsland : public test::HeadlessTest {};

TEST_F(SpawnBuildingControllerOnTheIsland, TheIslandPublishesItsKeeper) {
    ASSERT_TRUE(loadScene("Island_1"));
    frames(2);
    ASSERT_NE(SceneIsland::instance, nullptr);
    SpawnBuildingController* keeper = SceneIsland::instance->spawnBuildingController.get();
    ASSERT_NE(keeper, nullptr);
    // The island root and the static accessor must lead to the same controller, since callers may
    // use either.
    EXPECT_EQ(SpawnBuildingController::instance(), keeper);
    ASSERT_NE(keeper->parent.get(), nullptr);
    EXPECT_EQ(keeper->parent->name(), "Buildings");
}

}  // namespace
