/*
 * Wakes a region root built in code and checks what SceneIsland does at that moment: it publishes
 * itself as the static instance, finds the region's definition, creates the player and places it.
 * The placement draws on state outside the root, namely the SceneLoading mode, the region stored
 * in the save data and the bed held by MyPlayer, so a test sets these before it wakes the root.
 * One parameterised test runs a table of placements; the rest cover the published region, an empty
 * name, the low-quality character and content that has no player template.
 */
#include "game/world/SceneIsland.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneLoading.h"
#include "game/core/SceneTemplate.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

// The three places differ in position, so a player put at the wrong one cannot pass. The spawn and
// gate turns differ as well, while a bed has no turn of its own.
const Vector3 kSpawn{1, 40, 2};
const Vector3 kSpawnTurn{0, 90, 0};
const Vector3 kGatePoint{5, 41, 6};
const Vector3 kGateTurn{0, 45, 0};
const Vector3 kBed{3, 40, 3};

// Same turn, whichever sign the quaternion carries.
bool sameTurn(Quaternion a, Quaternion b) {
    // For unit quaternions this is the cosine of half the angle between the turns, and q and -q
    // are the same turn, hence the absolute value. The 90 and 45 degree turns used here give
    // cos(22.5°), about 0.924, far outside the tolerance.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::abs(std::abs(dot) - 1) < 1e-4f;
}

// A region root made in code: a ground at height 10, a spawn point, gate points, a parent for the player.
class RegionRootTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
    }

    // The pose is set after the parent, so the values passed in are the final ones whatever
    // parenting does to the transform.
    eng::GameObject* child(eng::GameObject* parent, const std::string& name, Vector3 at = {},
                           Vector3 turn = {}) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(parent->transform());
        o->transform()->setPosition(at);
        o->transform()->setRotation(Quaternion::euler(turn));
        return o;
    }

    // Wakes the root once its fields are set, as a loaded scene would.
    SceneIsland* makeRegion(const std::string& region, const std::vector<std::string>& gatePoints) {
        eng::GameObject* root = eng::GameObject::Create("Region");
        root->SetActive(false);
        auto* island = root->AddComponent<SceneIsland>();
        island->Region = region;
        island->groundPlane = eng::Ref<eng::GameObject>(child(root, "Ground", {0, 10, 0}));
        island->SpawnPoint = eng::Ref<eng::GameObject>(child(root, "SpawnPoint", kSpawn, kSpawnTurn));
        island->PlayerParent = eng::Ref<eng::GameObject>(child(root, "Player"));
        eng::GameObject* points = child(root, "GatePoints");
        for (const std::string& name : gatePoints) {
            island->GateSpawnPoints.emplace_back(child(points, name, kGatePoint, kGateTurn));
        }
        // Waking does all the work at once: the tests read the player and its position right after
        // makeRegion returns, without running a frame.
        root->SetActive(true);
        return island;
    }

    // Call this before makeRegion, because the mode and the region left are read while the root
    // wakes.
    void arriveBy(SceneLoading::spawnMode mode, const std::string& from) {
        eng::GameObject* screen = eng::GameObject::Create("SceneLoading");
        screen->AddComponent<SceneLoading>()->SpawnMode = mode;
        ParseObjects::instance().Temp()->playerRegion = from;
    }
};

// One row of the placement table: how the player arrives, which gate points and bed exist, and
// where it must end up. The what field also becomes the test's name, so it must be unique and made
// of letters, digits and underscores only.
struct Placement {
    const char* what;
    bool throughGate;
    std::vector<std::string> gatePoints;
    std::string cameFrom;
    Vector3 bed;
    std::string bedRegion;
    enum { GatePoint, Bed, Spawn } expected;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in Placement's
// namespace. Without it a failure would print the struct as raw bytes.
void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.what;
}

class PlayerPlacement : public RegionRootTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlayerPlacement, PutsThePlayerAtTheGatePointTheBedOrTheSpawnPoint) {
    const Placement& c = GetParam();
    arriveBy(c.throughGate ? SceneLoading::spawnMode::GATE : SceneLoading::spawnMode::SPAWNPOINT, c.cameFrom);
    // MyPlayer is reached through a shared instance, so each row writes both bed fields, even when
    // it wants no bed.
    MyPlayer::instance().bedPosition = c.bed;
    MyPlayer::instance().bedRegion = c.bedRegion;

    SceneIsland* island = makeRegion("Island_1", c.gatePoints);

    ASSERT_EQ(SceneIsland::instance, island);
    eng::GameObject* player = island->player.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->parent(), island->PlayerParent.get()) << "hung under PlayerParent";
    EXPECT_EQ(island->thirdPersonCharacter.get(), player->GetComponent<ThirdPersonCharacter>());
    // The limit lies 100 below the ground object: at height 10 that is -90.
    EXPECT_EQ(player->GetComponent<UserControlPerson>()->fallLimit, 10 - 100);

    const Vector3 at = player->transform()->position();
    const Quaternion turn = player->transform()->rotation();
    switch (c.expected) {
        case Placement::GatePoint:
            EXPECT_EQ(at, kGatePoint);
            EXPECT_TRUE(sameTurn(turn, Quaternion::euler(kGateTurn)));
            break;
        case Placement::Bed:
            EXPECT_EQ(at, kBed);
            // The bed supplies a position only, so the player stands there unturned.
            EXPECT_TRUE(sameTurn(turn, Quaternion::identity()));
            break;
        case Placement::Spawn:
            EXPECT_EQ(at, kSpawn);
            EXPECT_TRUE(sameTurn(turn, Quaternion::euler(kSpawnTurn)));
            break;
    }
}

