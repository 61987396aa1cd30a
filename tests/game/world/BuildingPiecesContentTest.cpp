// The building piece models as the pool hands them out: what the building code relies on in each.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SavePoint.h"
#include "game/world/BuildBlockType0.h"
#include "game/world/BuildBlockType1.h"
#include "game/world/BuildBlockType2.h"
#include "game/world/BuildBlockType3.h"
#include "game/world/BuildBlockType4.h"
#include "game/world/BuildBlockType6.h"
#include "game/world/BuildBlockType7.h"
#include "game/world/BuildBlockType8.h"
#include "game/world/ChristmasTree.h"
#include "game/world/ChristmasTreeTrigger.h"
#include "game/world/CraftPlace.h"
#include "game/world/FireObject.h"
#include "game/world/OpenDoorHelp.h"
#include "game/world/OpenDoorScript.h"
#include "game/world/PlayerChest.h"
#include "game/world/PullObjects.h"
#include "game/world/WallBeam.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace Veldrin::Building;

// What a piece carries beside its class.
enum Fitting : unsigned {
    // One bit for each kind of fitting, so a row can join several with |. For the parts a flag
    // stands for, the main test checks both directions: the part must be there when the bit is set
    // and absent when it is not. kWallHung names no part; it lifts the demand on the box centre.
    kNone = 0,
    kPosts = 1 << 0,        // two WallBeam posts, straight ones
    kCornerPosts = 1 << 1,  // the posts also have a corner form
    kDoor = 1 << 2,
    kFire = 1 << 3,
    kBed = 1 << 4,
    kChest = 1 << 5,
    kStation = 1 << 6,  // a CraftPlace whose type is the item name
    kTree = 1 << 7,
    kWallHung = 1 << 8,  // never overlap-tested: its box may sit off the vertical
};

// One expected model. The class is held as a reference because type_info cannot be copied; the
// object that typeid names lives as long as the program, so the reference stays good.
struct Piece {
    const char* name;
    int id;
    const std::type_info& piece;
    unsigned fittings;
};

// The expectations that the tests below walk through. A building item missing here fails the item
// test, so a new building needs a row with its exact item name, its id, its piece class and its
// fittings. Fences carry kPosts alone, because their posts have no corner form.
const Piece kPieces[] = {
    {"WoodFoundation", 801, typeid(BuildBlockType0), kNone},
    {"WoodFloor", 802, typeid(BuildBlockType3), kNone},
    {"WoodWall", 803, typeid(BuildBlockType1), kPosts | kCornerPosts},
    {"WoodHalfWall", 804, typeid(BuildBlockType1), kPosts | kCornerPosts},
    {"WoodWallDoor", 805, typeid(BuildBlockType1), kPosts | kCornerPosts},
    {"WoodWallWindow", 806, typeid(BuildBlockType1), kPosts | kCornerPosts},
    {"WoodDoor", 807, typeid(BuildBlockType2), kDoor},
    {"WoodWindow", 808, typeid(BuildBlockType2), kNone},
    {"WoodRoof", 809, typeid(BuildBlockType4), kNone},
    {"WoodStairs", 810, typeid(BuildBlockType0), kNone},
    {"WoodFence", 811, typeid(BuildBlockType1), kPosts},
    {"StoneFoundation", 901, typeid(BuildBlockType0), kNone},
    {"StoneFloor", 902, typeid(BuildBlockType3), kNone},
    {"StoneWall", 903, typeid(BuildBlockType1), kPosts | kCornerPosts},
    {"StoneHalfWall", 904, typeid(BuildBlockType1), kPosts | kCornerPosts},
    {"StoneWallDoor", 905, typeid(BuildBlockType1), kPosts | kCornerPosts},
    {"StoneWallWindow", 906, typeid(BuildBlockType1), kPosts | kCornerPosts},
    {"IronDoor", 907, typeid(BuildBlockType2), kDoor},
    {"GlassWindow", 908, typeid(BuildBlockType2), kNone},
    {"StoneRoof", 909, typeid(BuildBlockType4), kNone},
    {"StoneStairs", 910, typeid(BuildBlockType0), kNone},
    {"StoneFence", 911, typeid(BuildBlockType1), kPosts},
    {"BigInteriorStrawBed", 1001, typeid(BuildBlockType6), kBed},
    {"BigInteriorBed", 1002, typeid(BuildBlockType6), kBed},
    {"BigInteriorChest", 1003, typeid(BuildBlockType6), kChest},
    {"BigInteriorTable", 1004, typeid(BuildBlockType6), kNone},
    {"BigInteriorChair", 1005, typeid(BuildBlockType6), kNone},
    {"BigInteriorShelf", 1006, typeid(BuildBlockType6), kNone},
    {"BigInteriorRug", 1007, typeid(BuildBlockType6), kNone},
    {"SmallInteriorCandle", 1011, typeid(BuildBlockType8), kNone},
    {"SmallInteriorVase", 1012, typeid(BuildBlockType8), kNone},
    {"SmallInteriorShellBowl", 1013, typeid(BuildBlockType8), kNone},
    {"WoodWallInterior", 1021, typeid(BuildBlockType7), kWallHung},
    {"TrophyWallInterior", 1022, typeid(BuildBlockType7), kWallHung},
    {"LampWallInterior", 1023, typeid(BuildBlockType7), kWallHung},
    {"Firecamp", 1101, typeid(BuildBlockType0), kFire | kStation},
    {"Bonfire", 1102, typeid(BuildBlockType0), kFire | kStation},
    {"Tannery", 1103, typeid(BuildBlockType0), kStation},
    {"Smeltery", 1104, typeid(BuildBlockType0), kStation},
    {"Sawmill", 1105, typeid(BuildBlockType0), kStation},
    {"ChristmasTree", 1111, typeid(BuildBlockType0), kTree},
};

