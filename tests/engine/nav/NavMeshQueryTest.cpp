/*
 * Builds small navmeshes from box and triangle geometry and asks the static NavMesh functions
 * about them: paths, nearest points, area names. Each test hands a build source to
 * navtest::surface, after which the queries find the new mesh without being given the surface, so
 * the mesh must be in place before the first query. Area indices tie the parts together: a volume
 * or triangle is built with an index, and a query passes a mask with bit 1 << index set. Failed
 * builds and unknown names are checked through the captured log as well as the results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/engine/nav/NavGeometry.h"

namespace {

using eng::NavMesh;
using eng::NavMeshPath;
using eng::NavMeshPathStatus;
using eng::Vector3;

class NavQueries : public test::HeadlessTest {};

TEST_F(NavQueries, APathGoesRoundAWallAndNeverThroughIt) {
    navtest::surface(navtest::floor(true));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {5, 0, -5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // A straight path has two corners, its start and its end, so a third proves that the path
    // bends.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5, 0.2f);
    EXPECT_NEAR(path.corners.back().x, 5, 0.2f);
    // Round the wall's end (z = 6) plus the agent's radius: far longer than the 10 m straight line.
    EXPECT_GT(navtest::pathLength(path), 2 * std::hypot(5.0f, 11.0f) - 1);
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        // Corners alone could lie clear of the wall while the leg between them cuts through it, so
        // each leg is sampled about every twentieth of its length. If rounding makes the loop miss
        // t = 1, that point is still covered as the start of the next leg, or as the path's end
        // checked above.
        for (float t = 0; t <= 1; t += 0.05f) {
            const Vector3 p = Vector3::lerp(a, b, t);
            EXPECT_FALSE(std::abs(p.x) < 0.5f && p.z < 6.0f) << "a path point inside the wall: " << p;
        }
    }
}

TEST_F(NavQueries, EndsOffTheMeshOrBeyondReachGiveInvalidOrPartialPaths) {
    // Two floors with a gap between them: the far one is reached by no path.
    eng::NavBuildSource source = navtest::floor(false);
    // The target at x = 30 lies on this second island, so it can be found on the mesh though no
    // route leads there. That is what separates Partial from the Invalid case at x = 60.
    navtest::addBox(source, {30, -0.5f, 0}, {5, 0.5f, 5});
    navtest::surface(std::move(source));
    const struct {
        Vector3 from, to;
        bool found;
        NavMeshPathStatus status;
    } cases[] = {
        {{-5, 0, 0}, {5, 0, 0}, true, NavMeshPathStatus::Complete},
        {{-5, 0, 0}, {30, 0, 0}, true, NavMeshPathStatus::Partial},   // ends at the near floor's edge
        {{-5, 0, 0}, {60, 0, 0}, false, NavMeshPathStatus::Invalid},  // the target is off every mesh
        {{-5, 40, 0}, {5, 0, 0}, false, NavMeshPathStatus::Invalid},  // so is the source
    };
    for (const auto& c : cases) {
        NavMeshPath path;
        // A partial path also returns true, so the return value alone does not tell a caller that
        // the target was reached; only the status does.
        EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path), c.found) << c.to;
        EXPECT_EQ(path.status, c.status) << c.to;
        EXPECT_EQ(path.corners.empty(), !c.found) << c.to;
        if (c.status == NavMeshPathStatus::Partial) {
            // The last corner is the closest point that can be reached, not the requested target
            // at x = 30.
            EXPECT_NEAR(path.corners.back().x, 9.5f, 0.3f);
        }
    }
}

TEST_F(NavQueries, SamplePositionHonoursTheAreaMask) {
    // Water over the floor's x > 2 side.
    eng::NavBuildSource source = navtest::floor(false);
    // Centre 6 and half extent 4 along x cover 2 to 10. The last argument is the area index given
    // to the ground inside.
    source.volumes.push_back(eng::NavAreaVolume::box({6, 0, 0}, {4, 1, 10}, eng::Quaternion::identity(), 3));
    navtest::surface(std::move(source));
    const int water = NavMesh::GetAreaFromName("Water");
    const int walkable = NavMesh::GetAreaFromName("Walkable");
    // The volume above was built with a literal 3, so the masks below fit it only if the name
    // gives the same index.
    ASSERT_EQ(water, 3);
    // The same point over the water, x = 6, is tried with two reaches for dry ground. The edge at
    // x = 2 is 4 m off and half a metre down, about 4.03 m in all: within 5, out of reach at 1.
    const struct {
        Vector3 at;
        float maxDistance;
        int mask;
        bool hit;
        int hitMask;
        float hitX;  // where it lands
    } cases[] = {
        {{6, 0.5f, 0}, 1, NavMesh::AllAreas, true, 1 << water, 6},
        {{6, 0.5f, 0}, 1, 1 << water, true, 1 << water, 6},
        {{-6, 0.5f, 0}, 1, 1 << walkable, true, 1 << walkable, -6},
        {{6, 0.5f, 0}, 5, 1 << walkable, true, 1 << walkable, 2},  // the nearest dry ground, at the edge
        {{6, 0.5f, 0}, 1, 1 << walkable, false, 0, 0},             // none within a metre
        {{-6, 0.5f, 0}, 1, 1 << water, false, 0, 0},
        {{0, 0.5f, 0}, 1, 1 << NavMesh::GetAreaFromName("Dno"), false, 0, 0},  // an area nothing has
        {{0, 30, 0}, 1, NavMesh::AllAreas, false, 0, 0},
    };
    for (const auto& c : cases) {
        auto hit = NavMesh::SamplePosition(c.at, c.maxDistance, c.mask);
        ASSERT_EQ(hit.has_value(), c.hit) << c.at << " mask " << c.mask;
        if (hit) {
            EXPECT_TRUE(hit->hit);
            // The hit reports the bit of the area it landed on, not the mask that was asked for:
            // AllAreas over the water comes back as 1 << 3 = 8.
            EXPECT_EQ(hit->mask, c.hitMask) << c.at;
            EXPECT_NEAR(hit->position.x, c.hitX, 0.35f) << c.at;
            EXPECT_NEAR(hit->position.y, 0, 0.2f);
            // Distance is measured in three dimensions from the query point, so the half metre of
            // height counts.
            EXPECT_NEAR(hit->distance, Vector3::distance(hit->position, c.at), 1e-4f);
            EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
        }
    }
}

TEST_F(NavQueries, AreaNamesAndUnknownNames) {
    const struct {
        const char* name;
        int index;
    } cases[] = {{"Walkable", 0}, {"Not Walkable", 1}, {"Jump", 2},   {"Water", 3},
                 {"OnWater", 4},  {"Dno", 5},          {"water", -1}, {"", -1}};
    for (const auto& c : cases) {
        // Cleared for each name, so that a warning left by an earlier name cannot pass for this
        // one's.
        log.clear();
        EXPECT_EQ(NavMesh::GetAreaFromName(c.name), c.index) << c.name;
        // The warning and the -1 go together. Matching is by exact case, as "water" shows, and a
        // caller must test for -1 before shifting by the index.
        EXPECT_EQ(log.contains("no area named"), c.index < 0) << c.name;
    }
    // As an int, -1 has every bit set, so this mask lets each area through.
    EXPECT_EQ(NavMesh::AllAreas, -1);
}

TEST_F(NavQueries, BadGeometryIsSkippedOrLeavesNoMeshWithAWarning) {
    // Nothing walkable: an upright wall alone, and no source at all.
    eng::NavBuildSource wallOnly;
    // Both triangles lie in the plane z = 0 and make an upright sheet 4 wide and 3 high, with no
    // face turned upwards.
    wallOnly.addTriangle({0, 0, 0}, {0, 3, 0}, {4, 3, 0}, 0);
    wallOnly.addTriangle({0, 0, 0}, {4, 3, 0}, {4, 0, 0}, 0);
    // The null pointer stands for the second case, a source with no triangles; it is swapped for
    // an empty one before use.
    for (eng::NavBuildSource* source : {&wallOnly, static_cast<eng::NavBuildSource*>(nullptr)}) {
        log.clear();
        auto* s = navtest::surface(source ? *source : eng::NavBuildSource{}, "Empty");
        EXPECT_EQ(s->instance(), nullptr);
        EXPECT_EQ(s->origin(), eng::NavMeshOrigin::None);
        EXPECT_TRUE(log.contains("nothing to walk on"));
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5, NavMesh::AllAreas));
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
        eng::DestroyImmediate(s->gameObject());
    }

    // Degenerate and non-finite triangles among good ones: left out, said once, the rest builds.
    log.clear();
    eng::NavBuildSource mixed = navtest::floor(false);
    // Three points on one line enclose no area; the fourth bad triangle is a single point
    // repeated.
    mixed.addTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0);
    mixed.addTriangle({0, NAN, 0}, {1, 0, 0}, {0, 0, 1}, 0);
    mixed.addTriangle({INFINITY, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0);
    mixed.addTriangle({3, 0, 3}, {3, 0, 3}, {3, 0, 3}, 0);
    auto* s = navtest::surface(std::move(mixed));
    EXPECT_NE(s->instance(), nullptr);
    int warnings = 0;
    for (const auto& line : log.lines()) {
        // Adds one for each matching line, so the count tells one summary of all four triangles
        // from a warning for each.
        warnings += line.text.find("triangles left out") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.contains("4 triangles left out"));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 1, NavMesh::AllAreas));
}

}  // namespace