// A gate point is matched by name: "Spawn_Point_" followed by the region the player left. Leaving
// Cave_Island_1_Tree finds the second entry, leaving Island_3 finds none.
const std::vector<std::string> kPoints = {"Spawn_Point_Island_2", "Spawn_Point_Cave_Island_1_Tree"};

// Together the rows fix an order of choice. A matching gate point wins, but only on arrival
// through a gate; next comes the bed, if it is not at the origin and its region is the one loaded;
// the spawn point is last. In BedInAnotherRegion the bed lies in Island_2 while Island_1 is
// loaded, so the player goes to the spawn point.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPlacement,
    ::testing::Values(Placement{"GatePointOfTheRegionLeft", true, kPoints, "Cave_Island_1_Tree", kBed,
                                "Island_1", Placement::GatePoint},
                      Placement{"GateWithoutAPointForTheRegionLeftFallsBackToTheBed", true, kPoints,
                                "Island_3", kBed, "Island_1", Placement::Bed},
                      Placement{"GateIntoARegionWithoutGatePoints",
                                true,
                                {},
                                "Cave_Island_1_Tree",
                                {},
                                "Island_1",
                                Placement::Spawn},
                      Placement{"SpawnModeIgnoresGatePoints", false, kPoints, "Cave_Island_1_Tree", kBed,
                                "Island_1", Placement::Bed},
                      Placement{"BedInAnotherRegion", false, kPoints, "", kBed, "Island_2", Placement::Spawn},
                      Placement{"BedAtTheOriginIsNoBed", false, kPoints, "", Vector3{0, 0, 0}, "Island_1",
                                Placement::Spawn}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.what); });

TEST_F(RegionRootTest, PublishesTheRegionAndItsDefinitionAndClearsTheMenuStartFlag) {
    // Set beforehand so that the check further down proves the waking region cleared it.
    SceneLoader::LoadedInMenu = true;
    SceneIsland* island = makeRegion("Cave_Island_1_Tree", {});
    EXPECT_EQ(SceneIsland::CurrentRegion(), "Cave_Island_1_Tree");
    ASSERT_NE(island->CurrentScene, nullptr);
    EXPECT_EQ(island->CurrentScene->name, "Cave_Island_1_Tree");
    EXPECT_FALSE(SceneLoader::LoadedInMenu);
    // The frame after this lets the destruction finish. The static instance must then be null, and
    // CurrentRegion must answer with an empty string although no region is left to ask.
    eng::Destroy(island->gameObject());
    frames(1);
    EXPECT_EQ(SceneIsland::instance, nullptr);
    EXPECT_EQ(SceneIsland::CurrentRegion(), "");
}

// An empty name leaves the region without a definition, but that must not stop the rest of the
// waking: the player still appears at the spawn point.
TEST_F(RegionRootTest, EmptyRegionNameIsLoggedAndThePlayerIsStillMade) {
    SceneIsland* island = makeRegion("", {});
    EXPECT_TRUE(log.contains("Missing region name"));
    EXPECT_EQ(island->CurrentScene, nullptr);
    ASSERT_NE(island->player.get(), nullptr);
    EXPECT_EQ(island->player->transform()->position(), kSpawn);
}

TEST_F(RegionRootTest, PixelWorldMakesTheLowCharacter) {
    // The flag is static and outlives the test. It is needed only while the root wakes, and it is
    // put back before the first ASSERT, which could leave the test early and pass the low setting
    // on to later ones.
    QualityManager::isLow = true;
    SceneIsland* island = makeRegion("Island_1", {});
    QualityManager::isLow = false;
    ASSERT_NE(island->player.get(), nullptr);
    EXPECT_EQ(island->player->name(), "PersonCharacter-Low(Clone)");
    EXPECT_EQ(island->player->tag(), "Player");
}

// Content without the player's template.
class RegionWithoutPlayerTemplate : public RegionRootTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override {
        // Defines the region itself, so the lookup of Island_1 has an entry to find and the
        // player's template is what this content lacks.
        content.write("data/scenes.xml",
                      "<scene_templates><scene_template name=\"Island_1\"/></scene_templates>");
        return content.path();
    }
    // Mutable because contentDir is const in the base, yet has to write a file here.
    mutable test::TempDir content;
};

TEST_F(RegionWithoutPlayerTemplate, SaysSoAndGoesOnWithoutAPlayer) {
    SceneIsland* island = makeRegion("Island_1", {});
    EXPECT_EQ(SceneIsland::instance, island);
    EXPECT_EQ(island->player.get(), nullptr);
    EXPECT_TRUE(log.contains("the player template did not load"));
    // Runs updates with a null player, so the region's per-frame work has to cope with having
    // none.
    frames(2);
}

}  // namespace
