/*
 * Checks the behaviour that build pieces share through their base class, from the axis picker and
 * the ray and overlap tests up to the ghost that becomes a built piece and the spawner that lists
 * it. Pieces come from the fixture in stages: model gives an object with a box that the test
 * initialises itself, ghost gives one being placed, and built gives one the spawner lists. A
 * ghost's colour and canBuild follow isInvalidPos and its placement rule after a physics step, so
 * tests that read them step first.
 */
#include "game/world/BuildBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Localization.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerItemsColection.h"
#include "game/world/BuildBlockMoving.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/FireObject.h"
#include "tests/game/world/BuildPieceFixture.h"

namespace {

using Veldrin::Building::BuildBlock;
using Veldrin::Building::BuildBlockMoving;
using Veldrin::Building::BuildingTemplate;

// One number serves as both the inventory item and the building template, which lets the removal
// test count the item before and after.
constexpr int kWoodFloor = 802;

const eng::Vector3 kFoundation{4, 1, 4};
// As wide as a foundation's side and thin along its own z, so it can stand along one edge.
const eng::Vector3 kWall{4, 3, 0.2f};

// Extends the common fixture with a helper for pieces that have more than one renderer, which the
// tint test needs to see that parts are coloured along with the root.
class BuildBlockTest : public test::BuildPieceTest {
protected:
    // A child of the piece with a renderer of its own material.
    static eng::MeshRenderer* part(BuildBlock* piece, const std::string& name, eng::Color color) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(piece->transform(), false);
        auto* renderer = o->AddComponent<eng::MeshRenderer>();
        renderer->color = color;
        return renderer;
    }
};

// Absolute values are compared but the sign of the winner is kept, so (-2, 1, 1) gives -x. An axis
// must be strictly larger to win; when x and y tie, the answer is taken from z, whatever its size.
TEST_F(BuildBlockTest, FindMaxValuePicksTheDominantAxisAndTiesFallToZ) {
    struct Case {
        eng::Vector3 v;
        eng::Vector3 expected;
    };
    // In (0.5, 0.5, 0.1) neither x nor y beats the other, so z wins with 0.1 and gives (0, 0, 1).
    // With z at 0 the same tie has no sign to return and the result is the zero vector, which
    // callers must expect.
    const std::vector<Case> cases = {
        {{0.2f, 0.9f, 0.5f}, {0, 1, 0}}, {{0.6f, 0.1f, -0.6f}, {0, 0, -1}}, {{0, 0, 0}, {0, 0, 0}},
        {{-2, 1, 1}, {-1, 0, 0}},        {{0.1f, -0.8f, 0.3f}, {0, -1, 0}}, {{0.5f, 0.5f, 0.1f}, {0, 0, 1}},
        {{0.5f, 0.5f, 0}, {0, 0, 0}},
    };
    BuildBlock* piece = model<BuildBlock>("WoodFoundation", kFoundation);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v);
        test::expectNear(piece->FindMaxValue(c.v), c.expected);
    }
}

// A ray from the piece's centre along +x, 10 long, past what the case puts there.
TEST_F(BuildBlockTest, CheckSideReportsNothingAnOrdinaryHitOrAnExcludedWord) {
    struct Hit {
        const char* name;
        float x;
        bool child = false;  // a child object of the piece
    };
    struct Case {
        const char* name;
        std::vector<Hit> hits;
        int expected;
        eng::Vector3 at{0, -0.5f, 0};  // where the piece's own 1 x 1 x 1 box stands
    };
    // The result is 0 for no hit, 1 for ordinary hits and -1 once a name contains an excluded
    // word. The Ground at 3 does not hide the WoodRoof at 6, so the check must go through the hits
    // along the ray and not stop at the nearest.
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"ordinary hits", {{"Ground", 3}, {"Rock", 6}}, 1},
        {"excluded word after an ordinary hit", {{"Ground", 3}, {"WoodRoof", 6}}, -1},
        {"excluded word as a substring", {{"StoneRoofCorner", 3}}, -1},
        {"the words are case-sensitive", {{"woodroof", 3}}, 1},
        {"beyond the length", {{"Ground", 3}, {"WoodRoof", 14}}, 1},
        {"the piece's own collider is skipped", {}, 0, {5, -0.5f, 0}},
        {"its children are not", {{"RoofTrim", 0.5f, true}}, -1},
    };
    const std::vector<std::string> excluded = {"Roof", "Stairs"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBlock* piece = model<BuildBlock>("WoodFoundation", {1, 1, 1}, c.at);
        // Children are left out of this list because they hang below the piece, which is destroyed
        // through its own entry.
        std::vector<eng::GameObject*> made{piece->gameObject()};
        for (const Hit& h : c.hits) {
            eng::GameObject* o = block(h.name, {0.2f, 2, 2}, {h.x, 0, 0});
            if (h.child) {
                o->transform()->SetParent(piece->transform(), true);
            } else {
                made.push_back(o);
            }
        }
        // The direction has length 2 on purpose: the roof at 14 must stay out of reach of a length
        // of 10, which would fail if the direction's length stretched the ray to 20.
        EXPECT_EQ(piece->CheckSide({0, 0, 0}, {2, 0, 0}, 10, excluded), c.expected);
        for (eng::GameObject* o : made) {
            eng::DestroyImmediate(o);
        }
    }
}

