/*
 * Checks how the area between two markers is cut into cells and how a position is turned into a
 * cell number. The grid helper places the markers, generates the cells and stores them in the
 * static list that lookups search. Since that list is shared by all instances, each test builds
 * its own grid first.
 */
#include "game/world/WorldRooms.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class WorldRoomsTest : public test::HeadlessTest {
protected:
    WorldRooms* grid(float x1, float z1, float width) {
        auto* rooms = eng::GameObject::Create("WorldRooms")->AddComponent<WorldRooms>();
        eng::GameObject* low = eng::GameObject::Create("Min");
        eng::GameObject* high = eng::GameObject::Create("Max");
        // The near marker stays at the origin. The far one is raised to 50 to show that height
        // plays no part in the grid.
        high->transform()->setPosition({x1, 50, z1});
        rooms->minWorldPosition = low;
        rooms->maxWorldPosition = high;
        rooms->cellWidth = width;
        WorldRooms::worldCell = rooms->GenerateCell();
        return rooms;
    }
};

TEST_F(WorldRoomsTest, CellsRunAlongXAndAreCutAtTheFarMarkers) {
    grid(250, 100, 100);
    const std::vector<WorldCell>& cells = WorldRooms::worldCell;
    ASSERT_EQ(cells.size(), 3u) << "z reaches the far marker after one row";
    const float expected[3][4] = {{0, 0, 100, 100}, {100, 0, 200, 100}, {200, 0, 250, 100}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].ID, i);
        EXPECT_EQ(cells[i].minPosition.x, expected[i][0]);
        // The cell's y holds the world's z.
        EXPECT_EQ(cells[i].minPosition.y, expected[i][1]);
        EXPECT_EQ(cells[i].maxPosition.x, expected[i][2]);
        EXPECT_EQ(cells[i].maxPosition.y, expected[i][3]);
    }
    EXPECT_EQ(cells[2].ToString(), "Cell 2: (200, 0) (250, 100)");
}

TEST_F(WorldRoomsTest, LookupIgnoresHeightAndGivesNoCellOnBordersOrOutside) {
    WorldRooms* rooms = grid(250, 200, 100);
    struct Case {
        eng::Vector3 at;
        int cell;
    };
    // Two rows of three cells: x 240 is in column 2 and z 150 in row 1, so the number is 1 * 3 + 2
    // = 5. x 100 is the border between cells 0 and 1 and belongs to neither.
    const Case cases[] = {
        {{50, -300, 50}, 0}, {{150, 0, 50}, 1}, {{240, 0, 150}, 5}, {{100, 0, 50}, -1},
        {{50, 0, 100}, -1},  {{0, 0, 50}, -1},  {{251, 0, 50}, -1}, {{50, 0, -1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        EXPECT_EQ(rooms->PositionCellId(c.at), c.cell);
    }
}

TEST_F(WorldRoomsTest, TheRememberedCellAnswersWithoutAScan) {
    WorldRooms* rooms = grid(300, 100, 100);
    ASSERT_EQ(rooms->PositionCellId({150, 0, 50}), 1);
    // With the list gone only the remembered cell can answer.
    WorldRooms::worldCell.clear();
    EXPECT_EQ(rooms->PositionCellId({160, 0, 60}), 1);
    // This point lies outside remembered cell 1, and the empty list offers no other.
    EXPECT_EQ(rooms->PositionCellId({50, 0, 50}), -1);
    EXPECT_EQ(rooms->previousCell->ID, 1) << "a failed lookup keeps the remembered cell";
}

TEST_F(WorldRoomsTest, AWidthOfZeroOrLessMakesNoGridAndSaysWhereAndWhat) {
    for (float width : {0.0f, -5.0f}) {
        SCOPED_TRACE(width);
        // Without this the first width's message could satisfy the checks of the second.
        log.clear();
        WorldRooms* rooms = grid(250, 100, width);
        EXPECT_TRUE(WorldRooms::worldCell.empty());
        EXPECT_EQ(rooms->PositionCellId({50, 0, 50}), -1);
        EXPECT_TRUE(log.contains(rooms->gameObject()->scene()->name()));
        EXPECT_TRUE(log.contains("cellWidth " + std::string(width == 0 ? "0" : "-5")));
    }
}

}  // namespace