// Decides which items need a row in kPieces, so a further building type has to be added here too,
// or its items would pass without being looked at.
bool isBuildingType(WeaponType t) {
    return t == WeaponType::BuildingsWood || t == WeaponType::BuildingsStone ||
           t == WeaponType::BuildingsInterior || t == WeaponType::BuildingsOther;
}

// Looks for the states in the first layer alone. A missing animator, controller or layer gives
// false instead of a crash, so callers can hand over what GetComponent returned without checking
// it.
bool hasStates(const eng::Animator* animator, std::initializer_list<std::string_view> states) {
    if (!animator || !animator->controller || animator->controller->layers.empty()) {
        return false;
    }
    const eng::AnimatorControllerLayer& base = animator->controller->layers[0];
    return std::all_of(states.begin(), states.end(),
                       [&](std::string_view s) { return base.findState(s) >= 0; });
}

// Every object the animator's clips move is there, so a renamed part does not leave the clip idle.
void expectAnimatedPartsPresent(const eng::Animator* animator) {
    // A failed ASSERT leaves just this helper; the calling test goes on with its next check.
    ASSERT_TRUE(animator && animator->controller);
    for (const eng::AnimatorBinding& b : animator->controller->bindings) {
        // An empty path is accepted without a search, since it names no part below the animator's
        // object.
        EXPECT_TRUE(b.path.empty() || animator->gameObject()->findChild(b.path)) << "clip path " << b.path;
    }
}

// Gives each test a pool object in a headless scene and a way to take pieces from it by item name.
// Tests that place several pieces have to return them, because what is left standing would meet
// the rays and overlap boxes of the next row.
class BuildingPiecesContentTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::GameObject::Create("Pool")->AddComponent<PullObjects>();
    }

    eng::GameObject* get(const char* name) {
        eng::GameObject* obj = PullObjects::Get(name);
        // A missing model is passed on as null, so the caller can report it with the name it asked
        // for.
        if (obj) {
            obj->SetActive(true);
        }
        return obj;
    }
};

TEST_F(BuildingPiecesContentTest, EveryBuildingItemHasARowAndEveryRowIsThatItem) {
    std::set<std::string> rows;
    for (const Piece& p : kPieces) {
        rows.insert(p.name);
        std::shared_ptr<ItemTemplate> item = ParseObjects::instance().items()->GetTemplate(p.id);
        ASSERT_TRUE(item) << p.name;
        EXPECT_EQ(item->itemName, p.name);
        EXPECT_TRUE(isBuildingType(item->type)) << p.name;
    }
    // The other direction: the loop above proves that rows have items, this one that building
    // items have rows. The set of names collected there is what makes the lookup possible.
    for (const std::shared_ptr<ItemTemplate>& item : ParseObjects::instance().items()->Items) {
        if (isBuildingType(item->type)) {
            EXPECT_TRUE(rows.contains(item->itemName)) << item->itemName << " has no model row";
        }
    }
}

