/*
 * Checks the place label of a death report, such as "Island_1_0": the region name followed by the
 * id of a grid cell, or -1 when no cell matches. grid builds a WorldRooms component that fills the
 * static list WorldRooms::worldCell as it wakes, and diedAt sends one death and returns the label
 * that came out. Reports are caught by a function set as the analytics outlet, which TearDown
 * takes away again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/services/MyAnalytics.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldRooms.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The death report names the region and the world cell of the place of death.
class MyAnalyticsPlayerDieTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        SceneIsland::instance = eng::GameObject::Create("Island")->AddComponent<SceneIsland>();
        SceneIsland::instance->Region = "Island_1";
        DevToDevAnalytics::SetOutletForTests(
            [this](const std::string& name, const std::map<std::string, std::string>& p) {
                EXPECT_EQ(name, "WORLD_LOCATION_DEATH");
                // A missing parameter is recorded as "?", so the comparison fails with a readable
                // value instead of an exception from at().
                deaths.emplace_back(p.count("in") ? p.at("in") : "?", p.count("cause") ? p.at("cause") : "?");
            });
    }
    void TearDown() override {
        // The outlet function holds a pointer to this fixture, so it must be dropped before the
        // fixture goes away.
        DevToDevAnalytics::ResetForTests();
        HeadlessTest::TearDown();
    }

    // A grid over the markers, awake once its fields are set as a scene would set them.
    WorldRooms* grid(eng::Vector3 low, eng::Vector3 high, float width, bool markers = true) {
        eng::GameObject* object = eng::GameObject::Create("WorldRooms");
        object->SetActive(false);
        auto* rooms = object->AddComponent<WorldRooms>();
        if (markers) {
            rooms->minWorldPosition = marker("Min", low);
            rooms->maxWorldPosition = marker("Max", high);
        }
        rooms->cellWidth = width;
        object->SetActive(true);
        return rooms;
    }
    static eng::GameObject* marker(const char* name, eng::Vector3 at) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->setPosition(at);
        return o;
    }
    // Clearing first ties the result to this one death. Any count other than one gives text such
    // as "<0 reports>", which matches no label.
    std::string diedAt(float x, float z) {
        deaths.clear();
        MyAnalytics::PlayerDie(x, 7, z, "hungry");
        return deaths.size() == 1 ? deaths[0].first : "<" + std::to_string(deaths.size()) + " reports>";
    }

    std::vector<std::pair<std::string, std::string>> deaths;
};

TEST_F(MyAnalyticsPlayerDieTest, TheCellIsFoundOnAGridCutToTheMarkers) {
    grid({0, 0, 0}, {250, 0, 100}, 100);
    // From x 0 to 250 in steps of 100 the cells are 0..100, 100..200 and 200..250, the last one
    // cut short at the marker.
    ASSERT_EQ(WorldRooms::worldCell.size(), 3u);  // one row: z reaches the far marker at once
    const WorldCell& last = WorldRooms::worldCell[2];
    EXPECT_EQ(last.ToString(), "Cell 2: (200, 0) (250, 100)");

    struct Case {
        float x, z;
        const char* in;
    };
    // Borders belong to no cell: x 100 lies between cells 0 and 1 and matches neither, and z 0 on
    // the outer edge gives -1 too.
    const Case cases[] = {
        {50, 50, "Island_1_0"},   {150, 1, "Island_1_1"},   {249, 99, "Island_1_2"},
        {100, 50, "Island_1_-1"},  // on a border
        {50, 0, "Island_1_-1"},   {50, 150, "Island_1_-1"}, {-5, 50, "Island_1_-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diedAt(c.x, c.z), c.in) << c.x << ", " << c.z;
    }
    // diedAt uses a fixed cause, so this direct call checks that the cause is passed on.
    MyAnalytics::PlayerDie(10, 0, 10, "Enemy_Raptor");
    EXPECT_EQ(deaths.back(), (std::pair<std::string, std::string>{"Island_1_0", "Enemy_Raptor"}));
}

TEST_F(MyAnalyticsPlayerDieTest, TheCellFoundLastIsTestedFirst) {
    WorldRooms* rooms = grid({0, 0, 0}, {200, 0, 200}, 100);
    // The area holds two by two cells, and the far corner one has id 3.
    EXPECT_EQ(rooms->PositionCellId({150, 0, 150}), 3);
    WorldRooms::worldCell.clear();  // only the remembered cell can answer now
    EXPECT_EQ(rooms->PositionCellId({120, 0, 180}), 3);
    // This place lay in cell 0, but the list is empty now and the remembered cell 3 does not
    // contain it.
    EXPECT_EQ(rooms->PositionCellId({50, 0, 50}), -1);
}

TEST_F(MyAnalyticsPlayerDieTest, WithoutAUsableGridTheCellIsMinusOne) {
    struct Case {
        const char* what;
        float width;
        bool markers;
        const char* logged;
    };
    // Near 1e8 neighbouring floats are 8 apart, so adding 0.001 to a border gives the same border
    // again and the cells could never advance.
    const Case cases[] = {
        {"no markers", 100, false, "needs both grid markers"},
        {"zero width", 0, true, "cellWidth 0 is not a positive number"},
        {"negative width", -10, true, "cellWidth -10 is not a positive number"},
        {"width lost in precision", 1e-3f, true, "too small for markers this far out"},
    };
    for (const Case& c : cases) {
        log.clear();
        grid({1e8f, 0, 1e8f}, {1e8f + 1e3f, 0, 1e8f + 1e3f}, c.width, c.markers);
        EXPECT_TRUE(WorldRooms::worldCell.empty()) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        // The place lies within the area the markers span, so -1 comes from the refused grid and
        // not from the position.
        EXPECT_EQ(diedAt(1e8f + 10, 1e8f + 10), "Island_1_-1") << c.what;
    }
}

TEST_F(MyAnalyticsPlayerDieTest, ARegionWithoutAGridReportsMinusOne) {
    // No WorldRooms is made here at all, unlike the test before, where one exists but refuses its
    // settings.
    EXPECT_EQ(diedAt(50, 50), "Island_1_-1");
}

}  // namespace
