/*
 * Checks the base spawner that the specific spawners build on: finding listed objects by id,
 * hiding and showing them, joining and leaving with world cells, and the timing of its repeating
 * check. A probe subclass stands in for a real one; it notes when the check is called and lets a
 * test name one id as despawned. World cell updates reach the spawner through the event system, so
 * the fixture resets that system around each test. The last test covers the objects' own search
 * for buildings nearby.
 */
#include "game/world/SpawnController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/world/UniqueObject.h"
#include "game/world/WorldEventRecords.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Records what the base spawner is asked, and the objects' calls.
class ProbeSpawner : public SpawnController {
    ENGINE_COMPONENT(ProbeSpawner)
public:
    static void reflect(eng::Reflector&) {}
    // Stores the game time and spawns nothing, so the number of entries is the number of checks
    // the base class has made.
    void CheckSpawn() override { checks.push_back(eng::Time::time()); }
    // The default of -1 matches none of the ids used here, so nothing counts as despawned until a
    // test sets one.
    bool isDespawned(int id) override { return id == despawnedId; }
    using SpawnController::HideStatickObject;
    using SpawnController::ShowStatickObject;
    using SpawnController::SpawnStatickObject;

    std::vector<float> checks;
    int despawnedId = -1;
};
ENGINE_REGISTER_COMPONENT(ProbeSpawner, SpawnController)

class SpawnControllerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Comes before the spawner is created: a reset after that could drop the new spawner's own
        // subscriptions along with the leftovers.
        Events::ResetForTests();
        engine().scenes().CreateScene("Island");
        spawner = eng::GameObject::Create("Spawner")->AddComponent<ProbeSpawner>();
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Puts one collider on the object and one on a child, so that switching colliders must reach
    // the children as well. Pass listed as false to leave the object off the spawner's list, for
    // tests that add it through a world cell update.
    UniqueObject* object(int uniqueId, eng::Vector3 at = {0, 0, 0}, bool listed = true) {
        eng::GameObject* o = eng::GameObject::Create("Object" + std::to_string(uniqueId));
        o->transform()->setPosition(at);
        eng::GameObject* part = eng::GameObject::Create("Part");
        part->transform()->SetParent(o->transform(), false);
        part->AddComponent<eng::SphereCollider>();
        o->AddComponent<eng::BoxCollider>();
        auto* u = o->AddComponent<UniqueObject>();
        u->uniqueId = uniqueId;
        if (listed) {
            spawner->objects.emplace_back(u);
        }
        return u;
    }

    static int enabledColliders(const UniqueObject* u) {
        int n = 0;
        // The true includes inactive children; without it a hidden object would count no
        // colliders.
        for (auto* c : u->gameObject()->GetComponentsInChildren<eng::Collider>(true)) {
            n += c->enabled() ? 1 : 0;
        }
        return n;
    }

    ProbeSpawner* spawner = nullptr;
};

TEST_F(SpawnControllerTest, RequestsByIdReachTheFirstLiveObjectWithIt) {
    UniqueObject* gone = object(5);
    UniqueObject* first = object(5);
    UniqueObject* second = object(5);
    // The list keeps its entry for the destroyed object, now a dead reference ahead of the two
    // live ones. The lookup has to step over it.
    eng::DestroyImmediate(gone->gameObject());

    EXPECT_EQ(spawner->GetObjectsById(5), first);
    spawner->HideStatickObject(5);
    EXPECT_EQ(first->thisState, UniqueObject::ResourceState::RESPAWN);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(second->thisState, UniqueObject::ResourceState::ACTIVE);

    // Show brings it back with its colliders, and leaves the state to the subclasses.
    first->SetCollider(false);
    spawner->ShowStatickObject(5);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // The box on the object and the sphere on its child.
    EXPECT_EQ(enabledColliders(first), 2);
    EXPECT_EQ(first->thisState, UniqueObject::ResourceState::RESPAWN);

    // An id nobody has: nothing happens, nothing is logged.
    log.clear();
    spawner->HideStatickObject(99);
    spawner->ShowStatickObject(99);
    spawner->SpawnStatickObject(99);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SpawnControllerTest, WorldCellUpdatesAddAndRemoveObjectsOfTheSpawnersKind) {
    UniqueObject* a = object(1, {}, false);
    UniqueObject* b = object(2, {}, false);
    spawner->despawnedId = 2;

    // The probe handles objects of type Unique, so an update for animals must pass it by.
    WorldEvents::UpdateWorldCell({a, b}, UniqueObjectType::Animal, true);
    EXPECT_TRUE(spawner->objects.empty());

    WorldEvents::UpdateWorldCell({a, b}, UniqueObjectType::Unique, true);
    // Adding the same object again is not filtered: a, b and a again make three entries. Removing
    // a afterwards must leave just b.
    WorldEvents::UpdateWorldCell({a}, UniqueObjectType::Unique, true);
    EXPECT_EQ(spawner->objects.size(), 3u);
    // A joining object that is despawned is hidden.
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(a->gameObject()->activeSelf());

    // One removal by id takes every entry with it.
    WorldEvents::UpdateWorldCell({a}, UniqueObjectType::Unique, false);
    ASSERT_EQ(spawner->objects.size(), 1u);
    EXPECT_EQ(spawner->objects[0].get(), b);
}

TEST_F(SpawnControllerTest, TheCheckRunsEveryFiveSecondsOfGameTimeFromCreation) {
    step(4.9f);
    EXPECT_TRUE(spawner->checks.empty());
    // Brings the total to 5.1 seconds, just past the first check. The 20 paused seconds add
    // nothing, and 5 more reach 10.1, past the second.
    step(0.2f);
    ASSERT_EQ(spawner->checks.size(), 1u);
    eng::Time::setTimeScale(0);
    step(20);
    EXPECT_EQ(spawner->checks.size(), 1u);
    eng::Time::setTimeScale(1);
    step(5);
    EXPECT_EQ(spawner->checks.size(), 2u);
}

TEST_F(SpawnControllerTest, ABuildingOnOrOverTheObjectIsFoundWithinTenUnitsOfItsLine) {
    // Stands away from the origin, so a search that ignored the object's position would miss the
    // houses placed around it.
    UniqueObject* u = object(1, {100, 0, 100});
    struct Case {
        const char* what;
        eng::Vector3 at;
        const char* tag;
        bool on;
    };
    // Distance is taken sideways from the vertical line through the object, so 50 units below
    // still counts. With boxes one unit wide, the house at 109 has its near face 8.5 away and the
    // one at 112 has it 11.5 away, on either side of the limit of ten. The tag decides too: a rock
    // in the same place as a house does not count.
    const Case cases[] = {
        {"a house over it", {100, 5, 100}, "House", true},
        {"a house 9 units aside", {109, 0, 100}, "House", true},
        {"a house 12 units aside", {112, 0, 100}, "House", false},
        {"a house below it", {100, -50, 100}, "House", true},
        {"a rock over it", {100, 5, 100}, "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* house = eng::GameObject::Create("Piece");
        house->setTag(c.tag);
        house->transform()->setPosition(c.at);
        house->AddComponent<eng::BoxCollider>()->size = {1, 1, 1};
        frames(1);
        EXPECT_EQ(u->CheckOnBuilding(), c.on);
        // Removed at once, so that the next case does not find this piece.
        eng::DestroyImmediate(house);
    }
}

}  // namespace