// A ghost at the origin with its box 4 x 1 x 4 (the overlap box reaches 1.36 to each side and 0.84 up).
TEST_F(BuildBlockTest, CheckCollisionTestsSameKindNeighboursThenTheOverlapBox) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        int listedKind;  // a built piece of this kind is listed at `listedAt`; -1 none
        eng::Vector3 listedAt;
        const char* sceneryName;  // a scenery box at (1, 0.5, 0); null none
        const char* sceneryTag;
        bool expected;
    };
    // True means blocked. Doors are judged by listed neighbours of their own kind and pass through
    // the tree, while a foundation is also stopped by what its box overlaps. The door at (0.6, 0,
    // 0.6) is about 0.85 away and blocks; at exactly 1 unit it no longer does, so the limit is
    // strict. A wall on the same spot is another kind and does not count.
    const std::vector<Case> cases = {
        {"a door beside another door", 2, 2, {0.6f, 0, 0.6f}, nullptr, "", true},
        {"a door one unit from another", 2, 2, {1, 0, 0}, nullptr, "", false},
        {"a door overlapping a tree", 2, -1, {}, "Tree", "BigTrees", false},
        {"a foundation overlapping a tree", 0, -1, {}, "Tree", "BigTrees", true},
        {"a foundation overlapping a bush by name", 0, -1, {}, "Bush", "Untagged", true},
        {"names must match whole", 0, -1, {}, "BushSmall", "Untagged", false},
        {"a foundation beside a wall of its spot", 0, 1, {0, 0, 0}, nullptr, "", false},
        {"a foundation on a foundation's spot", 0, 0, {0.5f, 0, 0}, nullptr, "", true},
    };
    // Each listed piece gets a fresh id, so no case can pick up another's piece by number.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBlock* piece =
            ghost<BuildBlock>(c.kind == 2 ? "WoodDoor" : "WoodFoundation", c.kind, kFoundation);
        std::vector<eng::GameObject*> made{piece->gameObject()};
        if (c.listedKind >= 0) {
            // Far below, so that only the listing can matter.
            BuildBlock* other = built<BuildBlock>("Listed", static_cast<std::uint8_t>(c.listedKind),
                                                  {1, 1, 1}, c.listedAt, ++id);
            made.push_back(other->gameObject());
            other->gameObject()->GetComponent<eng::BoxCollider>()->center = {0, -50, 0};
        }
        if (c.sceneryName) {
            made.push_back(block(c.sceneryName, {0.5f, 0.5f, 0.5f}, {1, 0.5f, 0}, c.sceneryTag));
        }
        EXPECT_EQ(piece->CheckCollision(), c.expected);
        // The list is emptied before the objects go, otherwise a neighbour from this case could
        // still be considered in the next one.
        spawner->buildings.clear();
        for (eng::GameObject* o : made) {
            eng::DestroyImmediate(o);
        }
    }
}

