/*
 * Checks how felled resources are hidden, recorded and brought back, how objects and scenery are
 * culled by distance, and whether the shipped regions keep the rules this relies on. The
 * hand-built region has a root, a spawner and three oaks. Felling one records its id with a return
 * time on the play clock, and the spawner's check, which runs on game time, compares the two. The
 * play clock stands still here, so tests set it by hand and then step past a check. The distance
 * tests add a scenery list to the same region; the last group loads shipped scenes.
 */
#include "game/world/SpawnResourceController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/LODGroup.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/DistanceToResources.h"
#include "game/world/FindStaticObjects.h"
#include "game/world/ResourceObject.h"
#include "game/world/ResourcesCollection.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldEventRecords.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using List = std::vector<ResourceDespawed>;

constexpr int kOak = 2;  // a tree of the game's resource document, respawn 900

// A region root with its resource spawner over a few oaks, and the player's clock.
class SpawnResourceControllerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* root = eng::GameObject::Create("Island_1");
        island = root->AddComponent<SceneIsland>();
        island->Region = "Island_1";
        // Set by hand, since this root is put together in code and not loaded from a scene.
        SceneIsland::instance = island;
        spawner = eng::GameObject::Create("Spawner")->AddComponent<SpawnResourceController>();
        island->spawnResourceController = eng::Ref<SpawnResourceController>(spawner);
        // Gives ids 2000, 2001 and 2002 at x 0, 10 and 20. The thousands of an id carry the type,
        // and the spacing is what the distance tests measure by.
        for (int n = 0; n < 3; ++n) {
            oaks.push_back(oak(kOak * 1000 + n, {10.0f * n, 0, 0}));
        }
        // The starting point for the return times below: an oak felled now is due at 1000 + 900 =
        // 1900.
        MyPlayer::instance().statistic->time = 1000;
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Adds the object to the spawner's list, so it has to be called before the frame in which the
    // spawner starts and sorts out bad entries.
    ResourceObject* oak(int uniqueId, eng::Vector3 at, int typeId = kOak) {
        eng::GameObject* o = eng::GameObject::Create("Oak_" + std::to_string(uniqueId));
        o->transform()->setPosition(at);
        o->AddComponent<eng::BoxCollider>();
        auto* r = o->AddComponent<ResourceObject>();
        r->typeId = typeId;
        r->uniqueId = uniqueId;
        spawner->objects.emplace_back(r);
        return r;
    }

    ResourceManager& resources() { return MyPlayer::instance().resources; }
    Veldrin::Save::SaveDespawnedResources& saved() { return *ParseObjects::instance().DespawnedResources(); }

    // Hits the object empty with the game's definition.
    void fell(ResourceObject* r) {
        auto definition = ParseObjects::instance().resources()->GetResource(r->typeId);
        ASSERT_NE(definition, nullptr);
        auto action = resources().GetResourceCount(r->uniqueId, *definition);
        resources().DoAction(action, definition->name, 1e6f);
        ASSERT_TRUE(resources().CheckDespawn(r->uniqueId, action, *definition));
    }

    SceneIsland* island = nullptr;
    SpawnResourceController* spawner = nullptr;
    std::vector<ResourceObject*> oaks;
};

TEST_F(SpawnResourceControllerTest, AfterALoadTheDespawnedAreHiddenAtOnceAndTheDueComeBackAtTheFirstCheck) {
    // Each record is an object id with its return time. At clock 1000, oak 2001 has been due since
    // 900, while 2002 has to wait until 5000.
    saved().despawnResource = {{2001, 900}, {2002, 5000}};
    resources().SetDespawed(saved().despawnResource);
    // Lets the spawner start before the saved state is applied to its list.
    frames(1);
    spawner->Load();
    EXPECT_TRUE(oaks[0]->gameObject()->activeSelf());
    // Hidden although its time has passed: loading hides what has a record, and bringing back is
    // left to the check.
    EXPECT_FALSE(oaks[1]->gameObject()->activeSelf());
    EXPECT_FALSE(oaks[2]->gameObject()->activeSelf());

    step(4.9f);
    EXPECT_FALSE(oaks[1]->gameObject()->activeSelf());
    // Passes the five-second mark, so the check runs once. It shows 2001 and drops its record, and
    // 2002 keeps both its record and its hidden state.
    step(0.2f);
    EXPECT_TRUE(oaks[1]->gameObject()->activeSelf());
    EXPECT_EQ(oaks[1]->thisState, UniqueObject::ResourceState::ACTIVE);
    EXPECT_FALSE(oaks[2]->gameObject()->activeSelf());
    EXPECT_EQ(resources().GetDespawed(), (List{{2002, 5000}}));
}