bool has(const Piece& p, Fitting f) {
    return (p.fittings & f) != 0;
}

// One piece class, the one its kind needs, a root box for its size and centre, the tint mesh first.
void expectPieceBody(eng::GameObject* root, const Piece& p) {
    // Asks for the base class, so piece classes of every kind on the root are counted together and
    // a second one of another kind is found as well.
    std::vector<BuildBlock*> blocks = root->GetComponents<BuildBlock>();
    ASSERT_EQ(blocks.size(), 1u);
    // Compares the exact class. A dynamic_cast would also accept a class derived from the expected
    // one.
    EXPECT_TRUE(typeid(*blocks[0]) == p.piece) << typeid(*blocks[0]).name();
    EXPECT_EQ(blocks[0]->typeId, p.id);
    // Counts the root's own piece class too, and switched-off children with it, so exactly 1 means
    // that there is none below.
    EXPECT_EQ(root->GetComponentsInChildren<BuildBlock>(true).size(), 1u) << "a piece class below the root";

    eng::BoxCollider* box = root->GetComponent<eng::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_GT(box->size.x, 0);
    EXPECT_GT(box->size.y, 0);
    EXPECT_GT(box->size.z, 0);
    // Turning about the vertical leaves a centre such as (0, 1.5, 0) where it is. With an x of 1 a
    // quarter turn would carry the real box along z, while the overlap test still looked 1 along
    // x.
    if (!has(p, kWallHung)) {
        // The overlap test adds the centre without turning it.
        EXPECT_EQ(box->center.x, 0);
        EXPECT_EQ(box->center.z, 0);
    }

    // The tint is found by its place as the first child, so the order of the children matters and
    // not just that a ColorMesh exists.
    ASSERT_GE(root->transform()->childCount(), 1);
    eng::GameObject* tint = root->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(tint->name(), "ColorMesh");
    EXPECT_FALSE(tint->activeSelf()) << "the tint shows only while tinting";
    ASSERT_TRUE(tint->GetComponent<eng::MeshRenderer>());
    EXPECT_EQ(tint->GetComponent<eng::MeshRenderer>()->material().shader, eng::ShaderKind::Transparent);
}

// Posts are told apart by their tag, trigger zones are kept out of every ray; the rest is the piece.
// Creatures go around it.
void expectCollidersAndObstacles(eng::GameObject* root) {
    const int buildings = eng::LayerMask::NameToLayer("Buildings");
    const int ignoreRaycast = eng::LayerMask::NameToLayer("Ignore Raycast");
    EXPECT_EQ(root->tag(), "House");
    EXPECT_EQ(root->layer(), buildings);
    // Switched-off children are included, so posts and zones that are hidden at first have to
    // follow the rules as well.
    for (eng::Collider* c : root->GetComponentsInChildren<eng::Collider>(true)) {
        const eng::GameObject* o = c->gameObject();
        SCOPED_TRACE(o->path());
        // Posts are sorted out first, so one whose collider is a trigger is still judged as a
        // post. A trigger on the root itself falls through to the last branch and has to be tagged
        // and layered like the piece.
        if (o->GetComponent<WallBeam>()) {
            EXPECT_NE(o->tag().find("HouseWallBean"), std::string::npos);
            EXPECT_NE(o->tag(), "House");
            EXPECT_EQ(o->layer(), buildings);
        } else if (c->isTrigger && o != root) {
            EXPECT_EQ(o->layer(), ignoreRaycast);
            EXPECT_NE(o->tag(), "House");
        } else {
            EXPECT_EQ(o->tag(), "House");
            EXPECT_EQ(o->layer(), buildings);
        }
    }
    std::vector<eng::NavMeshObstacle*> obstacles = root->GetComponentsInChildren<eng::NavMeshObstacle>(true);
    EXPECT_FALSE(obstacles.empty());
    for (const eng::NavMeshObstacle* o : obstacles) {
        EXPECT_TRUE(o->carving) << o->gameObject()->path();
    }
}

