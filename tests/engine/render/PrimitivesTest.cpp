/*
 * Builds each primitive mesh and checks its counts, bounds, normals and winding, then checks that
 * bad arguments give a null mesh and a logged reason. The tables hold a function that makes the
 * mesh beside the values expected of it, so the call runs inside the loop, under the trace that
 * names its row. Two helpers hold the rules shared by the shapes: one for the structure of the
 * mesh, one for its bounds.
 */
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace {

using eng::Mesh;
using eng::Primitives;
using eng::Vector3;

// Every index in range, one normal and uv per position, unit normals, and each triangle facing the
// side its vertex normals point to.
void expectWellFormed(const Mesh& mesh) {
    // The array sizes are checked first because the loops below index normals by vertex. A failed
    // ASSERT leaves only this helper; the calling test goes on to its bounds check.
    ASSERT_EQ(mesh.normals.size(), mesh.vertexCount());
    ASSERT_EQ(mesh.uvs.size(), mesh.vertexCount());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const Vector3& n : mesh.normals) {
        ASSERT_NEAR(n.magnitude(), 1.0f, 1e-5f);
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Must come before the lookups below, which would read outside the arrays with a bad
        // index.
        ASSERT_LT(std::max({a, b, c}), mesh.vertexCount());
        // The cross product of two edges is as long as twice the triangle's area, so zero means a
        // degenerate one, and its direction follows the winding.
        const Vector3 face =
            Vector3::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        ASSERT_GT(face.magnitude(), 0.0f) << "triangle " << t / 3 << " has no area";
        const Vector3 normals = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        // On curved shapes the vertex normals differ from the face's, so they need only point to
        // the same side, not agree exactly.
        ASSERT_GT(Vector3::dot(face, normals), 0.0f) << "triangle " << t / 3 << " faces inward";
    }
}

void expectBounds(const Mesh& mesh, Vector3 lo, Vector3 hi) {
    const float eps = 1e-4f;
    EXPECT_NEAR(mesh.bounds().min().x, lo.x, eps);
    EXPECT_NEAR(mesh.bounds().min().y, lo.y, eps);
    EXPECT_NEAR(mesh.bounds().min().z, lo.z, eps);
    EXPECT_NEAR(mesh.bounds().max().x, hi.x, eps);
    EXPECT_NEAR(mesh.bounds().max().y, hi.y, eps);
    EXPECT_NEAR(mesh.bounds().max().z, hi.z, eps);
}

TEST(Primitives, EachShapeHasItsCountsBoundsAndOutwardUnitNormals) {
    struct Row {
        const char* shape;
        std::function<std::shared_ptr<Mesh>()> make;
        std::size_t vertices, triangles;
        Vector3 lo, hi;
    };
    // Worked counts: the sphere has 5 x 9 = 45 vertices and 8 x 6 = 48 triangles; the capsule's 3
    // + 1 + 3 = 7 bands need 8 rows of vertices. The plane's 5 cells a side give 6 x 6 = 36
    // vertices and 5 x 5 x 2 = 50 triangles.
    const Row rows[] = {
        {"box",
         [] {
             // Each of the six faces has four vertices of its own, as a shared corner could hold
             // only one normal: 24 vertices, 12 triangles. Sizes are full lengths centred on the
             // origin, so 2 runs from -1 to 1.
             return Primitives::box({2, 4, 6});
         },
         24,
         12,
         {-1, -2, -3},
         {1, 2, 3}},
        // (rings + 1) rows of (segments + 1); one triangle per quad at each pole.
        {"sphere",
         [] { return Primitives::sphere(2, 8, 4); },
         5 * 9,
         8 * (2 * 4 - 2),
         {-2, -2, -2},
         {2, 2, 2}},
        // Two caps of 3 bands and the straight band between them.
        {"capsule",
         [] { return Primitives::capsule(0.5f, 3, 8, 3); },
         8 * 9,
         8 * (2 * 7 - 2),
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f}},
        // Too short for a straight part: the equators meet, no band of no area between them.
        {"short capsule",
         [] { return Primitives::capsule(1, 1, 8, 3); },
         7 * 9,
         8 * (2 * 6 - 2),
         {-1, -1, -1},
         {1, 1, 1}},
        {"cylinder",
         [] { return Primitives::cylinder(1, 2, 8); },
         2 * 9 + 2 * 10,
         4 * 8,
         {-1, -1, -1},
         {1, 1, 1}},
        {"plane", [] { return Primitives::plane(10, 4, 5); }, 36, 50, {-5, 0, -2}, {5, 0, 2}},
        {"terrain",
         [] {
             // Three samples along x and two along z, 2 apart, span (3 - 1) x 2 = 4 by (2 - 1) x 2
             // = 2, centred on the origin. Heights are not centred: y runs from 0 to 2 as given.
             // Two cells make four triangles.
             return Primitives::terrain({0, 1, 2, 0, 1, 2}, 3, 2, 2.0f);
         },
         6,
         4,
         {-2, 0, -1},
         {2, 2, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shape);
        const std::shared_ptr<Mesh> mesh = row.make();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertexCount(), row.vertices);
        EXPECT_EQ(mesh->triangleCount(), row.triangles);
        expectWellFormed(*mesh);
        expectBounds(*mesh, row.lo, row.hi);
    }
}