TEST_F(SpawnResourceControllerTest, AnEmptiedObjectFadesOutAndReturnsWhenThePlayClockReachesItsTime) {
    frames(1);
    fell(oaks[0]);
    EXPECT_TRUE(oaks[0]->InStateChange);
    // Long enough for the fade to finish; until then the object is still shown and InStateChange
    // is set.
    step(2.1f);
    EXPECT_FALSE(oaks[0]->gameObject()->activeSelf());
    EXPECT_EQ(resources().GetDespawed(), (List{{2000, 1900}}));

    // The re-sent despawn of every check leaves it hidden and fades nothing.
    step(5);
    EXPECT_FALSE(oaks[0]->InStateChange);
    // Exactly the recorded time, so being equal counts as due. The object still stays hidden until
    // the next check runs.
    MyPlayer::instance().statistic->time = 1900;
    step(5);
    EXPECT_TRUE(oaks[0]->gameObject()->activeSelf());
    EXPECT_TRUE(resources().GetDespawed().empty());
}

TEST_F(SpawnResourceControllerTest, AnObjectUnderAHouseKeepsItsRecordAndComesBackOnceTheHouseIsGone) {
    frames(1);
    // Felled and faded out before the house exists, so the house affects the return and not the
    // despawn.
    fell(oaks[2]);
    step(2.1f);
    eng::GameObject* house = eng::GameObject::Create("Foundation");
    house->setTag("House");
    house->transform()->setPosition({20, 1, 0});
    // Six units wide and centred at x 20, so it lies right over the third oak.
    house->AddComponent<eng::BoxCollider>()->size = {6, 0.5f, 6};
    // Well past 1900, which leaves the house as the one reason for the oak to stay hidden.
    MyPlayer::instance().statistic->time = 5000;
    step(5);
    EXPECT_FALSE(oaks[2]->gameObject()->activeSelf());
    EXPECT_EQ(resources().GetDespawed().size(), 1u);
    // So a reload hides it again instead of showing it inside the house.
    spawner->Load();
    EXPECT_FALSE(oaks[2]->gameObject()->activeSelf());

    // The record was kept, so the next check finds the oak due again and needs no other trigger.
    eng::DestroyImmediate(house);
    step(5);
    EXPECT_TRUE(oaks[2]->gameObject()->activeSelf());
    EXPECT_TRUE(resources().GetDespawed().empty());
}

TEST_F(SpawnResourceControllerTest, ListedObjectsThatAreMissingOrNameNoResourceAreDropped) {
    // Numbered by the usual scheme for type 77, a type the resource document does not define, so
    // the type is what gets it dropped.
    ResourceObject* stray = oak(77000, {}, 77);
    ResourceObject* gone = oak(2005, {});
    eng::DestroyImmediate(gone->gameObject());
    frames(1);
    // Five were listed; the stray and the destroyed one are gone and the three oaks of the fixture
    // remain.
    EXPECT_EQ(spawner->objects.size(), 3u);
    EXPECT_TRUE(log.contains("names unknown resource 77"));
    EXPECT_TRUE(log.contains("is missing"));
    EXPECT_EQ(spawner->GetObjectsById(77000), nullptr);
    // Dropping an entry takes it off the list but leaves the object itself in the scene, still
    // shown.
    EXPECT_TRUE(stray->gameObject()->activeSelf());
}

// The culling centre and the region's scenery list.
class DistanceToResourcesTest : public SpawnResourceControllerTest {
protected:
    void SetUp() override {
        SpawnResourceControllerTest::SetUp();
        scenery = eng::GameObject::Create("Scenery")->AddComponent<FindStaticObjects>();
        island->StaticObjects = eng::Ref<FindStaticObjects>(scenery);
        // Left without its culling component, so that each test can first set up the distances or
        // the objects it should start with.
        centre = eng::GameObject::Create("Culling");
    }

    // Goes on the scenery list by hand, because these boulders have neither the layer nor the
    // component by which Set() would find them.
    eng::GameObject* boulder(float x) {
        eng::GameObject* o = eng::GameObject::Create("Boulder");
        o->transform()->setPosition({x, 0, 0});
        scenery->objects.emplace_back(o);
        return o;
    }

    FindStaticObjects* scenery = nullptr;
    eng::GameObject* centre = nullptr;
};