void expectPosts(const BuildBlockType1* wall, const Piece& p) {
    // Both references are followed below, so a missing one ends the check here.
    ASSERT_TRUE(wall->LeftBeam && wall->RightBeam);
    // Both sides pointing to one post would pass the checks in the loop twice while the other end
    // of the wall had none.
    EXPECT_NE(wall->LeftBeam.get(), wall->RightBeam.get());
    for (WallBeam* beam : {wall->LeftBeam.get(), wall->RightBeam.get()}) {
        SCOPED_TRACE(beam->gameObject()->name());
        EXPECT_TRUE(beam->goBeam);
        // Has to match both ways: walls need the corner form, and fences must not have one.
        EXPECT_EQ(bool(beam->goAngle), has(p, kCornerPosts));
        EXPECT_TRUE(beam->GetComponent<eng::BoxCollider>());
        // Its ray through the wall's line starts in front of it and runs out past the wall's end: the post
        // faces the middle of its own wall.
        eng::Transform* t = beam->transform();
        // The vector from the post back to the wall's origin is minus its local position. For a
        // post at z = -2 facing +z that is (0, 0, 2) and the product is 2; facing outwards it
        // would be -2 and fail.
        EXPECT_GT(eng::Vector3::dot(t->localRotation() * eng::Vector3::forward(), -t->localPosition()), 0);
    }
}

void expectDoor(eng::GameObject* root, const OpenDoorScript* door, const BuildBlockType2* opening) {
    auto* animator = root->GetComponent<eng::Animator>();
    EXPECT_TRUE(hasStates(animator, {"OpenDoorIn", "OpenDoorOut", "CloseDoorIn", "CloseDoorOut"}));
    expectAnimatedPartsPresent(animator);
    // Null when the piece on this root is not a BuildBlockType2, as the caller passes the bare
    // result of a cast.
    ASSERT_TRUE(opening);
    for (const char* zoneName : {"OpenDoorIn", "OpenDoorOut"}) {
        eng::GameObject* zone = root->findChild(zoneName);
        ASSERT_TRUE(zone) << zoneName;
        ASSERT_TRUE(zone->GetComponent<eng::Collider>());
        EXPECT_TRUE(zone->GetComponent<eng::Collider>()->isTrigger);
        ASSERT_TRUE(zone->GetComponent<OpenDoorHelp>());
        // The zone has to name the door on this very root; a link left pointing at another door
        // would be set and still open the wrong one.
        EXPECT_EQ(zone->GetComponent<OpenDoorHelp>()->ODS.get(), door);
        // A ghost door must not swing at whoever passes.
        EXPECT_TRUE(std::any_of(opening->disableObject.begin(), opening->disableObject.end(),
                                [&](const auto& r) { return r.get() == zone; }));
    }
}

void expectFire(const FireObject* fire) {
    ASSERT_TRUE(fire->point);
    EXPECT_EQ(fire->point->type, eng::LightType::Point);
    // An empty list would pass the loop below without a single check.
    EXPECT_FALSE(fire->fires.empty());
    for (const auto& f : fire->fires) {
        EXPECT_TRUE(f);
    }
}

void expectTreeZone(eng::GameObject* root, const ChristmasTree* tree) {
    std::vector<ChristmasTreeTrigger*> triggers = root->GetComponentsInChildren<ChristmasTreeTrigger>(true);
    ASSERT_EQ(triggers.size(), 1u);
    // The zone sits on a child because the root's colliders have to keep the piece's own tag and
    // layer, while trigger zones below it go to the layer that rays ignore.
    EXPECT_NE(triggers[0]->gameObject(), root);
    // The trigger must lead back to the tree on the same root, not just to some tree.
    EXPECT_EQ(triggers[0]->tree.get(), tree);
    ASSERT_TRUE(triggers[0]->GetComponent<eng::Collider>());
    EXPECT_TRUE(triggers[0]->GetComponent<eng::Collider>()->isTrigger);
}

