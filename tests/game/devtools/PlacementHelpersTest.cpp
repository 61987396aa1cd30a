/*
 * Runs the placement helpers on small scenes built in code and checks the positions, child order,
 * ids and log lines they leave behind. The shared fixture makes parented objects, a flat ground
 * and numbered animals. Each test adds the helper component, sets its fields, calls its one entry
 * method and then reads the hierarchy back. Tests that scatter prefabs also replace one template
 * in a temporary content directory, which has to be in place before the base fixture starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/animals/AnimalObject.h"
#include "game/devtools/AddColorMesh.h"
#include "game/devtools/ChechPosition.h"
#include "game/devtools/SetOnGround.h"
#include "game/devtools/SetUniqueIdAnimals.h"
#include "game/devtools/SortToGrope.h"
#include "game/devtools/SwapOnPrefab.h"
#include "game/devtools/SwapPrefabOnIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using MEditor::Helper::SortToGrope;
using MEditor::Helper::SwapOnPrefab;
using VeldrinClient::EditorHelper::SetUniqueIdAnimals;

class PlacementHelpersTest : public test::HeadlessTest {
protected:
    // Parents first and moves afterwards, so `at` is a world position even under a parent that is
    // itself moved, as with the "Wall" piece at x = 10.
    eng::GameObject* child(eng::GameObject* parent, const std::string& name, eng::Vector3 at) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        o->transform()->setPosition(at);
        return o;
    }
    // The box is 1 high and centred half a unit under `top`, so its upper face lies at `top`:
    // ground(12) is centred at 11.5. It reaches 10 units each way along x and z.
    eng::GameObject* ground(float top) {
        eng::GameObject* g = eng::GameObject::Create("Ground");
        g->transform()->setPosition({0, top - 0.5f, 0});
        g->AddComponent<eng::BoxCollider>()->size = {20, 1, 20};
        return g;
    }
    // An id of 0 is how the cases describe an animal not numbered yet.
    AnimalObject* animal(int typeId, int uniqueId) {
        auto* a = eng::GameObject::Create("Animal")->AddComponent<AnimalObject>();
        a->typeId = typeId;
        a->uniqueId = uniqueId;
        return a;
    }
};

// Sunk by coeff below the ground point; with nothing below the object stays and the log says so.
TEST_F(PlacementHelpersTest, SetOnGroundSinksEachChildAndLeavesOneWithNothingBelow) {
    ground(12);
    eng::GameObject* holder = eng::GameObject::Create("Trees");
    auto* helper = holder->AddComponent<SetOnGround>();
    eng::GameObject* over = child(holder, "Tree", {1, 30, 1});
    // At x = 100 the child is far past the ground's edge at x = 10, so nothing lies under it.
    eng::GameObject* beside = child(holder, "Far", {100, 30, 0});
    helper->Set();
    // The ground point is at 12 and coeff keeps its default, so the expected 11.5 also pins that
    // default at 0.5.
    EXPECT_NEAR(over->transform()->position().y, 11.5f, 1e-4f);
    EXPECT_EQ(beside->transform()->position(), eng::Vector3(100, 30, 0));
    EXPECT_TRUE(log.contains("nothing below Trees/Far"));
}

// The second and third rocks are 0.5 and 0.9 from the first and count as on its spot; the fourth,
// 2 away, does not. The earliest child of a spot is the one that survives.
TEST_F(PlacementHelpersTest, ChechPositionDestroysChildrenOnAnEarlierChildsSpot) {
    eng::GameObject* holder = eng::GameObject::Create("Rocks");
    auto* helper = holder->AddComponent<ChechPosition>();
    for (eng::Vector3 at :
         {eng::Vector3(0, 0, 0), eng::Vector3(0.5f, 0, 0), eng::Vector3(0, 0, 0.9f), eng::Vector3(2, 0, 0)}) {
        child(holder, "Rock", at);
    }
    helper->Check();
    // Read straight after Check, so the destroyed children must already be out of the parent's
    // list. The rock at x = 2 then moves up from index 3 to index 1.
    ASSERT_EQ(holder->transform()->childCount(), 2);
    EXPECT_EQ(holder->transform()->GetChild(1)->position(), eng::Vector3(2, 0, 0));
    EXPECT_TRUE(log.contains("Check end. Destroy: 2"));
}

// One numbering run: `after` lists the expected ids in the same order as `before`, and `fails`
// tells whether an animal was left without an id.
struct NumberCase {
    const char* what;
    int maxCount;
    std::vector<std::pair<int, int>> before;  // (type, id) in search order
    std::vector<int> after;
    bool fails;
};

class SetUniqueIdAnimalsTest : public PlacementHelpersTest,
                               public ::testing::WithParamInterface<NumberCase> {};

// Ids saves may hold stay; the others take the free ids of their type's range, never the next type's.
TEST_P(SetUniqueIdAnimalsTest, NumbersWithinEachTypesRange) {
    const NumberCase& c = GetParam();
    std::vector<AnimalObject*> animals;
    // Creation order matters: it is the order in which the helper is expected to meet the animals,
    // and that decides who keeps a shared id and who gets the lower free one.
    for (auto [type, id] : c.before) {
        animals.push_back(animal(type, id));
    }
    auto* helper = eng::GameObject::Create("Helper")->AddComponent<SetUniqueIdAnimals>();
    helper->maxCount = c.maxCount;
    helper->Set();
    for (std::size_t i = 0; i < animals.size(); ++i) {
        EXPECT_EQ(animals[i]->uniqueId, c.after[i]) << c.what << ", animal " << i;
    }
    // Compared both ways, so a case that fits must not log the message either.
    EXPECT_EQ(log.contains("has no id left"), c.fails) << c.what;
}

// A type's ids run from type * maxCount + 1 to (type + 1) * maxCount: type 3 with 10000 starts at
// 30001, and type 1 with 2 has just 3 and 4. In "kept ids" the first holder of 30001 keeps it, the
// unnumbered animal takes 30002 and the duplicate gets 30003. In "type full" the third animal
// stays at 0, because 5 belongs to type 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetUniqueIdAnimalsTest,
    ::testing::Values(NumberCase{"fresh", 10000, {{3, 0}, {3, 0}, {5, 0}}, {30001, 30002, 50001}, false},
                      NumberCase{
                          "kept ids", 10000, {{3, 0}, {3, 30001}, {3, 30001}}, {30002, 30001, 30003}, false},
                      NumberCase{"another type's id", 10000, {{3, 50001}, {5, 0}}, {30001, 50001}, false},
                      NumberCase{"type full", 2, {{1, 0}, {1, 0}, {1, 0}, {2, 0}}, {3, 4, 0, 5}, true}));

TEST_F(PlacementHelpersTest, SortToGropeMovesTheNamedChildrenKeepingTheirPlace) {
    eng::GameObject* holder = eng::GameObject::Create("Scenery");
    eng::GameObject* group = eng::GameObject::Create("Group");
    // The group stands away from the origin so that keeping the world place differs from keeping
    // the local one.
    group->transform()->setPosition({10, 0, 0});
    auto* helper = holder->AddComponent<SortToGrope>();
    helper->strPrefix = "Tree";
    helper->Groupe = group->transform();
    child(holder, "Tree_01", {1, 2, 3});
    child(holder, "Rock", {0, 0, 0});
    // strPrefix is matched anywhere in the name, not just at its start, so this child moves too.
    child(holder, "BigTree", {4, 5, 6});
    helper->Sort();
    ASSERT_EQ(holder->transform()->childCount(), 1);
    EXPECT_EQ(holder->transform()->GetChild(0)->gameObject()->name(), "Rock");
    ASSERT_EQ(group->transform()->childCount(), 2);
    // The moved children arrive in reverse order: BigTree, last under the holder, comes first in
    // the group.
    EXPECT_EQ(group->transform()->GetChild(0)->gameObject()->name(), "BigTree");
    EXPECT_EQ(group->transform()->GetChild(1)->position(), eng::Vector3(1, 2, 3));
}

TEST_F(PlacementHelpersTest, DeltaScaleLogsTheAverageAndSaysWhenThereIsNothingToAverage) {
    eng::GameObject* holder = eng::GameObject::Create("Bushes");
    auto* helper = holder->AddComponent<SwapOnPrefab>();
    // Called before there are children, where an average would divide by zero; the helper must log
    // that case instead.
    helper->DeltaScale();
    EXPECT_TRUE(log.contains("Bushes has no children"));
    child(holder, "A", {})->transform()->setLocalScale({1, 2, 3});
    child(holder, "B", {})->transform()->setLocalScale({3, 2, 1});
    helper->DeltaScale();
    // The line holds the holder's name, the number of children and the average scale: (1+3)/2,
    // (2+2)/2, (3+1)/2.
    EXPECT_TRUE(log.contains("Bushes 2 2,2,2"));
}

}  // namespace

namespace {

class AddColorMeshTest : public PlacementHelpersTest {};

// An existing colour mesh is reused, renamed and put first, over the box of the piece's colliders.
TEST_F(AddColorMeshTest, RefitsTheExistingColourMeshOverThePiece) {
    eng::GameObject* piece = eng::GameObject::Create("Wall");
    piece->transform()->setPosition({10, 0, 0});
    auto* box = piece->AddComponent<eng::BoxCollider>();
    box->size = {4, 2, 1};
    box->center = {0, 1, 0};
    // Takes index 0 before the colour mesh is added, so the move to the front can be seen.
    child(piece, "Frame", {10, 0, 0});
    // "Old ColorMesh" only contains the name looked for, yet it must be reused and not joined by a
    // second mesh.
    eng::GameObject* old = child(piece, "Old ColorMesh", {0, 0, 0});
    piece->AddComponent<AddColorMesh>()->CreateColorMesh();
    EXPECT_EQ(piece->transform()->GetChild(0)->gameObject(), old);
    EXPECT_EQ(old->name(), "ColorMesh");
    // The piece at (10, 0, 0) plus the collider's centre (0, 1, 0) gives the position, and the
    // collider's size becomes the scale.
    EXPECT_EQ(old->transform()->position(), eng::Vector3(10, 1, 0));
    EXPECT_EQ(old->transform()->localScale(), eng::Vector3(4, 2, 1));
}

// With no mesh or collider there is no box to fit, so the existing colour mesh must keep its
// position and scale.
TEST_F(AddColorMeshTest, RefusesAPieceWithoutMeshOrCollider) {
    eng::GameObject* piece = eng::GameObject::Create("Empty");
    eng::GameObject* old = child(piece, "ColorMesh", {3, 3, 3});
    child(piece, "Other", {0, 0, 0});
    piece->AddComponent<AddColorMesh>()->CreateColorMesh();
    EXPECT_TRUE(log.contains("Empty has no mesh or collider"));
    EXPECT_EQ(old->transform()->position(), eng::Vector3(3, 3, 3));
    EXPECT_EQ(old->transform()->localScale(), eng::Vector3(1, 1, 1));
}

}  // namespace

namespace {

using MEditor::Helper::PutTemplates;
using MEditor::Helper::SwapPrefabOnIsland;

// With alpha at 1 no colour is larger, and the answer is "R" even when red is 0.2 or 0. With alpha
// at 0, green and blue tie at 0.9 and green wins as the earlier channel.
TEST(SwapPrefabOnIslandChannels, TheDominantChannelCountsAlphaAndBreaksTiesInOrder) {
    const struct {
        eng::Color colour;
        const char* channel;
    } cases[] = {{{0.2f, 0.9f, 0.9f, 1}, "R"},
                 {{0.2f, 0.9f, 0.9f, 0}, "G"},
                 {{1, 1, 1, 1}, "R"},
                 {{0, 0, 1, 0}, "B"},
                 {{0, 0, 0, 1}, "R"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SwapPrefabOnIsland::GetMaxChannel(c.colour), c.channel)
            << c.colour.r << "," << c.colour.g << "," << c.colour.b << "," << c.colour.a;
    }
}

// The shipped content with a small template of the test's own to scatter.
class SwapPrefabOnIslandTest : public PlacementHelpersTest {
protected:
    // The content is laid out before the base SetUp runs, so that contentDir() already names a
    // filled directory. Stone.xml is left out of the links to make room for the test's own file,
    // whose scale of 2 shows in the placed objects.
    void SetUp() override {
        content_.linkContentWithout("prefabs", "Stone.xml");
        content_.write("prefabs/Stone.xml", R"(<template><object name="Stone" scale="2,2,2"/></template>)");
        PlacementHelpersTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }
    test::TempDir content_;
};

TEST_F(SwapPrefabOnIslandTest, WeightedPickFollowsTheCounts) {
    const PutTemplates entry{"R", {{1, "a"}, {3, "b"}}};
    int b = 0;
    for (int i = 0; i < 4000; ++i) {
        b += SwapPrefabOnIsland::GetRandomObject(entry) == "b";
    }
    // Weights 1 and 3 give "b" three quarters of 4000 draws. The standard deviation is about 27,
    // so a margin of 150 makes a chance failure very unlikely.
    EXPECT_NEAR(b, 3000, 150);
    // An empty list, or one whose counts add up to 0, leaves nothing to draw and gives an empty
    // name.
    EXPECT_EQ(SwapPrefabOnIsland::GetRandomObject({"R", {}}), "");
    EXPECT_EQ(SwapPrefabOnIsland::GetRandomObject({"R", {{0, "a"}}}), "");
}

// Every cell of the grid gets its attempt, those along PointRU's edges too; off the "Map" ground
// nothing is placed.
TEST_F(SwapPrefabOnIslandTest, ScattersOverEveryCellOfTheGrid) {
    eng::GameObject* map = ground(0);
    map->setTag("Map");
    map->GetComponent<eng::BoxCollider>()->size = {40, 1, 40};
    // Covers -5 to 35 along x and z with its upper face at y = 0, so the whole grid from 0 to 30
    // has ground under it.
    map->transform()->setPosition({15, -0.5f, 15});
    eng::GameObject* polygon = eng::GameObject::Create("Polygon");
    // The polygon reaches one unit past the grid on each side, so no point of the grid falls
    // outside it.
    for (eng::Vector3 corner : {eng::Vector3(-1, 0, -1), eng::Vector3(31, 0, -1), eng::Vector3(31, 0, 31),
                                eng::Vector3(-1, 0, 31)}) {
        child(polygon, "Corner", corner);
    }
    eng::GameObject* parent = eng::GameObject::Create("Scattered");
    auto* helper = eng::GameObject::Create("Helper")->AddComponent<SwapPrefabOnIsland>();
    helper->newTestParent = parent->transform();
    helper->PoligonParent = polygon->transform();
    helper->PointLD = child(helper->gameObject(), "LD", {0, 0, 0})->transform();
    helper->PointRU = child(helper->gameObject(), "RU", {30, 0, 30})->transform();
    helper->itemInCell = 1;
    // The entry for "R" stands second and the first names another prefab, so finding only stones
    // shows that entries are chosen by channel and not by position.
    helper->Templates = {{"G", {{1, "prefabs/Nothing"}}}, {"R", {{1, "prefabs/Stone"}}}};
    helper->SwapAround();
    // A set, so that several stones in one cell count once. Dividing by 10 and truncating gives
    // the cell: a stone at x = 27 is in column 2.
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < parent->transform()->childCount(); ++i) {
        const eng::Transform* stone = parent->transform()->GetChild(i);
        EXPECT_EQ(stone->gameObject()->name(), "Stone");
        EXPECT_EQ(stone->localScale(), eng::Vector3(2, 2, 2));
        EXPECT_NEAR(stone->position().y, 0, 1e-3f);
        cells.insert(
            {static_cast<int>(stone->position().x / 10), static_cast<int>(stone->position().z / 10)});
    }
    EXPECT_EQ(cells.size(), 9u);
    EXPECT_TRUE(cells.count({2, 2})) << "the corner cell at PointRU";
    EXPECT_TRUE(log.contains("SwapPrefabOnIsland End"));

    // Only the tag changes before the second run, so an unchanged child count shows that ground
    // without "Map" takes no stones.
    map->setTag("Untagged");
    const int placed = parent->transform()->childCount();
    helper->SwapAround();
    EXPECT_EQ(parent->transform()->childCount(), placed);
}

}  // namespace