TEST_F(DistanceToResourcesTest, TheShowDistancesFollowTheViewDistance) {
    MyGameManager::cameraDistance(200);
    auto* culling = centre->AddComponent<DistanceToResources>();
    frames(1);
    // The limits are kept squared. Scenery uses the view distance as it is, 200 * 200 = 40000, and
    // resources use 0.8 of that square, 32000. At 400 the resource limit is the root of 128000,
    // about 357.77.
    EXPECT_FLOAT_EQ(culling->_sqrMaxDistanseResource, 32000.0f);
    EXPECT_FLOAT_EQ(culling->_sqrMaxDistanseStatic, 40000.0f);
    WorldEvents::UpdateCameraDistance(400);
    EXPECT_NEAR(std::sqrt(culling->_sqrMaxDistanseResource), 357.77f, 0.01f);
    EXPECT_FLOAT_EQ(culling->_sqrMaxDistanseStatic, 400.0f * 400.0f);
}

TEST_F(DistanceToResourcesTest, NearObjectsTakeTheirStateAndFarSceneryGoesEveryFifteenFrames) {
    centre->AddComponent<DistanceToResources>();
    frames(1);
    // 15 * 15 = 225, and 0.8 of it is 180, whose root is about 13.4. The oaks at 0 and 10 are
    // inside that and the one at 20 is outside; the boulders at 14 and 16 lie on either side of
    // 15.
    WorldEvents::UpdateCameraDistance(15);  // resources within 13.4, scenery within 15
    // Hide() sets the state as well as switching the object off, so switching it back on makes
    // state and visibility disagree. Culling has to settle that in favour of the state.
    oaks[1]->Hide();
    oaks[1]->gameObject()->SetActive(true);   // despawned, yet shown
    oaks[0]->gameObject()->SetActive(false);  // active, yet not shown
    oaks[2]->Hide();
    oaks[2]->gameObject()->SetActive(true);  // despawned and shown, but 20 away
    eng::GameObject* near = boulder(14);
    eng::GameObject* far = boulder(16);
    near->SetActive(false);

    frames(15);
    EXPECT_TRUE(oaks[0]->gameObject()->activeSelf());
    EXPECT_FALSE(oaks[1]->gameObject()->activeSelf());
    EXPECT_TRUE(oaks[2]->gameObject()->activeSelf());  // far resources are left as they are
    EXPECT_TRUE(near->activeSelf());
    EXPECT_FALSE(far->activeSelf());

    // Paused: no physics steps, so no culling once the last sample is out.
    eng::Time::setTimeScale(0);
    frames(15);
    // Puts the boulder at 14 a full 86 units away. It would vanish at the next sample, so its
    // staying shown proves that none was taken during the pause.
    centre->transform()->setPosition({100, 0, 0});
    frames(30);
    EXPECT_TRUE(near->activeSelf());
    eng::Time::setTimeScale(1);
    frames(15);
    EXPECT_FALSE(near->activeSelf());
}

TEST_F(DistanceToResourcesTest, TheSceneryListIsTheLevelOfDetailGroupsOnItsLayer) {
    eng::GameObject* parent = eng::GameObject::Create("Scenery");
    // Looked up by name, so the test does not depend on the number the layer has.
    const int layer = eng::LayerMask::NameToLayer("StaticBig");
    auto child = [&](const char* name, bool lod, int onLayer) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        o->setLayer(onLayer);
        if (lod) {
            o->AddComponent<eng::LODGroup>();
        }
        return o;
    };
    eng::GameObject* a = child("A", true, layer);
    child("B", false, layer);
    child("C", true, 0);
    eng::GameObject* d = child("D", true, layer);
    // An inactive group must still be listed, or scenery that culling had switched off would be
    // lost whenever the list is rebuilt.
    d->SetActive(false);
    scenery->Parent = eng::Ref<eng::GameObject>(parent);
    // A and D have both the layer and the component. B lacks the component and C is on another
    // layer, so two entries remain, in the order of the children.
    scenery->Set();
    ASSERT_EQ(scenery->objects.size(), 2u);
    EXPECT_EQ(scenery->objects[0].get(), a);
    EXPECT_EQ(scenery->objects[1].get(), d);
}

}  // namespace