TEST_F(BuildingPiecesContentTest, EveryPieceCarriesWhatTheBuildingCodeReliesOn) {
    for (const Piece& p : kPieces) {
        SCOPED_TRACE(p.name);
        // Emptied before the piece is fetched, so the lines read below belong to this row and a
        // warning is reported under the right name.
        log.clear();
        eng::GameObject* root = get(p.name);
        ASSERT_TRUE(root);
        for (const eng::Log::Line& line : log.lines()) {
            EXPECT_LT(line.level, eng::Log::Level::Warning) << line.text;
        }
        // The pooled object must carry the bare item name, with nothing added to it when it was
        // made.
        EXPECT_EQ(root->name(), p.name);
        expectPieceBody(root, p);
        expectCollidersAndObstacles(root);
        BuildBlock* block = root->GetComponent<BuildBlock>();

        auto* wall = dynamic_cast<BuildBlockType1*>(block);
        // Compared as two booleans, so a wall without the flag fails just like a flag without a
        // wall. The fittings below are checked in the same way.
        EXPECT_EQ(wall != nullptr, has(p, kPosts));
        if (wall) {
            expectPosts(wall, p);
        }
        auto* door = root->GetComponent<OpenDoorScript>();
        EXPECT_EQ(door != nullptr, has(p, kDoor));
        if (door) {
            expectDoor(root, door, dynamic_cast<BuildBlockType2*>(block));
        }
        auto* fire = root->GetComponent<FireObject>();
        EXPECT_EQ(fire != nullptr, has(p, kFire));
        if (fire) {
            expectFire(fire);
        }
        EXPECT_EQ(root->GetComponent<SavePoint>() != nullptr, has(p, kBed));
        EXPECT_EQ(root->GetComponent<PlayerChest>() != nullptr, has(p, kChest));
        if (has(p, kChest)) {
            auto* animator = root->GetComponent<eng::Animator>();
            EXPECT_TRUE(hasStates(animator, {"Open", "Close"}));
            expectAnimatedPartsPresent(animator);
        }
        auto* station = root->GetComponent<CraftPlace>();
        EXPECT_EQ(station != nullptr, has(p, kStation));
        if (station) {
            // A station is known by its item name, so a renamed item needs its station type
            // changed along with it.
            EXPECT_EQ(station->type, p.name);
        }
        auto* tree = root->GetComponent<ChristmasTree>();
        EXPECT_EQ(tree != nullptr, has(p, kTree));
        if (tree) {
            expectTreeZone(root, tree);
        }
        PullObjects::Return(root, true);
    }
}

// The snapping puts a piece at its attached piece's position raised by that piece's box height (less half
// a floor's); the boxes must then close up, or houses get gaps and steps.
TEST_F(BuildingPiecesContentTest, FoundationWallFloorAndRoofMeetWithoutGaps) {
    struct Box {
        float bottom, top;  // above the origin
        // Kept apart from bottom and top because the snapping adds heights, while the meeting
        // faces are found from the edges. The two agree just when the pivots sit where the
        // snapping expects them.
        float height;
    };
    auto boxOf = [&](const std::string& name) {
        eng::GameObject* obj = get(name.c_str());
        EXPECT_TRUE(obj) << name;
        // ASSERT cannot be used in a lambda that returns a value, so a missing model is reported
        // and an empty box lets the remaining sums run.
        if (!obj) {
            return Box{};
        }
        const eng::BoxCollider* b = obj->GetComponent<eng::BoxCollider>();
        return Box{b->center.y - b->size.y / 2, b->center.y + b->size.y / 2, b->size.y};
    };
    for (const std::string material : {"Wood", "Stone"}) {
        SCOPED_TRACE(material);
        const Box foundation = boxOf(material + "Foundation");
        const Box floor = boxOf(material + "Floor");
        const Box roof = boxOf(material + "Roof");
        // Not zero, so a sum that left the origin out on one side would be wrong by 7.
        const float y0 = 7;  // the foundation's origin
        for (const std::string wallName : {"Wall", "HalfWall", "WallDoor", "WallWindow", "Fence"}) {
            SCOPED_TRACE(wallName);
            const Box wall = boxOf(material + wallName);
            const float wallY = y0 + foundation.height;
            EXPECT_FLOAT_EQ(wallY + wall.bottom, y0 + foundation.top) << "wall on the foundation";
            // With a foundation 1 high and a wall 3 high, the wall's origin is at 7 + 1 = 8 and
            // the roof's at 8 + 3 = 11.
            const float roofY = wallY + wall.height;
            EXPECT_FLOAT_EQ(roofY + roof.bottom, wallY + wall.top) << "roof on the wall";
            // Half the floor's height is taken off, so that its upper face and not its middle ends
            // level with the wall. For a floor 0.2 high on that wall the origin is 11 - 0.1 =
            // 10.9.
            const float floorY = wallY + wall.height - floor.height / 2;
            EXPECT_FLOAT_EQ(floorY + floor.top, wallY + wall.top) << "floor on the wall, flush with its top";
            // The same rule with the floor as the piece below: 10.9 + 0.2 - 0.1 = 11, so the next
            // storey starts at the height where a roof would have gone.
            const float upperY = floorY + floor.height - floor.height / 2;
            EXPECT_FLOAT_EQ(upperY + wall.bottom, floorY + floor.top) << "wall on that floor";
        }
        // A floor next to a foundation hangs from the foundation's height as it does from a
        // wall's: 7 + 1 - 0.1 = 7.9.
        const float floorY = y0 + foundation.height - floor.height / 2;
        EXPECT_FLOAT_EQ(floorY + floor.top, y0 + foundation.top) << "floor beside the foundation";
        const float roofOnFloor = floorY + floor.height - floor.height / 2;
        EXPECT_FLOAT_EQ(roofOnFloor + roof.bottom, floorY + floor.top) << "roof on a floor";
    }
}

