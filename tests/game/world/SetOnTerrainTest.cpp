/*
 * Checks two placement helpers: SetOnTerrain, which lands an object on the ground, and
 * SetUniqueIdResources, which numbers resource objects group by group. The landing tests lay slabs
 * whose tops are at known heights, call Set on a small box and compare its position and up
 * direction. A slab's tag decides whether it counts as ground, and a player in the scene can
 * override the landing spot. The numbering test builds groups of trees and rocks and reads their
 * ids back.
 */
#include "game/world/SetOnTerrain.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/UserControlPerson.h"
#include "game/world/ResourceObject.h"
#include "game/world/SetUniqueIdResources.h"
#include "game/world/UniqueIdGroupResources.h"
#include "game/world/UniqueObject.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using MEditor::Helper::SetOnTerrain;
using VeldrinClient::EditorHelper::SetUniqueIdResources;
using VeldrinClient::EditorHelper::UniqueIdGroupResources;

constexpr float kNear = 1e-3f;

class SetOnTerrainTest : public test::HeadlessTest {
protected:
    // A flat slab whose top is at `top`, centred at (x, z).
    eng::GameObject* slab(const std::string& tag, float x, float top, float z, float rotateX = 0) {
        eng::GameObject* obj = eng::GameObject::Create(tag);
        obj->setTag(tag);
        // The box is 1 high and centred on its transform, so a top at 10 needs a centre at 9.5.
        obj->transform()->setPosition({x, top - 0.5f, z});
        obj->transform()->setRotation(eng::Quaternion::euler(rotateX, 0, 0));
        obj->AddComponent<eng::BoxCollider>()->size = {20, 1, 20};
        return obj;
    }
    // The object carries a collider of its own, so a landing must not mistake the object itself
    // for ground.
    eng::GameObject* thing(eng::Vector3 at) {
        eng::GameObject* obj = eng::GameObject::Create("Bag");
        obj->transform()->setPosition(at);
        obj->AddComponent<eng::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        return obj;
    }
    void expectNear(eng::Vector3 a, eng::Vector3 b) {
        EXPECT_NEAR(a.x, b.x, kNear);
        EXPECT_NEAR(a.y, b.y, kNear);
        EXPECT_NEAR(a.z, b.z, kNear);
    }
};

TEST_F(SetOnTerrainTest, LandsOnTheHighestWalkableSurfaceAndNotOnOtherTags) {
    slab("Map", 0, 10, 0);
    slab("House", 0, 12, 0);
    slab("Untagged", 0, 14, 0);
    slab("Water", 0, 13, 0);
    // The tops are Map 10, House 12, Water 13 and Untagged 14. From 11 the bag has to rise to 12,
    // so the answer is neither the first surface below it nor the highest collider of all.
    eng::GameObject* bag = thing({1, 11, 2});
    SetOnTerrain::Set(bag, 10, false, 0, false);
    expectNear(bag->transform()->position(), {1, 12, 2});

    // A static resource higher still wins; the lift goes along the normal.
    slab("StaticResource", 0, 12.5f, 0);
    // The slab is flat, so its normal points straight up and the lift goes wholly into y: 12.5 +
    // 0.25 = 12.75.
    SetOnTerrain::Set(bag, 10, false, 0.25f, false);
    expectNear(bag->transform()->position(), {1, 12.75f, 2});
}

TEST_F(SetOnTerrainTest, TiltsToTheSlopeAndKeepsPoseWithoutGround) {
    slab("Map", 0, 10, 0, 20);
    eng::GameObject* bag = thing({0, 30, 0});
    SetOnTerrain::Set(bag, 10, true, 0, false);
    const eng::Vector3 up = bag->transform()->up();
    const eng::Vector3 normal = eng::Quaternion::euler(20, 0, 0) * eng::Vector3::up();
    expectNear(up, normal);
    // The slab turns about its centre at 9.5, so above that centre its surface lies 0.5 /
    // cos(20°), about 0.532, higher. The landing is near 10.03 rather than 10, hence the wider
    // tolerance.
    EXPECT_NEAR(bag->transform()->position().y, 10, 0.05f);

    // Far from any ground: where it was, its up unchanged.
    eng::GameObject* lost = thing({500, 5, 500});
    // A tilt of 30 degrees makes the check mean something: an object reset to upright would fail
    // it.
    lost->transform()->setRotation(eng::Quaternion::euler(0, 0, 30));
    const eng::Vector3 lostUp = lost->transform()->up();
    SetOnTerrain::Set(lost, 10, true, 0, false);
    expectNear(lost->transform()->position(), {500, 5, 500});
    expectNear(lost->transform()->up(), lostUp);
}