namespace {

// The start island as it ships.
class IslandResources : public test::HeadlessTest {};

// A resource within the building check of a shipped piece (a craft station) would stay hidden at
// every respawn: the check is the game's own, run on every listed object of every shipped region.
TEST_F(IslandResources, NoShippedResourceStandsWithinTheBuildingCheckOfAShippedPiece) {
    for (const char* region : {"Island_1", "Island_1-Low", "Cave_Island_1_Tree", "Cave_Island_1_Tree-Low"}) {
        SCOPED_TRACE(region);
        ASSERT_TRUE(loadScene(region));
        frames(2);
        // True for the island and its Low variant but not for the caves, whose names start with
        // Cave. The caves are not required to have a bonfire or any resources.
        if (std::string_view(region).starts_with("Island_1")) {
            ASSERT_NE(eng::GameObject::Find("CraftStation_Bonfire"), nullptr)
                << "the check has a piece to meet";
        }
        // The true includes inactive objects, so a resource that is hidden when the scene loads is
        // checked too.
        const std::vector<ResourceObject*> resources = eng::FindObjectsOfType<ResourceObject>(true);
        EXPECT_FALSE(resources.empty() && std::string_view(region).starts_with("Island_1"));
        for (const ResourceObject* resource : resources) {
            EXPECT_FALSE(resource->CheckOnBuilding()) << resource->gameObject()->name();
        }
    }
}

TEST_F(IslandResources, EveryListedObjectIsAKnownResourceNumberedByItsIdOnThePlateau) {
    ASSERT_TRUE(loadScene("Island_1"));
    // Lets the scene's components start, so that their errors are in the log before it is
    // searched.
    frames(2);
    EXPECT_FALSE(log.contains("data error"));
    EXPECT_FALSE(log.contains("does not load"));
    ASSERT_NE(SceneIsland::instance, nullptr);
    SpawnResourceController* spawner = SceneIsland::instance->spawnResourceController.get();
    ASSERT_NE(spawner, nullptr);
    EXPECT_GE(spawner->objects.size(), 30u);
    auto definitions = ParseObjects::instance().resources();
    const int resourcesLayer = eng::LayerMask::NameToLayer("Resources");
    std::set<int> ids;
    std::set<WeaponType> tools;
    for (const eng::Ref<UniqueObject>& listed : spawner->objects) {
        UniqueObject* object = listed.get();
        ASSERT_NE(object, nullptr);
        SCOPED_TRACE(object->gameObject()->name());
        ASSERT_NE(object->ResourceObject.get(), nullptr);
        auto definition = definitions->GetResource(object->typeId);
        ASSERT_NE(definition, nullptr);
        tools.insert(definition->type);
        // Integer division recovers the type: 2001 / 1000 is 2. The last three digits tell objects
        // of one type apart.
        EXPECT_EQ(object->uniqueId / 1000, object->typeId);
        // insert() reports false for an id already in the set. A duplicate would matter because
        // requests by id go to the first match, and the second object could never be reached.
        EXPECT_TRUE(ids.insert(object->uniqueId).second) << "unique id " << object->uniqueId << " twice";
        EXPECT_EQ(object->gameObject()->tag(), "Resources");
        EXPECT_EQ(object->gameObject()->layer(), resourcesLayer);
        EXPECT_FALSE(object->gameObject()->GetComponents<eng::Collider>().empty());
        const ResourceObject& r = *object->ResourceObject;
        // The three material lists must have equal lengths, so that each normal material has an
        // outline and a dissolving partner.
        EXPECT_EQ(r.staticMat.size(), r.outlineMat.size());
        EXPECT_EQ(r.staticMat.size(), r.dissolvingMat.size());
        // On the flat plateau around (28, -28), not in the bay ahead of the spawn point.
        const eng::Vector3 at = object->transform()->position();
        EXPECT_FLOAT_EQ(at.y, 40);
        // Distance on the ground from the centre (28, -28); adding 28 to z is subtracting -28.
        EXPECT_LT(std::hypot(at.x - 28, at.z + 28), 80);
        EXPECT_FALSE(at.z > 12 && std::abs(at.x) < 24);
    }
    // Comparing whole sets means that each of the three tools has something to gather on the start
    // island, and that no resource asks for a fourth.
    EXPECT_EQ(tools, (std::set<WeaponType>{WeaponType::Hand, WeaponType::Axe, WeaponType::Pickaxe}));

    FindStaticObjects* scenery = SceneIsland::instance->StaticObjects.get();
    ASSERT_NE(scenery, nullptr);
    ASSERT_FALSE(scenery->objects.empty());
    const std::size_t listed = scenery->objects.size();
    // Rebuilds the stored list from the scene. An equal count shows that the list saved with the
    // island is not out of date.
    scenery->Set();
    EXPECT_EQ(scenery->objects.size(), listed) << "the list is every level-of-detail group on StaticBig";
    EXPECT_EQ(scenery->objects[0]->tag(), "StaticResource");
}

}  // namespace