// The grid leaves a foundation's snapping box within half its height of the ground under the aim, above
// or below it: wherever that is, the deck and the ghost's tint stand clear of flat ground, never in its
// plane, and a wall snapped on the edge stands on the snapping box.
TEST_F(BuildingPiecesContentTest, AFoundationsDeckAndGhostStandClearOfTheGroundWhereverTheGridPutsIt) {
    constexpr float kVisible = 0.05f;
    // Heights picked by hand around whole numbers and below zero, where rounding to the grid may
    // switch from one cell to the next: 39.999, 40 and 40.05 lie on both sides of one.
    std::vector<float> grounds{0, 0.05f, 1, 39.999f, 40, 40.05f, 40.5f, -0.5f, -3.02f};
    // Adds about 1300 heights from -3 to 45. The step does not divide 1 evenly, so the samples
    // drift through the grid cells and do not keep hitting the same spots.
    for (float g = -3; g < 45; g += 0.037f) {
        grounds.push_back(g);
    }
    for (const char* name : {"WoodFoundation", "StoneFoundation"}) {
        SCOPED_TRACE(name);
        eng::GameObject* root = get(name);
        ASSERT_TRUE(root);
        auto* piece = root->GetComponent<BuildBlockType0>();
        ASSERT_TRUE(piece);
        eng::GameObject* deck = root->findChild("Deck");
        eng::GameObject* tint = root->findChild("ColorMesh");
        ASSERT_TRUE(deck && tint);
        // Measures the drawn mesh in world space, not the collider: what may flicker against the
        // ground is what is drawn. It has to be called after the root has been moved.
        const auto top = [](const eng::GameObject* part) {
            return part->GetComponent<eng::MeshRenderer>()->bounds().max().y;
        };
        // Both start beyond any real clearance, so the first ground replaces them.
        float lowest = 1e9f;
        float highest = -1e9f;
        for (const float g : grounds) {
            // The aim is off the grid in x and z as well, and the piece itself picks the cell, so
            // the height tested is the one that building would give.
            root->transform()->setPosition(piece->GetCellPos({1.3f, g, -2.2f}));
            const float clearance = top(deck) - g;
            lowest = std::min(lowest, clearance);
            highest = std::max(highest, clearance);
            // ASSERT ends the test at the first bad height, where EXPECT could repeat the same
            // message for hundreds of them.
            ASSERT_GE(clearance, kVisible) << "ground at " << g;
            ASSERT_GE(top(tint) - g, kVisible) << "ghost over ground at " << g;
        }
        // Still a deck on the ground, not a step up to it.
        EXPECT_LT(highest, 0.5f);
        EXPECT_GE(lowest, kVisible);
        PullObjects::Return(root, true);
    }
}

// What a post's ray makes of its hits: 1 for a wall, 2 for another post (the walk ends), 0 for neither.
int postRay(const WallBeam* post, eng::Vector3 origin, eng::Vector3 direction, float length) {
    int result = 0;
    // The order of the hits does not matter: a wall sets 1 and the search goes on, and a post
    // found before or after it still returns 2.
    for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(origin, direction, length)) {
        const eng::GameObject* o = hit.collider->gameObject();
        // The name is read from the object that holds the collider, not from the piece's root. A
        // fence counts as a wall here if its collider sits on a child with Wall in its name, as
        // WoodFence itself has none.
        if (o->CompareTag("House") && o->name().find("Wall") != std::string::npos) {
            result = 1;
        } else if (!o->CompareTag("House") && o->tag().find("HouseWallBean") != std::string::npos &&
                   o != post->gameObject()) {
            return 2;
        }
    }
    return result;
}