TEST_F(SetOnTerrainTest, ALandingFarFromThePlayerIsPulledToThePlayer) {
    slab("Map", 0, 10, 0);
    slab("House", 10, 13, 0);  // its floor covers x from 0 to 20
    eng::GameObject* player = eng::GameObject::Create("Player");
    player->AddComponent<UserControlPerson>();
    player->transform()->setPosition({0, 10, 0});

    // Within 2 units of the player it stays where it landed.
    eng::GameObject* near = thing({-1, 10.5f, 1});
    // At x = -1 it is clear of the house floor and lands on the map at 10, about 1.41 units from
    // the player.
    SetOnTerrain::Set(near, 10, true, 0, true);
    expectNear(near->transform()->position(), {-1, 10, 1});

    // On the house floor it would be some 6 units from the player: it goes to the player.
    eng::GameObject* far = thing({5, 11, 0});
    // The floor spot (5, 13, 0) is sqrt(25 + 9), about 5.83 units, from the player. The object
    // then takes the player's exact position, not the nearest point within range.
    SetOnTerrain::Set(far, 10, true, 0, true);
    expectNear(far->transform()->position(), {0, 10, 0});

    // Without the correction it stays on the floor.
    eng::GameObject* kept = thing({5, 11, 0});
    SetOnTerrain::Set(kept, 10, true, 0, false);
    expectNear(kept->transform()->position(), {5, 13, 0});
}

TEST_F(SetOnTerrainTest, ResourceGroupsContinueOneNumberingPerResourceId) {
    auto group = [](int type, int objects) {
        eng::GameObject* root = eng::GameObject::Create("Group");
        root->AddComponent<UniqueIdGroupResources>()->Type = type;
        for (int i = 0; i < objects; ++i) {
            eng::GameObject* child = eng::GameObject::Create("Tree");
            child->transform()->SetParent(root->transform());
            child->AddComponent<ResourceObject>();
        }
        return root;
    };
    auto ids = [](eng::GameObject* root) {
        std::vector<int> out;
        // Asking for the base type also finds the ResourceObjects. Inactive children are passed
        // over, which is why the last group yields one id for its two trees.
        for (UniqueObject* o : root->GetComponentsInChildren<UniqueObject>()) {
            out.push_back(o->uniqueId);
            EXPECT_EQ(o->typeId, root->GetComponent<UniqueIdGroupResources>()->Type);
        }
        return out;
    };
    eng::GameObject* firstTrees = group(7, 2);
    eng::GameObject* rocks = group(3, 1);
    eng::GameObject* moreTrees = group(7, 2);
    // An inactive object is not numbered.
    moreTrees->children()[1]->SetActive(false);

    auto* numbering = eng::GameObject::Create("Tools")->AddComponent<SetUniqueIdResources>();
    // Groups are found in the scene, not passed in. An id is type * 1000 plus a running count kept
    // for each type, so the rocks in between do not disturb the trees: 7000 and 7001 in the first
    // group, 7002 in the third.
    numbering->Set();
    EXPECT_EQ(ids(firstTrees), (std::vector<int>{7000, 7001}));
    EXPECT_EQ(ids(rocks), (std::vector<int>{3000}));
    EXPECT_EQ(ids(moreTrees), (std::vector<int>{7002}));
    // Counts the trees numbered over both groups of type 7, which is also the offset the next one
    // would get.
    EXPECT_EQ(numbering->counts[7], 3);

    EXPECT_EQ(SetUniqueIdResources::GetMinValue(7), 7000);
    // Each type has a block of 1000 ids, so type 7 ends at 7999 and a further id would fall into
    // the block of type 8.
    EXPECT_EQ(SetUniqueIdResources::GetMaxValue(7), 7999);
    EXPECT_EQ(SetUniqueIdResources::GetMinValue(0), 0);
    EXPECT_EQ(SetUniqueIdResources::GetMaxValue(0), 999);
}

}  // namespace