TEST(Primitives, TerrainNormalsLeanAwayFromTheSlope) {
    // Rising by one unit per unit along x: the normal leans back toward -x at 45 degrees.
    const auto mesh = Primitives::terrain({0, 1, 2, 0, 1, 2, 0, 1, 2}, 3, 3, 1.0f);
    ASSERT_NE(mesh, nullptr);
    const float s = std::sqrt(0.5f);
    // Border vertices are held to the same normal as the middle one, so a slope at the edge must
    // be divided by the distance it really spans: (1 - 0) / 1 there, (2 - 0) / 2 in the middle.
    for (const Vector3& n : mesh->normals) {
        EXPECT_NEAR(n.x, -s, 1e-5f);
        EXPECT_NEAR(n.y, s, 1e-5f);
        EXPECT_NEAR(n.z, 0, 1e-5f);
    }
}

TEST(Primitives, BadSizesAndGridsAreRefusedWithTheirReason) {
    // Every ordered comparison with NaN is false, so a bare test for less than zero would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        std::function<std::shared_ptr<Mesh>()> make;
        const char* message;
    };
    const Row rows[] = {
        {[] {
             // Only y is bad, so the message has to name the right axis.
             return Primitives::box({1, -1, 1});
         },
         "box: size.y must be a finite number of at least 0"},
        {[&] { return Primitives::sphere(nan); }, "sphere: radius must be"},
        {[] { return Primitives::sphere(1, 2); }, "sphere: segments must be from 3 to 1024, not 2"},
        {[] { return Primitives::sphere(1, 8, 100000); }, "sphere: rings must be from 2"},
        {[&] { return Primitives::capsule(1, inf); }, "capsule: height must be"},
        {[] { return Primitives::cylinder(-1, 1); }, "cylinder: radius must be"},
        {[] { return Primitives::plane(1, 1, 0); }, "plane: cells must be from 1"},
        {[] {
             // The three heights do match 3 x 1, so it is the single row that is refused.
             return Primitives::terrain({0, 0, 0}, 3, 1, 1);
         },
         "terrain: a height field needs 2 to 4097 samples"},
        {[] {
             return Primitives::terrain({0, 0, 0}, 2, 2, 1);
         },
         "terrain: 2 x 2 needs 4 heights, got 3"},
        {[] {
             return Primitives::terrain({0, 0, 0, 0}, 2, 2, 0);
         },
         "terrain: the cell size must be"},
        {[&] {
             // Heights are counted row by row from 0, so index 2 is the first sample of the second
             // row.
             return Primitives::terrain({0, 0, nan, 0}, 2, 2, 1);
         },
         "terrain: height 2 is not a finite number"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // A new capture for each row, made before the call, keeps one row's message from passing
        // for another's.
        eng::Log::Capture log;
        EXPECT_EQ(row.make(), nullptr);
        EXPECT_TRUE(log.contains(row.message));
    }
}

}  // namespace
