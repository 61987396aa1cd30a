/*
 * Drives build mode through its public calls and reads the outcome from the mode number, the
 * buttons, the held ghost, the selected piece, the bag and the player's building records. An item
 * name goes into SetBuildType, which makes the ghost; AcceptMoveObject then turns a valid ghost
 * into a recorded, standing piece or throws it away. Deleting works through taps at the screen
 * centre, so the aim has to be set before the tap. The tests that place a piece park a model and
 * fill the bag first.
 */
#include "game/world/BuildScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/EventSystem.h"
#include "game/world/BuildBlockType3.h"
#include "game/world/BuildingTemplate.h"
#include "tests/game/world/BuildingSceneFixture.h"

namespace {

using Veldrin::Building::BuildBlock;
using Veldrin::Building::BuildingTemplate;

class BuildScriptTest : public test::BuildingSceneTest {
protected:
    struct Buttons {
        bool accept, rotate, del;
        bool operator==(const Buttons&) const = default;
    };
    Buttons buttons() const {
        return {build->btnAccept->interactable(), build->btnRotate->interactable(),
                build->btnDelete->interactable()};
    }
    // Asks build mode anew on each call, so it turns null once the ghost is let go, while a
    // pointer saved from startPlacing can still show that its object was asked to be destroyed.
    BuildBlock* ghost() const { return build->moveObjects.get(); }
    // Ghost of the item, with the validity its piece class would have found.
    BuildBlock* startPlacing(const std::string& item, bool valid = true) {
        build->SetBuildType(item);
        BuildBlock* g = ghost();
        if (g) {
            // Overwrites the verdict by hand. It holds until the ghost is judged again, so a test
            // that accepts without running frames gets exactly this value.
            g->canBuild = valid;
        }
        return g;
    }
    void tap() {
        eng::PointerEventData e;
        // The tap is fixed to the screen centre, so the aim set before it decides what is hit.
        e.position = {centre().x, centre().y};
        build->OnPointerDown(e);
    }
};

TEST_F(BuildScriptTest, ItemNamesMapToPieceKinds) {
    // The rows pin down which word wins when a name holds several: WoodWallWindow is 1 although
    // GlassWindow is 2, and WoodWallInterior is 6 although StoneWallDoor is 1. An empty name or a
    // bare material gives 255, the same number as delete.
    const std::pair<const char*, int> cases[] = {
        {"WoodFoundation", 0},   {"WoodStairs", 0},       {"Firecamp", 0},
        {"ChristmasTree", 0},    {"StoneWallDoor", 1},    {"WoodWallWindow", 1},
        {"WoodFence", 1},        {"WoodHalfWall", 1},     {"WoodDoor", 2},
        {"GlassWindow", 2},      {"StoneFloor", 3},       {"WoodRoof", 4},
        {"BigInteriorTable", 5}, {"WoodWallInterior", 6}, {"SmallInteriorCandle", 7},
        {"move", 254},           {"delete", 255},         {"", 255},
        {"Wood", 255},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(BuildScript::FindBuildType(name), kind) << name;
    }
}

TEST_F(BuildScriptTest, TheModeSetsTheButtonsAndTheGhost) {
    park("WoodFloor");
    EXPECT_EQ(build->BuildType, BuildScript::kMove) << "idle once enabled";
    // Accept and rotate need a ghost to act on, so they are off in both modes that have none.
    EXPECT_EQ(buttons(), (Buttons{false, false, true}));

    BuildBlock* g = startPlacing("WoodFloor");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(build->BuildType, 3);
    EXPECT_EQ(buttons(), (Buttons{true, true, true}));
    EXPECT_TRUE(g->gameObject()->activeSelf());
    EXPECT_EQ(standing(), 0) << "a ghost is no built piece";

    build->SetBuildType("delete");
    EXPECT_EQ(build->BuildType, BuildScript::kDelete);
    EXPECT_EQ(buttons(), (Buttons{false, false, true}));
    EXPECT_EQ(ghost(), nullptr);
    // Destruction has been asked for but not yet carried out, so the saved pointer can still be
    // read here.
    EXPECT_TRUE(g->gameObject()->destroyRequested());

    build->SetBuildType("NoSuchPiece");
    EXPECT_EQ(build->BuildType, BuildScript::kDelete);
}

TEST_F(BuildScriptTest, TheGhostSitsWhereTheScreenCentreMeetsTheGroundWithinReach) {
    park("WoodFloor");
    BuildBlock* g = startPlacing("WoodFloor");
    ASSERT_NE(g, nullptr);
    // Choosing the item makes the ghost; bringing it under the aim takes a frame.
    frames(1);
    // Its own box stands in the ray's way: it is looked through.
    EXPECT_LT(eng::Vector3::distance(g->transform()->position(), {0, 0, 4}), 0.05f);
    EXPECT_FALSE(g->isInvalidPos);

    aim({0, 0, 12});  // the ground is more than 8 away there
    const eng::Vector3 p = build->FindPointOnMap(centre());
    EXPECT_TRUE(g->isInvalidPos);
    // With nothing in reach the screen point itself comes back, which is no place in the world. A
    // caller has to look at isInvalidPos to tell the two results apart.
    EXPECT_EQ(p, centre());
}

TEST_F(BuildScriptTest, AimingAtAPieceMakesItThePieceUnderTheAim) {
    park("WoodFoundation");
    park("WoodFloor");
    player().AddItemSilently("WoodFoundation", 1);
    player().BuildingSpawn(801, -1, {0, 0, 4}, 0);
    ASSERT_EQ(standing(), 1);
    startPlacing("WoodFloor");
    const eng::Vector3 p = build->FindPointOnMap(centre());
    // FindPointOnMap has an effect beside its result: the piece the ray met is left in
    // clickObject, with no tap involved.
    EXPECT_EQ(build->clickObject.get(), piece(1));
    EXPECT_NEAR(p.y, 0.2f, 0.01f) << "on top of the foundation, not the ground";
}

TEST_F(BuildScriptTest, AcceptingPlacesAValidGhostOnceAndARedOneNever) {
    park("WoodFloor", 3);
    player().AddItemSilently("WoodFloor", 3);

    BuildBlock* red = startPlacing("WoodFloor", false);
    // No frame runs before this, so the red verdict stands. The refusal takes nothing from the bag
    // but still ends placing: the ghost goes and the mode falls back to move.
    build->AcceptMoveObject();
    EXPECT_EQ(standing(), 0);
    EXPECT_EQ(player().buildings.GetBuildings().Count(), 0);
    EXPECT_EQ(inBag("WoodFloor"), 3);
    EXPECT_TRUE(red->gameObject()->destroyRequested());
    EXPECT_EQ(build->BuildType, BuildScript::kMove);

    BuildBlock* g = startPlacing("WoodFloor");
    frames(2);  // aimed, then judged at the next physics step
    build->RotateMoveObject();
    EXPECT_NEAR(g->transform()->eulerAngles().y, 90, 0.01f) << "one turn adds a quarter";
    build->RotateMoveObject();
    EXPECT_FALSE(g->autorotat);
    // Saved before accepting, because build mode gives the ghost up then and the record has to
    // match where it stood.
    const eng::Vector3 at = g->transform()->position();
    build->AcceptMoveObject();
    EXPECT_EQ(player().buildings.GetBuildings().Count(), 1);
    EXPECT_EQ(inBag("WoodFloor"), 2);
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_EQ(build->BuildType, BuildScript::kMove);
    EXPECT_FALSE(g->gameObject()->activeSelf()) << "the ghost is parked";
    const auto record = *player().buildings.GetBuildings().Find(1);
    EXPECT_EQ(record->buildingId, 802);
    EXPECT_EQ(record->heading, 180) << "two turns";
    EXPECT_LT(eng::Vector3::distance(record->pos, at), 1e-4f);
    ASSERT_EQ(standing(), 1);
    // Adding 360 before fmod makes both signs of a half turn agree: -180 + 360 = 180, and 180 +
    // 360 = 540, which leaves 180.
    EXPECT_NEAR(std::fmod(piece(1)->transform()->eulerAngles().y + 360, 360), 180, 0.01f);
}

TEST_F(BuildScriptTest, AnotherPieceOrAnEmptiedBagUsesNoItem) {
    park("WoodFloor");
    park("WoodWall");
    player().AddItemSilently("WoodFloor", 1);
    player().AddItemSilently("WoodWall", 1);

    BuildBlock* floor = startPlacing("WoodFloor");
    BuildBlock* wall = startPlacing("WoodWall");
    EXPECT_TRUE(floor->gameObject()->destroyRequested());
    EXPECT_EQ(ghost(), wall);
    EXPECT_EQ(build->BuildType, 1);
    EXPECT_EQ(inBag("WoodFloor"), 1);

    // The wall is used up elsewhere while its ghost is held.
    player().DeleteItem("WoodWall", 1);
    // The ghost was made while the bag still held a wall, so accepting has to look into the bag
    // again and place nothing.
    build->AcceptMoveObject();
    EXPECT_EQ(player().buildings.GetBuildings().Count(), 0);
    EXPECT_EQ(standing(), 0);
    EXPECT_TRUE(wall->gameObject()->destroyRequested());
    EXPECT_TRUE(log.contains("no \"WoodWall\" left in the bag"));
}

// Delete mode: a tap selects, a tap on another piece moves the selection, a tap on the selected piece
// asks it to go, a tap on the ground drops the selection; outside delete mode taps do nothing.
TEST_F(BuildScriptTest, DeleteTapsSelectThePieceUnderThePoint) {
    park("WoodFoundation", 2);
    player().AddItemSilently("WoodFoundation", 2);
    player().BuildingSpawn(801, -1, {-2, 0, 4}, 0);
    player().BuildingSpawn(801, -1, {2, 0, 4}, 0);
    BuildBlock* a = piece(1);
    BuildBlock* b = piece(2);
    ASSERT_TRUE(a && b);

    aim({-2, 0.2f, 4});
    tap();
    EXPECT_EQ(build->clickObject.get(), nullptr) << "idle mode ignores taps";

    build->SetBuildType("delete");
    // The same tap under the same aim as the ignored one; just the mode differs.
    tap();
    EXPECT_EQ(build->clickObject.get(), a);
    aim({2, 0.2f, 4});
    tap();
    EXPECT_EQ(build->clickObject.get(), b);
    EXPECT_FALSE(a->isSelect) << "the old selection is let go";
    // Back on A, a first tap only selects it again.
    aim({-2, 0.2f, 4});
    tap();
    EXPECT_EQ(standing(), 2);
    EXPECT_EQ(build->clickObject.get(), a);
    EXPECT_FALSE(b->isSelect);
    aim({0, 0, 2});
    tap();
    EXPECT_EQ(build->clickObject.get(), nullptr);

    aim({2, 0.2f, 4});
    tap();
    build->SetBuildType("delete");
    EXPECT_EQ(build->BuildType, BuildScript::kMove) << "delete again with a selection";
    EXPECT_EQ(build->clickObject.get(), nullptr);

    // The repeated request above left the mode at move, so delete has to be entered again before
    // taps count.
    build->SetBuildType("delete");
    aim({-2, 0.2f, 4});
    tap();
    tap();
    EXPECT_EQ(standing(), 1) << "the second tap takes it down";
    EXPECT_EQ(build->clickObject.get(), nullptr) << "and keeps no hold of it";
}

TEST_F(BuildScriptTest, TheFactoryMakesNothingForAnUnknownItemOrModel) {
    BuildingTemplate record;
    record.buildingUniqueId = 5;
    record.buildingId = 99999;
    EXPECT_EQ(build->BuildingSpawn(record, nullptr), nullptr);
    EXPECT_TRUE(log.contains("building 5 has no item with id 99999"));
    record.buildingId = 501;  // a fruit: no piece model anywhere
    EXPECT_EQ(build->BuildingSpawn(record, nullptr), nullptr);
}

TEST_F(BuildScriptTest, AModelWithTwoPieceClassesIsRefusedAndOneWithoutItsBoxSaysSo) {
    eng::GameObject* twice = eng::GameObject::Create("WoodFloor");
    twice->SetActive(false);
    twice->AddComponent<BuildBlock>();
    twice->AddComponent<BuildBlock>();
    // Handing the home-made model to the pool lets the next choice of WoodFloor find it by its
    // name.
    PullObjects::Return(twice, false);
    EXPECT_EQ(startPlacing("WoodFloor"), nullptr);
    EXPECT_TRUE(log.contains("the model \"WoodFloor\" has 2 piece classes; nothing to place"));

    eng::GameObject* boxless = eng::GameObject::Create("StoneFloor");
    boxless->SetActive(false);
    boxless->setTag("House");
    boxless->AddComponent<Veldrin::Building::BuildBlockType3>();  // a floor: snaps by its size
    PullObjects::Return(boxless, false);
    BuildBlock* g = startPlacing("StoneFloor");
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 3; ++i) {
        g->CheckCollision();
    }
    int told = 0;
    for (const auto& line : log.lines()) {
        // A line holding the message adds 1 and any other adds 0, since find gives npos when there
        // is no match.
        told += line.text.find("\"StoneFloor\" has no box collider on its root") != std::string::npos;
    }
    EXPECT_EQ(told, 1) << "once, not every frame";
}

}  // namespace
