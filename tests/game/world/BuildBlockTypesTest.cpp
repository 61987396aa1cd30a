/*
 * Checks how each kind of build piece turns an aim into a place and whether it may stand there.
 * GetCellPos computes the place from the aim and the attached piece, sets the turn for walls and
 * openings, and may change isInvalidPos; Checks then judges the spot where the piece stands, so a
 * test moves the piece itself when the two must agree. Attachments are set by hand with
 * SetClickObj in place of a player's aim. Table tests remove their pieces between cases because
 * leftovers in the scene or the spawner's list would affect the next verdict.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildBlockType0.h"
#include "game/world/BuildBlockType1.h"
#include "game/world/BuildBlockType2.h"
#include "game/world/BuildBlockType3.h"
#include "game/world/BuildBlockType4.h"
#include "game/world/BuildBlockType6.h"
#include "game/world/BuildBlockType7.h"
#include "game/world/BuildBlockType8.h"
#include "game/world/BuildingTemplate.h"
#include "tests/game/world/BuildPieceFixture.h"

namespace {

using namespace Veldrin::Building;

const eng::Vector3 kFoundation{4, 1, 4};
const eng::Vector3 kWall{4, 3, 0.2f};
// As wide and deep as a foundation but 0.2 high, so half its height is the 0.1 seen in the
// expected values below.
const eng::Vector3 kFloor{4, 0.2f, 4};

using BuildPieceTest = test::BuildPieceTest;

// S = (4, 1, 4): cells cut toward zero on both sides of 0; a floor under the aim lowers the cell by half
// the floor's height; a model without a size on an axis does not snap on it.
TEST_F(BuildPieceTest, GridSnapping) {
    struct Case {
        const char* name;
        eng::Vector3 size;
        eng::Vector3 aim;
        const char* under;  // the attached piece's name, null for none
        eng::Vector3 expected;
    };
    // For x = 5.9 and z = -3.9 with cells of 4, the cuts give 4 and 0, not -4. Height goes by the
    // half cell: 2.6 gives 2, but 2.3 gives 1. On a floor, 2 drops by 0.1 to 1.9. With a width of
    // 0, x stays at 5.9 while the other axes still snap.
    const std::vector<Case> cases = {
        {"toward zero on both sides", kFoundation, {5.9f, 0.2f, -3.9f}, nullptr, {4, 0, 0}},
        {"whole cells", kFoundation, {9, 2.6f, 9}, nullptr, {8, 2, 8}},
        {"aim in the lower half of a cell", kFoundation, {1, 2.3f, 1}, nullptr, {0, 1, 0}},
        {"negative cells", kFoundation, {-8.5f, -3, -4.1f}, nullptr, {-8, -3, -4}},
        {"on a floor", kFoundation, {9, 2.6f, 9}, "WoodFloor", {8, 1.9f, 8}},
        {"on a wall", kFoundation, {9, 2.6f, 9}, "WoodWall", {8, 2, 8}},
        {"no size", {0, 0, 0}, {5.9f, 0.2f, -3.9f}, nullptr, {5.9f, 0.2f, -3.9f}},
        {"no width", {0, 1, 4}, {5.9f, 2.6f, -3.9f}, nullptr, {5.9f, 2, 0}},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* piece = ghost<BuildBlockType0>("WoodFoundation", 0, c.size);
        if (c.under) {
            // Kind and size are the same for the floor and the wall case, so the attached piece's
            // name alone decides whether the cell is lowered.
            piece->SetClickObj(built<BuildBlock>(c.under, 3, kFloor, {0, 0, 0}, ++id));
        }
        const eng::Vector3 p = piece->GetCellPos(c.aim);
        // A size of 0 must not be divided by; an infinite or undefined coordinate would show up
        // here first.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        test::expectNear(p, c.expected);
        EXPECT_FALSE(piece->isInvalidPos) << "the aim's verdict stands";
    }
    // The other half of the rule: snapping must not turn an invalid aim into a valid one either.
    // Walls, openings, floors and roofs differ, as they clear the flag once attached.
    auto* aimless = ghost<BuildBlockType0>("WoodFoundation", 0, kFoundation);
    aimless->isInvalidPos = true;
    aimless->GetCellPos({1, 1, 1});
    EXPECT_TRUE(aimless->isInvalidPos);
}

// A foundation of (4, 1, 4) at the origin, turned by 0; the wall lands on the edge the aim points to.
TEST_F(BuildPieceTest, WallSnapping) {
    struct Case {
        const char* name;
        const char* under;
        int underKind;
        eng::Vector3 aim;
        eng::Vector3 expected;
        float yaw;
    };
    // The edge lies at 4 / 2 = 2 from the centre. The aim (3, 0.5, 0.4) is mostly along x, so z
    // falls back to 0. The supports share one size, and their names set the height: the full 1 on
    // a foundation, 0 on stairs and half, 0.5, on a floor.
    const std::vector<Case> cases = {
        {"+x", "WoodFoundation", 0, {3, 0.5f, 0.4f}, {2, 1, 0}, 180},
        {"-x", "WoodFoundation", 0, {-3, 0.5f, 0.4f}, {-2, 1, 0}, 0},
        {"+z", "WoodFoundation", 0, {0.3f, 0.5f, 3}, {0, 1, 2}, 90},
        {"-z", "WoodFoundation", 0, {0.3f, 0.5f, -3}, {0, 1, -2}, -90},
        {"on stairs", "WoodStairs", 0, {3, 0.5f, 0.4f}, {2, 0, 0}, 180},
        {"on a floor", "WoodFloor", 3, {3, 0.5f, 0.4f}, {2, 0.5f, 0}, 180},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBlock* under =
            built<BuildBlock>(c.under, static_cast<std::uint8_t>(c.underKind), kFoundation, {0, 0, 0}, ++id);
        // Starts at 45 degrees, a turn none of the cases expects, so the yaw check proves that
        // snapping set it.
        auto* wall = ghost<BuildBlockType1>("WoodWall", 1, kWall, {}, 45);
        wall->SetClickObj(under);
        // Set to true so the check below shows that a wall with an attachment clears it.
        wall->isInvalidPos = true;
        test::expectNear(wall->GetCellPos(c.aim), c.expected);
        expectYaw(*wall, c.yaw);
        EXPECT_FALSE(wall->isInvalidPos);
        spawner->buildings.clear();
        eng::DestroyImmediate(under->gameObject());
        eng::DestroyImmediate(wall->gameObject());
    }
}

// The upper wall takes over x, z and the turn of the lower one and rises by its height: 1 + 3 = 4.
// The aim's own offset is dropped.
TEST_F(BuildPieceTest, AWallOnAWallStacksAndTurnsLikeIt) {
    auto* lower = built<BuildBlock>("WoodWall", 1, kWall, {2, 1, 0}, 2, 1, 180);
    auto* wall = ghost<BuildBlockType1>("WoodWall", 1, kWall);
    wall->SetClickObj(lower);
    test::expectNear(wall->GetCellPos({2.5f, 3.9f, 0.1f}), {2, 4, 0});
    expectYaw(*wall, 180);

    // Turned by hand, snapping keeps the turn.
    wall->transform()->setRotation(eng::Quaternion::euler(0, 90, 0));
    // This flag is what protects the turn; without it the next snap would set the yaw back to 180.
    wall->autorotat = false;
    wall->GetCellPos({2.5f, 3.9f, 0.1f});
    expectYaw(*wall, 90);
    auto* foundation = built<BuildBlock>("WoodFoundation", 0, kFoundation, {20, 0, 0}, 3);
    wall->SetClickObj(foundation);
    // The place still follows the foundation, 20 + 2 = 22 and 1 up, though a +x edge would
    // otherwise turn the wall to 180.
    test::expectNear(wall->GetCellPos({23, 0.5f, 0}), {22, 1, 0});
    expectYaw(*wall, 90);
}

// Without an attached piece a wall is invalid and stays where it is aimed; it is red after the next step.
TEST_F(BuildPieceTest, AWallWithoutAttachmentIsRed) {
    auto* wall = ghost<BuildBlockType1>("WoodWall", 1, kWall);
    block("Ground", {20, 1, 20}, {0, -0.5f, 0});
    test::expectNear(wall->GetCellPos({1, 0, 1}), {1, 0, 1});
    // This flag is what makes the wall red. Checks alone accepts a wall without an attachment, as
    // the wall rule table shows, so the two must be combined in the step.
    EXPECT_TRUE(wall->isInvalidPos);
    step(0.05f);
    EXPECT_FALSE(wall->canBuild);
}

// The wall's own axis picker: x or z only, and the last z side when neither.
TEST_F(BuildPieceTest, TheWallsAxisPickerRemembersTheLastZSide) {
    auto* wall = ghost<BuildBlockType1>("WoodWall", 1, kWall);
    // The order matters, since each entry depends on the side left by those before it. A new wall
    // starts with +z; the third entry sets -z, which the fourth returns for a purely vertical
    // vector. A tie of x and z goes to z and sets +z, which the last entry still finds after an x
    // result in between.
    const std::vector<std::pair<eng::Vector3, eng::Vector3>> steps = {
        {{0, 1, 0}, {0, 0, 1}},    {{0.4f, 0.9f, -0.1f}, {1, 0, 0}}, {{0.1f, 0.9f, -0.5f}, {0, 0, -1}},
        {{0, -1, 0}, {0, 0, -1}},  {{0.5f, 0, 0.5f}, {0, 0, 1}},     {{-0.6f, 0, 0.5f}, {-1, 0, 0}},
        {{0, 0.2f, 0}, {0, 0, 1}},
    };
    // One wall goes through the whole list; a new one per entry would lose the remembered side.
    for (const auto& [v, expected] : steps) {
        SCOPED_TRACE(testing::Message() << v);
        test::expectNear(wall->FindMaxValue(v), expected);
    }
}

// A wall is refused for what it is attached to or for what stands in its box. Having no attachment
// is no reason here, because that case is covered by isInvalidPos.
TEST_F(BuildPieceTest, WallRule) {
    struct Case {
        const char* under;  // null: no attachment
        int underKind;
        bool tree;  // a tree in the wall's box
        bool expected;
    };
    const std::vector<Case> cases = {
        {nullptr, 0, false, true},     {"WoodFoundation", 0, false, true},
        {"WoodRoof", 4, false, false}, {"WoodSmallInterior", 7, false, false},
        {"WoodFloor", 3, false, true}, {"WoodFoundation", 0, true, false},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.under ? c.under : "none") << (c.tree ? " with a tree" : ""));
        auto* wall = ghost<BuildBlockType1>("WoodWall", 1, kWall, {0, 1, 0});
        std::vector<eng::GameObject*> made{wall->gameObject()};
        if (c.under) {
            // Placed 40 below, out of reach of the wall's box, so just the attachment can
            // influence the verdict.
            BuildBlock* under = built<BuildBlock>(c.under, static_cast<std::uint8_t>(c.underKind),
                                                  kFoundation, {0, -40, 0}, ++id);
            wall->SetClickObj(under);
            made.push_back(under->gameObject());
        }
        if (c.tree) {
            // Stands from y = 1 to 3 in the middle of the wall, so it overlaps although the
            // foundation itself is allowed.
            made.push_back(block("Tree", {0.5f, 2, 0.5f}, {0, 2, 0}, "NormTrees"));
        }
        EXPECT_EQ(wall->Checks(), c.expected);
        spawner->buildings.clear();
        for (eng::GameObject* o : made) {
            eng::DestroyImmediate(o);
        }
    }
}

// Doors fit "WallDoor" walls and windows "WallWindow" walls, one opening per spot; the opening takes the
// wall's place and turn.
TEST_F(BuildPieceTest, OpeningsFitTheirOwnWallOnly) {
    struct Case {
        const char* piece;
        const char* wall;  // null: no attachment
        bool neighbour;    // another opening already stands 0.5 away
        bool expected;
    };
    // The piece's name and the wall's name must match as a pair. A gate belongs to neither pair
    // and is refused even on a door wall, so a new kind of opening needs its own rule. The
    // neighbour case differs from the accepted one in nothing but the second door.
    const std::vector<Case> cases = {
        {"WoodDoor", "WoodWallWindow", false, false}, {"WoodDoor", "WoodWallDoor", false, true},
        {"WoodDoor", "WoodWallDoor", true, false},    {"WoodWindow", "WoodWallWindow", false, true},
        {"WoodWindow", "WoodWallDoor", false, false}, {"WoodDoor", nullptr, false, false},
        {"WoodGate", "WoodWallDoor", false, false},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " on " << (c.wall ? c.wall : "nothing"));
        auto* opening = ghost<BuildBlockType2>(c.piece, 2, {1, 2, 0.2f});
        std::vector<eng::GameObject*> made{opening->gameObject()};
        if (c.wall) {
            // Turned by 90 and away from the origin, so that a place or turn left at its default
            // cannot pass for the wall's.
            BuildBlock* wall = built<BuildBlock>(c.wall, 1, kWall, {6, 1, 2}, ++id, -1, 90);
            made.push_back(wall->gameObject());
            opening->SetClickObj(wall);
            test::expectNear(opening->GetCellPos({5, 2, 2}), {6, 1, 2});
            expectYaw(*opening, 90);
            EXPECT_FALSE(opening->isInvalidPos);
            // GetCellPos turns the opening but just returns the place. The test moves it there,
            // because Checks looks for neighbours around its current position.
            opening->transform()->setPosition({6, 1, 2});
        } else {
            test::expectNear(opening->GetCellPos({5, 2, 2}), {5, 2, 2});
            EXPECT_TRUE(opening->isInvalidPos);
        }
        if (c.neighbour) {
            // 0.5 from the opening at (6, 1, 2), thus within the 1 unit at which openings of the
            // same kind block each other.
            made.push_back(built<BuildBlock>("WoodDoor", 2, {1, 2, 0.2f}, {6.5f, 1, 2}, ++id)->gameObject());
        }
        EXPECT_EQ(opening->Checks(), c.expected);
        spawner->buildings.clear();
        for (eng::GameObject* o : made) {
            eng::DestroyImmediate(o);
        }
    }
}

// A floor A of (4, 0.2, 4): the next floor lies one floor size away in the dominant horizontal direction
// at A's height; on a wall it lines up with the foundation under the wall and rests on the wall's top.
TEST_F(BuildPieceTest, FloorAndRoofSnapping) {
    // The wall names foundation 1 as its attachment, which lets pieces on the wall line up with
    // the foundation's centre and not with the wall at x = 2.
    auto* foundation = built<BuildBlock>("WoodFoundation", 0, kFoundation, {0, 0, 0}, 1);
    auto* wall = built<BuildBlock>("WoodWall", 1, kWall, {2, 1, 0}, 2, 1, 180);
    auto* floor = built<BuildBlock>("WoodFloor", 3, kFloor, {8, 0, 0}, 3);
    auto* roof = built<BuildBlock>("WoodRoof", 4, kFloor, {0, 8, 0}, 4);
    struct Case {
        const char* name;
        bool roofPiece;
        BuildBlock* under;
        eng::Vector3 aim;
        eng::Vector3 expected;
    };
    // From the floor at x = 8 the aim is 3 along x and 0.5 along z, so the step is 8 + 4 = 12.
    // Aimed straight down there is no direction and no step. On the wall, x is 0 + 4 from the
    // foundation and the top is 1 + 3 = 4; a floor sinks by half its height to 3.9, a roof does
    // not. Beside a foundation the same drop gives 1 - 0.1 = 0.9.
    const std::vector<Case> cases = {
        {"floor beside a floor", false, floor, {11, 0.1f, 0.5f}, {12, 0, 0}},
        {"floor beside a floor, -z", false, floor, {8.5f, 0.1f, -3}, {8, 0, -4}},
        {"floor aimed straight down onto a floor", false, floor, {8, 3, 0}, {8, 0, 0}},
        {"floor beside a foundation", false, foundation, {-3, 0.5f, 1}, {-4, 0.9f, 0}},
        {"floor on a wall", false, wall, {4, 2, 0.5f}, {4, 3.9f, 0}},
        {"roof on a wall", true, wall, {4, 2, 0.5f}, {4, 4, 0}},
        {"roof beside a roof", true, roof, {0.2f, 8, 3}, {0, 8, 4}},
        {"roof on a floor", true, floor, {11, 0.1f, 0.5f}, {12, 0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBlock* piece = c.roofPiece
                                ? static_cast<BuildBlock*>(ghost<BuildBlockType4>("WoodRoof", 4, kFloor))
                                : ghost<BuildBlockType3>("WoodFloor", 3, kFloor);
        piece->SetClickObj(c.under);
        // Marked invalid beforehand, so the check shows that snapping to an attached piece clears
        // it.
        piece->isInvalidPos = true;
        test::expectNear(piece->GetCellPos(c.aim), c.expected);
        EXPECT_FALSE(piece->isInvalidPos);
        eng::DestroyImmediate(piece->gameObject());
    }
    // Without an attachment both hand the aim back unchanged and mark it invalid, the same as a
    // wall does.
    for (BuildBlock* loose : std::vector<BuildBlock*>{ghost<BuildBlockType3>("WoodFloor", 3, kFloor),
                                                      ghost<BuildBlockType4>("WoodRoof", 4, kFloor)}) {
        test::expectNear(loose->GetCellPos({1, 2, 3}), {1, 2, 3});
        EXPECT_TRUE(loose->isInvalidPos);
    }
}

// What lies under the piece decides: each class's excluded words, and whether empty space will do.
TEST_F(BuildPieceTest, StandingRules) {
    using Make = std::function<BuildBlock*()>;
    // Brings the different classes to one pointer type, so the lambdas fit a single table.
    const auto make = [](auto* typed) { return static_cast<BuildBlock*>(typed); };
    // The order here is the order of the columns in the expected values below; a class added in
    // the middle shifts them.
    const std::vector<std::pair<const char*, Make>> classes = {
        {"Type0", [&] { return make(ghost<BuildBlockType0>("WoodFoundation", 0, kFoundation)); }},
        {"Type3", [&] { return make(ghost<BuildBlockType3>("WoodFloor", 3, kFloor)); }},
        {"Type4", [&] { return make(ghost<BuildBlockType4>("WoodRoof", 4, kFloor)); }},
        {"Type6",
         [&] {
             return make(ghost<BuildBlockType6>("BigInteriorTable", 5, {1, 1, 1}));
         }},
        {"Type8",
         [&] {
             return make(ghost<BuildBlockType8>("SmallInteriorCup", 7, {0.2f, 0.2f, 0.2f}));
         }},
    };
    struct Case {
        const char* under;           // null: nothing under the piece
        std::vector<bool> expected;  // per class above
    };
    // Floors and roofs may hang over nothing, the other three may not. A roof below is refused by
    // all five. The cup may stand on the big shelf but not on another small piece, while the table
    // accepts neither. A foundation alone refuses the player, so nobody is built over.
    const std::vector<Case> cases = {
        {nullptr, {false, true, true, false, false}},
        {"Ground", {true, true, true, true, true}},
        {"WoodFloor", {true, true, true, true, true}},
        {"WoodRoof", {false, false, false, false, false}},
        {"WoodStairs", {false, true, false, false, false}},
        {"WoodWall", {true, true, true, false, false}},
        {"BigInteriorShelf", {false, false, true, false, true}},
        {"SmallInteriorCup", {false, false, true, false, false}},
        {"Player", {false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        std::vector<eng::GameObject*> made;
        if (c.under) {
            // The top is at -0.2 + 0.2 = 0, exactly where the pieces stand.
            made.push_back(block(c.under, {10, 0.4f, 10}, {0, -0.2f, 0}));
        }
        for (std::size_t i = 0; i < classes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << classes[i].first << " on " << (c.under ? c.under : "nothing"));
            // Each ghost is made and destroyed within its turn, so the five classes never stand in
            // each other's way on the same spot.
            BuildBlock* piece = classes[i].second();
            EXPECT_EQ(piece->Checks(), c.expected[i]);
            eng::DestroyImmediate(piece->gameObject());
        }
        for (eng::GameObject* o : made) {
            eng::DestroyImmediate(o);
        }
    }
}

// Good ground is not enough: the overlap test can still refuse a piece that stands well.
TEST_F(BuildPieceTest, StandingPiecesAreBlockedByOverlap) {
    block("Ground", {10, 0.4f, 10}, {0, -0.2f, 0});
    auto* free = ghost<BuildBlockType6>("BigInteriorTable", 5, {1, 1, 1});
    EXPECT_TRUE(free->Checks());
    block("Stone", {0.3f, 0.3f, 0.3f}, {0, 0.5f, 0}, "BigStone");
    // The same ghost now fails, so the verdict is worked out anew on each call and not remembered.
    EXPECT_FALSE(free->Checks());
    EXPECT_FALSE(ghost<BuildBlockType0>("WoodFoundation", 0, kFoundation)->Checks());
    // Made 1 high on purpose. The stone starts at 0.5 - 0.15 = 0.35, and a floor of the usual 0.2
    // would pass below it.
    EXPECT_FALSE(ghost<BuildBlockType3>("WoodFloor", 3, {4, 1, 4})->Checks());
}

// A wall-hung piece 0.4 deep needs a wall within its depth, and nothing it overlaps stops it.
TEST_F(BuildPieceTest, AWallHungPieceNeedsAWallInItsDepth) {
    struct Case {
        const char* behind;  // null: nothing
        float z;             // where its face is
        bool tree;
        bool expected;
    };
    // The name must contain Wall, so the half wall counts and the rock does not. At -0.15 the wall
    // still lies within the piece's depth; at -1 it is out of reach. The tree, which blocks other
    // pieces, changes nothing here.
    const std::vector<Case> cases = {
        {"WoodWall", 0, false, true}, {"StoneHalfWall", -0.15f, false, true}, {nullptr, 0, false, false},
        {"Rock", 0, false, false},    {"WoodWall", -1, false, false},         {"WoodWall", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.behind ? c.behind : "nothing") << " at " << c.z);
        auto* shelf = ghost<BuildBlockType7>("SmallInteriorShelf", 7, {1, 1, 0.4f}, {0, 1, 0});
        std::vector<eng::GameObject*> made{shelf->gameObject()};
        if (c.behind) {
            made.push_back(block(c.behind, {4, 3, 0.1f}, {0, 1, c.z}));
        }
        if (c.tree) {
            made.push_back(block("Tree", {0.3f, 3, 0.3f}, {0, 1, 0.1f}, "BigTrees"));
        }
        EXPECT_EQ(shelf->Checks(), c.expected);
        for (eng::GameObject* o : made) {
            eng::DestroyImmediate(o);
        }
    }
}

// Free pieces follow the aim as it is and keep the aim's verdict.
TEST_F(BuildPieceTest, FreePiecesFollowTheAim) {
    std::vector<BuildBlock*> pieces = {ghost<BuildBlockType6>("BigInteriorTable", 5, {1, 1, 1}),
                                       ghost<BuildBlockType7>("SmallInteriorShelf", 7, {1, 1, 0.4f}),
                                       ghost<BuildBlockType8>("SmallInteriorCup", 7, {1, 1, 1})};
    for (BuildBlock* piece : pieces) {
        SCOPED_TRACE(piece->gameObject()->name());
        // Both values are tried, since a function that simply set the flag to one of them would
        // pass half the test.
        for (bool invalid : {true, false}) {
            piece->isInvalidPos = invalid;
            test::expectNear(piece->GetCellPos({1.3f, 2.7f, -5.1f}), {1.3f, 2.7f, -5.1f});
            EXPECT_EQ(piece->isInvalidPos, invalid);
        }
    }
}

// Parts hidden while a ghost come back once built; a foundation's part stays hidden where a built piece
// already stands on it.
TEST_F(BuildPieceTest, ModelPartsHideOnGhostsAndShowOnBuiltPieces) {
    // The position is given in world space and the part is then hung below the piece, so each
    // piece can have several.
    const auto part = [](BuildBlock* piece, const char* name, eng::Vector3 at) {
        eng::GameObject* o = object(name, at);
        o->transform()->SetParent(piece->transform(), true);
        return o;
    };
    BuildingTemplate record;
    record.buildingUniqueId = 9;

    auto* stairs = model<BuildBlockType0>("WoodStairs", kFoundation, {0, 0, 0});
    // Assigned before MyInit, as that call hides the part.
    stairs->childObj = eng::Ref<eng::GameObject>(part(stairs, "Legs", {0, -1, 0}));
    stairs->MyInit(0, "WoodStairs", 1);
    EXPECT_FALSE(stairs->childObj->activeSelf());
    stairs->LoadObject(0, "WoodStairs", record);
    EXPECT_TRUE(stairs->childObj->activeSelf());

    // Reaches from -1.5 up to -0.5, so it fills the place at -1 where the second stairs would have
    // their legs.
    built<BuildBlock>("WoodFoundation", 0, kFoundation, {10, -1.5f, 0}, 20);
    auto* covered = model<BuildBlockType0>("WoodStairs", kFoundation, {10, 0, 0});
    covered->childObj = eng::Ref<eng::GameObject>(part(covered, "Legs", {10, -1, 0}));
    // MyInit was not called for this one, so the part is hidden by LoadObject itself.
    covered->LoadObject(0, "WoodStairs", record);
    EXPECT_FALSE(covered->childObj->activeSelf());

    auto* door = model<BuildBlockType2>("WoodDoor", {1, 2, 0.2f});
    door->disableObject = {eng::Ref<eng::GameObject>(part(door, "Leaf", {})),
                           eng::Ref<eng::GameObject>(part(door, "Handle", {}))};
    eng::GameObject* opener = part(door, "OpenDoorIn", {});
    // The trigger lets the player open the door, so switching triggers off for the piece must pass
    // over it.
    auto* trigger = opener->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    door->MyInit(2, "WoodDoor", 2);
    EXPECT_FALSE(door->disableObject[0]->activeSelf());
    EXPECT_FALSE(door->disableObject[1]->activeSelf());
    door->SetTriggerEnable(false);
    EXPECT_TRUE(trigger->enabled()) << "a door keeps its own triggers";
    door->LoadObject(2, "WoodDoor", record);
    EXPECT_TRUE(door->disableObject[0]->activeSelf());
    EXPECT_TRUE(door->disableObject[1]->activeSelf());
}

}  // namespace

// The grid sinks a foundation by up to half its height under the aim; it stands on the ground wherever
// the ground lies within that cell.
TEST_F(BuildPieceTest, AFoundationSnappedOnFlatGroundStandsOnItAtAnyHeight) {
    // The heights lie on both sides of the half cell, because snapping goes to a different cell
    // there: the table above takes 2.3 to 1 and 2.6 to 2.
    for (const float ground : {40.05f, 40.4f, 40.6f, 40.95f}) {
        SCOPED_TRACE(testing::Message() << "ground at " << ground);
        // The slab is 1 high and centred, so lowering it by 0.5 puts its top exactly at the tested
        // height.
        eng::GameObject* slab = block("Ground", {40, 1, 40}, {0, ground - 0.5f, 0});
        auto* piece = ghost<BuildBlockType0>("WoodFoundation", 0, kFoundation);
        // Checks looks below the piece's current position, so the snapped place has to be applied
        // first.
        piece->transform()->setPosition(piece->GetCellPos({5, ground, 5}));
        EXPECT_TRUE(piece->Checks());
        eng::DestroyImmediate(piece->gameObject());
        // Removed before the next height; a leftover slab could support the next foundation and
        // hide a failure.
        eng::DestroyImmediate(slab);
    }
}