// The sides, then through the wall's line.
std::vector<int> postRays(const WallBeam* post) {
    const eng::Transform* t = post->transform();
    // The results come in the order right, left, through the wall's line. The third ray starts a
    // third of dist in front of the post and runs backwards: with a dist of 3 it starts 1 ahead,
    // is 4.5 long and ends 3.5 behind the post, past the end of its wall.
    return {postRay(post, t->position(), t->right(), post->dist),
            postRay(post, t->position(), -t->right(), post->dist),
            postRay(post, t->position() + t->forward() * (post->dist / 3), -t->forward(), post->dist * 1.5f)};
}

// Walls placed as their snapping puts them on the edges of foundations at the origin and at (0, 0, 4):
// the posts must see the walls beside them and not their own, with the engine's rays.
TEST_F(BuildingPiecesContentTest, WallPostsSeeTheirNeighboursAndNotTheirOwnWall) {
    for (const Piece& p : kPieces) {
        if (!has(p, kPosts)) {
            continue;
        }
        SCOPED_TRACE(p.name);
        std::vector<eng::GameObject*> placed;
        auto place = [&](eng::Vector3 at, float yaw) {
            eng::GameObject* wall = get(p.name);
            // Remembered so that all walls of this row can be returned at the end, the
            // switched-off one included.
            placed.push_back(wall);
            wall->transform()->SetPositionAndRotation(at, eng::Quaternion::euler(0, yaw, 0));
            auto* block = wall->GetComponent<BuildBlockType1>();
            // Hidden posts have their colliders off.
            for (WallBeam* post : {block->LeftBeam.get(), block->RightBeam.get()}) {
                // The rays below should meet walls and not posts; the one case that needs a shown
                // post turns its collider on again.
                post->GetComponent<eng::Collider>()->setEnabled(false);
            }
            return block;
        };
        // Unturned, the wall runs along z from -2 to 2, with its left end at z = -2 and its right
        // end at z = 2.
        BuildBlockType1* west = place({-2, 1, 0}, 0);  // the -x edge
        EXPECT_EQ(postRays(west->LeftBeam.get()), (std::vector<int>{0, 0, 0})) << "a wall alone";
        EXPECT_EQ(postRays(west->RightBeam.get()), (std::vector<int>{0, 0, 0}));

        // Its left end is at z = 4 - 2 = 2, where the west wall's right end is, so each of the two
        // posts sees the other wall straight through its own line.
        BuildBlockType1* further = place({-2, 1, 4}, 0);  // the west wall of the next cell along z
        EXPECT_EQ(postRays(west->RightBeam.get()), (std::vector<int>{0, 0, 1})) << "a straight run";
        EXPECT_EQ(postRays(further->LeftBeam.get()), (std::vector<int>{0, 0, 1}));
        // Switched off before the corner is tried. Left standing, it would still lie on the west
        // post's line and turn the expected third 0 into a 1.
        further->gameObject()->SetActive(false);

        // The +z edge: its left end meets the west wall's right end.
        BuildBlockType1* north = place({0, 1, 2}, 90);
        EXPECT_EQ(postRays(north->LeftBeam.get()), (std::vector<int>{1, 0, 0}))
            << "a corner, the wall to the right";
        EXPECT_EQ(postRays(west->RightBeam.get()), (std::vector<int>{0, 1, 0}))
            << "a corner, the wall to the left";
        // Now the west post's third ray meets this post at the shared corner, and the 2 for a post
        // takes the place of any wall result.
        north->LeftBeam->GetComponent<eng::Collider>()->setEnabled(true);
        EXPECT_EQ(postRays(west->RightBeam.get())[2], 2) << "a shown post at the same corner";
        // The next row puts its walls in the same places, so these have to be gone by then.
        for (eng::GameObject* wall : placed) {
            PullObjects::Return(wall, false);
        }
    }
}

