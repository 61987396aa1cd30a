/*
 * Drives navigation mesh agents frame by frame on a small floor and checks where they go, how they
 * turn and what they refuse. Each test builds a surface first, then places an agent on or off it,
 * sets a destination and steps frames, since movement and carving happen as frames run. The path
 * round a wall is told from the straight one by length: about 24 against 10.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavGeometry.h"

namespace {

using eng::NavMesh;
using eng::NavMeshAgent;
using eng::Vector3;

class NavAgents : public test::HeadlessTest {
protected:
    // The object is placed before the component is added, so the agent starts out at this spot and
    // not at the origin.
    NavMeshAgent* agent(Vector3 at) {
        auto* o = eng::GameObject::Create("Walker");
        o->transform()->setPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // Matches the wall of navtest::floor: centre x 0 with half width 0.5, and centre z -2 with
    // half length 8, so it ends at z = 6.
    static bool insideWall(Vector3 p) { return std::abs(p.x) < 0.5f && p.z < 6.0f; }
};

TEST_F(NavAgents, WalksRoundTheWallAndStopsWithinItsStoppingDistance) {
    navtest::surface(navtest::floor(true));
    const struct {
        float stoppingDistance;
        bool autoBraking;
    } cases[] = {{0, true}, {1.5f, true}, {0, false}};
    // The third case turns braking off and still has to come to rest at the target.
    for (const auto& c : cases) {
        NavMeshAgent* walker = agent({-5, 0, -5});
        walker->stoppingDistance = c.stoppingDistance;
        walker->autoBraking = c.autoBraking;
        walker->baseOffset = 1;
        ASSERT_TRUE(walker->isOnNavMesh());
        const Vector3 target{5, 0, -5};
        ASSERT_TRUE(walker->SetDestination(target));
        EXPECT_FALSE(walker->pathPending());
        EXPECT_TRUE(walker->hasPath());
        // Two legs round the wall's end are about 12 each, hypot(5, 11), so 20 rules out the
        // straight 10.
        EXPECT_GT(walker->remainingDistance(), 20);
        float fastest = 0;
        // Twenty seconds at 30 frames a second, enough to arrive and settle.
        for (int frame = 0; frame < 30 * 20; ++frame) {
            frames(1);
            const Vector3 p = walker->transform()->position();
            ASSERT_FALSE(insideWall(p)) << "frame " << frame << " at " << p;
            EXPECT_NEAR(p.y, 1, 0.2f);  // on the floor, baseOffset above it
            fastest = std::max(fastest, walker->velocity().magnitude());
        }
        const Vector3 end = walker->transform()->position();
        // The height is dropped, or baseOffset would count as one metre still to go.
        const float left = Vector3::distance({end.x, 0, end.z}, target);
        EXPECT_LE(left, c.stoppingDistance + 0.05f) << c.stoppingDistance;
        EXPECT_GE(left, c.stoppingDistance - 0.3f) << c.stoppingDistance;  // stops at it, not past it
        EXPECT_LE(walker->remainingDistance(), c.stoppingDistance + 0.05f);
        EXPECT_NEAR(walker->velocity().magnitude(), 0, 1e-4f);
        EXPECT_NEAR(fastest, walker->speed, 0.05f);
        EXPECT_NEAR(walker->destination().x, 5, 0.2f);
        // Taken away so that the next agent has the floor to itself.
        eng::DestroyImmediate(walker->gameObject());
    }
}

TEST_F(NavAgents, TurnsAtItsAngularSpeedAndStopsAndResumes) {
    navtest::surface(navtest::floor(false));
    NavMeshAgent* walker = agent({0, 0, 0});
    walker->acceleration = 1000;                      // at full speed at once
    ASSERT_TRUE(walker->SetDestination({-8, 0, 0}));  // behind its right shoulder: it faces +z
    frames(1);
    // One frame of 1/30 s at 120 degrees a second: 4 degrees of the 90 it has to turn.
    EXPECT_NEAR(walker->transform()->eulerAngles().y, 356, 0.1f);
    // With the first frame this makes 31, and 4 degrees each would be 124, more than the 90
    // needed.
    frames(30);
    EXPECT_NEAR(walker->transform()->eulerAngles().y, 270, 0.1f);

    walker->setIsStopped(true);
    // Leaves two frames for coming to rest before the position is recorded.
    frames(2);
    const Vector3 stoppedAt = walker->transform()->position();
    frames(10);
    EXPECT_EQ(walker->transform()->position(), stoppedAt);
    EXPECT_TRUE(walker->hasPath());
    walker->setIsStopped(false);
    frames(10);
    EXPECT_LT(walker->transform()->position().x, stoppedAt.x - 0.5f);

    // Not moving the object: the agent walks on, its object stays.
    walker->updatePosition = false;
    const Vector3 held = walker->transform()->position();
    frames(10);
    EXPECT_EQ(walker->transform()->position(), held);
    EXPECT_LT(walker->nextPosition().x, held.x - 0.5f);
}

TEST_F(NavAgents, OffTheMeshWarpAndSetDestinationSayWhy) {
    navtest::surface(navtest::floor(false));
    NavMeshAgent* walker = agent({50, 0, 50});
    EXPECT_FALSE(walker->isOnNavMesh());
    log.clear();
    // Asks five times over five frames, yet the warning below may appear just once.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(walker->SetDestination({1, 0, 1}));
        frames(1);
    }
    int warnings = 0;
    for (const auto& line : log.lines()) {
        warnings += line.text.find("not on a navigation mesh") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.contains("Walker"));

    EXPECT_FALSE(walker->Warp({40, 0, 0}));
    EXPECT_FALSE(walker->isOnNavMesh());
    // A refused warp must leave the object where it was.
    EXPECT_EQ(walker->transform()->position(), Vector3(50, 0, 50));
    ASSERT_TRUE(walker->Warp({2, 0.5f, 3}));
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_NEAR(Vector3::distance(walker->transform()->position(), {2, 0, 3}), 0, 0.2f);
    EXPECT_TRUE(walker->SetDestination({-2, 0, 3}));

    // Moved off by someone else: off the mesh again; a target off the mesh is refused.
    walker->transform()->setPosition({70, 0, 0});
    EXPECT_FALSE(walker->isOnNavMesh());
    walker->Warp({0, 0, 0});
    // The floor reaches only to z = 10, so this target is far off the mesh.
    EXPECT_FALSE(walker->SetDestination({0, 0, 60}));
}

TEST_F(NavAgents, ACarvingObstacleTurnsPathsAsideAndLeavesNoHoleWhenItGoes) {
    navtest::surface(navtest::floor(false));
    // A long box across the middle, open only past its end near z = 8.
    auto* block = eng::GameObject::Create("Crate");
    block->transform()->setPosition({0, 1, -2});
    auto* obstacle = block->AddComponent<eng::NavMeshObstacle>();
    // Centred at z = -2, a length of 16 reaches from -10 to 6, the same stretch as the wall in
    // navtest::floor.
    obstacle->size = {1, 2, 16};
    eng::NavMeshPath path;
    // Fills the shared path anew on each call, so the corners looked at further down belong to the
    // latest query.
    auto length = [&path] {
        EXPECT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {5, 0, -5}, NavMesh::AllAreas, path));
        return navtest::pathLength(path);
    };
    frames(1);
    EXPECT_NEAR(length(), 10, 0.3f);  // not carving: nothing changes

    obstacle->carving = true;
    // The carve takes effect as a frame runs, so one is stepped before asking for a path.
    frames(1);
    // The detour past z = 6 is about 24.2; one metre is allowed off that.
    EXPECT_GT(length(), 2 * std::hypot(5.0f, 11.0f) - 1);
    for (const Vector3& c : path.corners) {
        EXPECT_FALSE(std::abs(c.x) < 0.5f && c.z < 6.0f) << c;
    }
    // An agent set off before it moved is sent round too.
    NavMeshAgent* walker = agent({-5, 0, -5});
    ASSERT_TRUE(walker->SetDestination({5, 0, -5}));
    block->transform()->setPosition({0, 1, -1});  // further than its move threshold
    frames(1);
    EXPECT_GT(walker->remainingDistance(), 20);

    block->SetActive(false);
    frames(1);
    EXPECT_NEAR(length(), 10, 0.3f);
    // The agent's own path has to be straightened too, not just new queries: the detour would
    // still be over 20.
    EXPECT_LT(walker->remainingDistance(), 11);
}

}  // namespace