// The exemption reaches one level down. A part nested deeper counts as a foreign object, so the
// hierarchy of a model decides whether it can block itself.
TEST_F(BuildBlockTest, CheckCollisionSkipsThePieceAndItsDirectChildrenOnly) {
    BuildBlock* piece = ghost<BuildBlock>("WoodFoundation", 0, kFoundation);
    eng::GameObject* trim = block("Trim", {0.5f, 0.5f, 0.5f}, {1, 0.5f, 0}, "House");
    trim->transform()->SetParent(piece->transform(), true);
    EXPECT_FALSE(piece->CheckCollision());

    // This box spans x from -1.25 to -0.75, well inside the 1.36 reach. Being a child of the trim
    // and not of the piece is what makes it block.
    eng::GameObject* deeper = block("Post", {0.5f, 0.5f, 0.5f}, {-1, 0.5f, 0}, "House");
    deeper->transform()->SetParent(trim->transform(), true);
    EXPECT_TRUE(piece->CheckCollision());
}

// A ghost is red while its aim is invalid whatever its rule says, green once the aim is valid and the rule
// passes (checked every physics step); colliders and obstacles stay off until it is built.
TEST_F(BuildBlockTest, GhostLifeThenBuiltLife) {
    BuildBlock* piece = model<BuildBlock>("Wood", kFoundation);
    eng::GameObject* root = piece->gameObject();
    // The child's name marks it as the tint mesh; with it present, the tint goes to this mesh and
    // white switches it off.
    eng::GameObject* tintMesh = eng::GameObject::Create("ColorMesh");
    tintMesh->transform()->SetParent(piece->transform(), false);
    auto* tintRenderer = tintMesh->AddComponent<eng::MeshRenderer>();
    tintRenderer->color = {1, 1, 1, 0.4f};
    auto* door = eng::GameObject::Create("OpenDoorIn");
    door->transform()->SetParent(piece->transform(), false);
    auto* trigger = door->AddComponent<eng::BoxCollider>();
    // Makes the collider one that MyInit must leave on, in contrast to the root's solid box.
    trigger->isTrigger = true;
    auto* obstacle = root->AddComponent<eng::NavMeshObstacle>();
    auto* childObstacle = door->AddComponent<eng::NavMeshObstacle>();
    auto* fire = root->AddComponent<Veldrin::Building::FireObject>();

    // The arguments are the kind, the name and the unique id. The parts above must be attached
    // before this call, since it is what switches the colliders and obstacles off.
    piece->MyInit(0, "Wood", 777);
    EXPECT_EQ(piece->uniqueId, 777);
    // -1 stands for no attachment.
    EXPECT_EQ(piece->clickObjectId, -1);
    EXPECT_EQ(piece->buildType, 0);
    ASSERT_TRUE(piece->Moving);
    EXPECT_EQ(piece->Moving->buildBlock.get(), piece);
    EXPECT_FALSE(root->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(trigger->enabled()) << "triggers are not solid colliders";
    EXPECT_FALSE(obstacle->enabled());
    EXPECT_FALSE(childObstacle->enabled());
    // The language is fixed before the name is read, so that both sides of the comparison use the
    // same texts.
    Localization::instance().SetLanguage("EN", false);
    EXPECT_EQ(piece->GetName(), Localization::GetText("#GameIconWoodInfo"));
    // Without this check the comparison above would also pass if the lookup merely handed the key
    // back.
    EXPECT_NE(piece->GetName(), "#GameIconWoodInfo") << "the item's localised description";

    // Nothing has marked the aim as valid yet, so the first physics step must leave the ghost red.
    step(0.1f);
    EXPECT_FALSE(piece->canBuild);
    EXPECT_TRUE(tintMesh->activeSelf());
    EXPECT_EQ(tintRenderer->color.r, 1);
    EXPECT_EQ(tintRenderer->color.g, 0);
    EXPECT_FLOAT_EQ(tintRenderer->color.a, 0.4f) << "the material keeps its alpha";

    // Clearing the flag changes nothing by itself; canBuild and the colour follow in the step
    // after it.
    piece->isInvalidPos = false;
    step(0.1f);
    EXPECT_TRUE(piece->canBuild);
    EXPECT_EQ(tintRenderer->color.g, 1);
    EXPECT_EQ(tintRenderer->color.r, 0);

    // The record's values differ from those of the ghost (5 against 777, 3 against -1), so a field
    // that LoadObject forgot to take over would show.
    BuildingTemplate record;
    record.buildingUniqueId = 5;
    record.buildingId = 801;
    record.childId = 3;
    piece->LoadObject(0, "WoodFoundation", record);
    // One frame lets the removal of the moving component take effect before the test looks for it.
    frames(1);
    EXPECT_EQ(root->GetComponent<BuildBlockMoving>(), nullptr);
    EXPECT_FALSE(piece->Moving);
    EXPECT_EQ(root->name(), "WoodFoundation");
    EXPECT_EQ(piece->uniqueId, 5);
    EXPECT_EQ(piece->typeId, 801);
    EXPECT_EQ(piece->clickObjectId, 3);
    EXPECT_TRUE(piece->canBuild);
    EXPECT_FALSE(piece->isInvalidPos);
    EXPECT_TRUE(root->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(obstacle->enabled());
    EXPECT_TRUE(childObstacle->enabled());
    EXPECT_FALSE(tintMesh->activeSelf()) << "white hides the tint mesh";
    EXPECT_TRUE(fire->isEnable);
}

// No child is named as a tint mesh here, so the colour goes to the renderers themselves. A
// material may be shared with other pieces, and writing to it directly would recolour those too.
TEST_F(BuildBlockTest, WithoutATintMeshEveryRendererIsTintedAndSharedMaterialsAreCopied) {
    BuildBlock* piece = model<BuildBlock>("WoodWall", kWall);
    eng::MeshRenderer* own = piece->gameObject()->AddComponent<eng::MeshRenderer>();
    own->color = {0.5f, 0.5f, 0.5f, 0.7f};
    eng::MeshRenderer* plank = part(piece, "Plank", {1, 1, 1, 1});
    auto shared = std::make_shared<eng::Material>();
    shared->color = {0.3f, 0.3f, 0.3f, 0.9f};
    plank->sharedMaterials = {shared};
    eng::GameObject* other = eng::GameObject::Create("OtherWall");
    // A second user of the same material, standing for a neighbour that must not change when the
    // first wall is tinted.
    other->AddComponent<eng::MeshRenderer>()->sharedMaterials = {shared};

    piece->SetMaterialColor(0, 0, 1, 1);
    EXPECT_EQ(own->color.b, 1);
    EXPECT_EQ(own->color.r, 0);
    EXPECT_FLOAT_EQ(own->color.a, 0.7f);
    // Reading through material() gives what the plank draws with after tinting, while shared still
    // points at the common original. Blue is 1 in the first and 0.3 in the second.
    const eng::Material drawn = plank->material();
    EXPECT_EQ(drawn.color.b, 1);
    EXPECT_FLOAT_EQ(drawn.color.a, 0.9f);
    EXPECT_FLOAT_EQ(shared->color.b, 0.3f) << "the other wall keeps its colour";

    // White is an ordinary tint here: red becomes 1 and does not return to the original 0.3, and
    // the plank stays visible.
    piece->SetMaterialColor(1, 1, 1, 1);
    EXPECT_EQ(plank->material().color.r, 1);
    EXPECT_TRUE(plank->gameObject()->activeSelf()) << "only a tint mesh is hidden by white";
}

TEST_F(BuildBlockTest, SelectTwiceRemovesThePieceAndReturnsItsItem) {
    MyPlayer& player = MyPlayer::instance();
    // The item has to be in the inventory first, because spawning the building uses it up; the
    // count of 0 below confirms that.
    player.AddItem(PlayerItemsColection::ItemFoSave(kWoodFloor, 1), "World", false);
    player.BuildingSpawn(kWoodFloor, -1, {0, 0, 0}, 0);
    const auto records = player.buildings.GetBuildings();
    ASSERT_EQ(records.Count(), 1);
    const int id = records.begin()->first;
    EXPECT_EQ(player.items.GetItemCountByTemplateId(kWoodFloor), 0);

    BuildBlock* piece = model<BuildBlock>("WoodFloor", {4, 0.2f, 4});
    // The piece is made by hand, so this id is its only link to the player's record. Select uses
    // it to find what to remove.
    piece->uniqueId = id;
    piece->Select(true);
    EXPECT_TRUE(piece->isSelect);
    EXPECT_EQ(player.buildings.GetTemplate(id), kWoodFloor) << "the first tap only selects";

    piece->Select(true);
    // 0 is the answer for an id with no record, which shows the building is gone.
    EXPECT_EQ(player.buildings.GetTemplate(id), 0);
    EXPECT_EQ(player.items.GetItemCountByTemplateId(kWoodFloor), 1);

    piece->Select(false);
    EXPECT_FALSE(piece->isSelect);
}

// BuildObject acts on the canBuild of the last physics step, not on a fresh check, so the step and
// the two asserts must come before it.
TEST_F(BuildBlockTest, BuildObjectDestroysOnlyAGhostThatCannotBeBuilt) {
    // Held through Ref because a Ref reads as null once its object is destroyed, whereas a raw
    // pointer would dangle in the last checks.
    eng::Ref<BuildBlock> red(ghost<BuildBlock>("WoodFoundation", 0, kFoundation));
    eng::Ref<BuildBlock> green(ghost<BuildBlock>("WoodFoundation", 0, kFoundation, {10, 0, 0}));
    // The ghost helper leaves the aim valid, so just this one has to be spoiled.
    red->isInvalidPos = true;
    step(0.05f);
    ASSERT_FALSE(red->canBuild);
    ASSERT_TRUE(green->canBuild);
    red->BuildObject();
    green->BuildObject();
    // Destruction is completed at the end of a frame, so the Refs are read after one has passed.
    frames(1);
    EXPECT_FALSE(red);
    EXPECT_TRUE(green);
}

// The spawner's lookups over its list: by id (the first match), by radius around the reported position,
// and by kind within 1 unit of a point.
TEST_F(BuildBlockTest, SpawnerLookups) {
    BuildBlock* foundation = built<BuildBlock>("WoodFoundation", 0, kFoundation, {0, 0, 0}, 1);
    BuildBlock* wall = built<BuildBlock>("WoodWall", 1, kWall, {2, 1, 0}, 2, 1);
    BuildBlock* floor = built<BuildBlock>("WoodFloor", 3, {4, 0.2f, 4}, {6, 0, 0}, 3);
    BuildBlock* twin = built<BuildBlock>("WoodFloor", 3, {4, 0.2f, 4}, {30, 0, 0}, 3);
    // An empty entry must be skipped by the lookups below and not be dereferenced.
    spawner->buildings.emplace_back(nullptr);

    EXPECT_EQ(spawner->GetBuildBlock(2), wall);
    EXPECT_EQ(spawner->GetBuildBlock(3), floor) << "the first of a reused id";
    EXPECT_EQ(spawner->GetBuildBlock(9), nullptr);
    // The foundation is exactly 0.5 from the point and still counts. The wall stands at (2, 1, 0),
    // 1.8 away, but is found because its reported position is that of its foundation.
    EXPECT_EQ(spawner->GetBuildBlock(eng::Vector3{0.5f, 0, 0}, 0.5f),
              (std::vector<BuildBlock*>{foundation, wall}))
        << "a wall counts where its foundation stands; the radius is inclusive";
    EXPECT_EQ(spawner->GetBuildBlock(eng::Vector3{30, 0, 0}, 1), std::vector<BuildBlock*>{twin});

    struct Case {
        int kind;
        eng::Vector3 point;
        bool expected;
    };
    // Kind -1 accepts any piece. Here the wall's real place counts: (2.9, 1, 0) is 0.9 from (2, 1,
    // 0) and matches, but about 3.1 from its foundation. At (3, 1, 0) the distance is exactly 1
    // and fails, so this limit is strict, unlike the radius above.
    const std::vector<Case> cases = {
        {-1, {2.9f, 1, 0}, true}, {1, {2.9f, 1, 0}, true},    {3, {2, 1, 0}, false},   {0, {2, 1, 0}, false},
        {-1, {3, 1, 0}, false},   {3, {6, 0.5f, 0.5f}, true}, {-1, {15, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.point);
        EXPECT_EQ(spawner->CheckPosition(c.kind, c.point), c.expected);
    }
}

// The lookups stay right while most of a base is removed (the list closes its gaps on the way) and
// the rest keeps its spawn order.
TEST_F(BuildBlockTest, SpawnerLookupsHoldThroughManyRemovals) {
    for (int i = 0; i < 60; ++i) {
        built<BuildBlock>("WoodFoundation", 0, kFoundation, {4.0f * static_cast<float>(i), 0, 0}, 100 + i);
    }
    for (int i = 0; i < 60; ++i) {
        // Two of three pieces go, 40 of 60, leaving the ids 100, 103, 106 and so on up to 157.
        if (i % 3 != 0) {
            spawner->BuildingDespawn(100 + i);
        }
    }
    std::vector<int> order;
    for (const auto& piece : spawner->buildings) {
        // -1 marks an emptied slot, so a gap left in the list makes the comparison with the
        // expected order fail.
        order.push_back(piece ? piece->uniqueId : -1);
    }
    std::vector<int> expected;
    for (int i = 0; i < 60; i += 3) {
        expected.push_back(100 + i);
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(spawner->buildings.size(), expected.size());
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const bool kept = i % 3 == 0;
        BuildBlock* found = spawner->GetBuildBlock(100 + i);
        EXPECT_EQ(found != nullptr, kept);
        // The point is about 0.71 from its own piece, within the limit of 1, and over 3 from the
        // neighbours at a spacing of 4, so a removed piece cannot be covered for by the next one.
        EXPECT_EQ(spawner->CheckPosition(0, {4.0f * static_cast<float>(i) + 0.5f, 0, 0.5f}), kept);
    }
    // erase must return the entry after the removed one, as a standard container does, so that
    // loops can go on from it.
    auto next = spawner->buildings.erase(spawner->buildings.begin());
    ASSERT_NE(next, spawner->buildings.end());
    EXPECT_EQ((*next)->uniqueId, 103);
    EXPECT_EQ(spawner->GetBuildBlock(100), nullptr);
}

// Walls report the piece they stand on; a ring of walls (reused ids) ends as unattached.
TEST_F(BuildBlockTest, GetPositionFollowsWallsDownToWhatTheyStandOn) {
    BuildBlock* foundation = built<BuildBlock>("WoodFoundation", 0, kFoundation, {8, 0, 4}, 1);
    BuildBlock* wall = built<BuildBlock>("WoodWall", 1, kWall, {10, 1, 4}, 2, 1);
    // Two steps from the ground: id 3 stands on wall 2, which stands on foundation 1, so it must
    // report (8, 0, 4) as well.
    BuildBlock* upper = built<BuildBlock>("WoodWall", 1, kWall, {10, 4, 4}, 3, 2);
    BuildBlock* loose = built<BuildBlock>("WoodWall", 1, kWall, {30, 1, 4}, 4, 99);
    // Ids 5 and 6 name each other, 7 names itself, and 8 leads into the ring without being part of
    // it. Following them without a stop would never end.
    BuildBlock* ringA = built<BuildBlock>("WoodWall", 1, kWall, {40, 1, 4}, 5, 6);
    BuildBlock* ringB = built<BuildBlock>("WoodWall", 1, kWall, {44, 1, 4}, 6, 5);
    BuildBlock* self = built<BuildBlock>("WoodWall", 1, kWall, {48, 1, 4}, 7, 7);
    BuildBlock* onRing = built<BuildBlock>("WoodWall", 1, kWall, {40, 4, 4}, 8, 5);
    BuildBlock* floor = built<BuildBlock>("WoodFloor", 3, {4, 0.2f, 4}, {12, 4, 4}, 9, 2);

    test::expectNear(foundation->GetPosition(), {8, 0, 4});
    test::expectNear(wall->GetPosition(), {8, 0, 4});
    test::expectNear(upper->GetPosition(), {8, 0, 4});
    // A chain that reaches no foundation gives the zero vector, so the origin also means
    // unattached.
    test::expectNear(loose->GetPosition(), {0, 0, 0});
    test::expectNear(ringA->GetPosition(), {0, 0, 0});
    test::expectNear(ringB->GetPosition(), {0, 0, 0});
    test::expectNear(self->GetPosition(), {0, 0, 0});
    test::expectNear(onRing->GetPosition(), {0, 0, 0});
    test::expectNear(floor->GetPosition(), {12, 4, 4});  // only walls follow their attachment
    test::expectNear(wall->GetRealPosition(), {10, 1, 4});
}

// The attachment is looked up once and kept: a piece parked in the pool stays the attachment, a destroyed
// one reads as none and is looked up again by id.
TEST_F(BuildBlockTest, AKeptAttachmentSurvivesThePoolButNotDestruction) {
    BuildBlock* foundation = built<BuildBlock>("WoodFoundation", 0, kFoundation, {0, 0, 0}, 1);
    BuildBlock* wall = built<BuildBlock>("WoodWall", 1, kWall, {2, 1, 0}, 2, 1);
    // This first call resolves id 1 and makes the wall keep the result; the steps below depend on
    // it.
    ASSERT_EQ(wall->clickObject(), foundation);

    foundation->gameObject()->SetActive(false);
    // With the foundation off the list, a search by id could not find it, so the next check passes
    // on the kept reference alone.
    spawner->buildings.erase(spawner->buildings.begin());
    EXPECT_EQ(wall->clickObject(), foundation);

    // Takes over id 1 while the old foundation still exists, so the answer shows whether the kept
    // reference or a new search was used.
    BuildBlock* reused = built<BuildBlock>("WoodFoundation", 0, kFoundation, {20, 0, 0}, 1);
    eng::Destroy(foundation->gameObject());
    EXPECT_EQ(wall->clickObject(), reused) << "a piece about to be destroyed is not used";
    frames(1);
    EXPECT_EQ(wall->clickObject(), reused);

    eng::DestroyImmediate(reused->gameObject());
    EXPECT_EQ(wall->clickObject(), nullptr);
    test::expectNear(wall->GetPosition(), {0, 0, 0});
}

// A piece reused from the pool starts clean: no turn by hand, no attachment, its size read again.
TEST_F(BuildBlockTest, APooledPieceCarriesNothingIntoItsNextLife) {
    BuildBlock* foundation = built<BuildBlock>("WoodFoundation", 0, kFoundation, {0, 0, 0}, 1);
    BuildBlock* piece = ghost<BuildBlock>("WoodWall", 1, kWall);
    piece->SetClickObj(foundation);
    piece->autorotat = false;
    // Reading the size before the piece is parked matters: a size remembered now would be wrong
    // after the box changes below.
    test::expectNear(piece->blockSize(), kWall);
    ASSERT_EQ(piece->clickObject(), foundation);
    piece->gameObject()->SetActive(false);

    piece->gameObject()->GetComponent<eng::BoxCollider>()->size = {2, 3, 0.2f};
    piece->gameObject()->SetActive(true);
    // MyInit is where the old state is dropped, so a pooled piece must pass through it before it
    // is used again.
    piece->MyInit(1, "WoodWall", 31);
    EXPECT_TRUE(piece->autorotat);
    EXPECT_EQ(piece->clickObject(), nullptr);
    test::expectNear(piece->blockSize(), {2, 3, 0.2f});

    piece->SetClickObj(foundation);
    BuildingTemplate record;
    record.buildingUniqueId = 40;
    record.childId = 12;
    // Must be listed before the attachment is asked for, since the record holds just the id 12 and
    // the piece is searched by it.
    BuildBlock* other = built<BuildBlock>("WoodFoundation", 0, kFoundation, {8, 0, 0}, 12);
    piece->LoadObject(1, "WoodWall", record);
    EXPECT_EQ(piece->clickObject(), other) << "the record's attachment, not the ghost's";
}

// A missing collider counts as a box of zero size, so the checks have to cope with zero lengths
// and report no hit.
TEST_F(BuildBlockTest, APieceWithoutABoxHasZeroSizeAndItsTestsStillAnswer) {
    eng::GameObject* o = object("WoodStool", {0, 0, 0});
    auto* piece = o->AddComponent<BuildBlock>();
    piece->MyInit(7, "WoodStool", 9);
    // Its top lies at -1.5 + 0.5 = -1, below the piece, where a ray from a box without height does
    // not reach.
    block("Ground", {10, 1, 10}, {0, -1.5f, 0});
    test::expectNear(piece->blockSize(), {0, 0, 0});
    test::expectNear(piece->blockCenter(), {0, 0, 0});
    EXPECT_EQ(piece->CheckDown({"Roof"}), 0);
    EXPECT_EQ(piece->CheckBack({"Wall"}), 0);
    EXPECT_FALSE(piece->CheckCollision());
}

}  // namespace