// A cell built the way the snapping puts its pieces together: no piece's overlap box (the piece's box
// shrunk to 0.34 of its size, where the placement test looks for blockers) may reach another piece, or a
// finished house could not have been built.
TEST_F(BuildingPiecesContentTest, APieceOfABuiltCellLeavesRoomForTheOthers) {
    struct Placed {
        const char* name;
        eng::Vector3 at;
        float yaw;
    };
    // A cell is 4 wide, so walls stand at 2 from its centre, at height 1 on the foundation. The
    // roof is at 1 + 3 = 4, and the floor beside the foundation at 1 - 0.2 / 2 = 0.9. A door or
    // window takes exactly the position and yaw of the wall around it, and the candle shares x and
    // z with the table it stands on.
    const Placed cell[] = {
        {"WoodFoundation", {0, 0, 0}, 0},
        {"StoneFoundation", {0, 0, 4}, 0},
        {"WoodWall", {-2, 1, 0}, 0},
        {"WoodWallDoor", {0, 1, 2}, 90},
        {"WoodDoor", {0, 1, 2}, 90},
        {"WoodWallWindow", {2, 1, 0}, 180},
        {"WoodWindow", {2, 1, 0}, 180},
        {"WoodHalfWall", {0, 1, -2}, -90},
        {"StoneWall", {-2, 1, 4}, 0},
        {"StoneFence", {2, 1, 4}, 180},
        {"WoodRoof", {0, 4, 0}, 0},
        {"WoodFloor", {4, 0.9f, 0}, 0},
        {"WoodStairs", {0, 1, 8}, 0},
        {"BigInteriorBed", {-0.8f, 1, -0.5f}, 0},
        {"BigInteriorChest", {1, 1, 1.2f}, 0},
        {"BigInteriorTable", {0.9f, 1, -1}, 0},
        {"SmallInteriorCandle", {0.9f, 1.8f, -1}, 0},
        {"Bonfire", {0, 1, 4}, 0},
    };
    // An object blocks when either its tag or its name is in this list, so the list mixes the two.
    const std::set<std::string, std::less<>> blocking = {
        "House",    "Animal",   "StaticResource", "Clay", "NYGift",    "Iron",       "Sand",
        "BigStone", "BigTrees", "NormTrees",      "Bush", "Resources", "Environment"};
    std::vector<eng::GameObject*> pieces;
    // All pieces are put down before the first is tested, so each one is held against the whole
    // cell and not just against those listed before it.
    for (const Placed& p : cell) {
        eng::GameObject* obj = get(p.name);
        ASSERT_TRUE(obj) << p.name;
        obj->transform()->SetPositionAndRotation(p.at, eng::Quaternion::euler(0, p.yaw, 0));
        pieces.push_back(obj);
    }
    for (eng::GameObject* piece : pieces) {
        SCOPED_TRACE(piece->name());
        const BuildBlock* block = piece->GetComponent<BuildBlock>();
        if (dynamic_cast<const BuildBlockType2*>(block)) {
            continue;  // doors and windows are not overlap-tested
        }
        const eng::BoxCollider* box = piece->GetComponent<eng::BoxCollider>();
        // The centre is added without turning it, as the placement test does. That is right for
        // the pieces listed here because their box centres lie straight above the origin.
        const eng::Vector3 centre = piece->transform()->position() + box->center;
        // OverlapBox takes half sizes. At 0.34 of the full size, a side of 4 is searched over
        // 1.36, so the half size is 0.68.
        const eng::Vector3 half = box->size * (BuildBlock::blockSizeScale / 2 * 0.8f);
        for (eng::Collider* c : eng::Physics::OverlapBox(centre, half, piece->transform()->rotation())) {
            const eng::GameObject* o = c->gameObject();
            // Colliders on the root and on its direct children are taken as the piece's own; one
            // nested deeper would count as a neighbour and could block its own piece.
            if (o == piece || o->parent() == piece) {
                continue;
            }
            // A wall always comes before the door or window that fills it.
            if (dynamic_cast<const BuildBlockType1*>(block) &&
                dynamic_cast<const BuildBlockType2*>(c->gameObject()->GetComponentInParent<BuildBlock>())) {
                continue;
            }
            EXPECT_FALSE(blocking.contains(o->tag()) || blocking.contains(o->name()))
                << "blocked by " << o->path();
        }
    }
}

}  // namespace
