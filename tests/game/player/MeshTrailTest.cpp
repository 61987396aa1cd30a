/*
 * Runs a MeshTrail through frames of a headless engine and checks the sections it records and the
 * ribbon mesh it builds from them. The fixture puts the trail on an object next to a MeshFilter;
 * the tests move that object with glide or let time pass while it stands, then read the sections
 * and the mesh. Each test runs one frame before the first move, so that a section exists at the
 * starting place.
 */
#include "game/player/MeshTrail.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class MeshTrailTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Stage");
        object = eng::GameObject::Create("Ribbon");
        object->transform()->setPosition({0, 1, 0});
        filter = object->AddComponent<eng::MeshFilter>();
        trail = object->AddComponent<MeshTrail>();
    }
    // Moves one unit along x a frame, `count` times.
    void glide(int count) {
        for (int i = 0; i < count; ++i) {
            // The move comes before the frame, so that the frame finds the object a whole unit
            // further on and can add one section.
            object->transform()->setPosition(object->transform()->position() + eng::Vector3{1, 0, 0});
            frames(1);
        }
    }
    eng::GameObject* object = nullptr;
    eng::MeshFilter* filter = nullptr;
    MeshTrail* trail = nullptr;
};

TEST_F(MeshTrailTest, AMovingObjectLeavesARibbonOfItsSectionsInItsOwnSpace) {
    frames(1);
    ASSERT_TRUE(trail->isInit);
    ASSERT_EQ(filter->mesh(), trail->mesh);
    EXPECT_EQ(trail->mesh->name(), "TrailMesh");
    EXPECT_EQ(trail->mesh->vertexCount(), 0u) << "one section is no ribbon yet";

    glide(3);  // sections at x = 3, 2, 1, 0, newest first
    ASSERT_EQ(trail->sections.size(), 4u);
    const eng::Mesh& m = *trail->mesh;
    // Two vertices a section give 4 * 2 = 8; the three gaps between sections take two triangles
    // each, 3 * 6 = 18 indices.
    ASSERT_EQ(m.vertexCount(), 8u);
    ASSERT_EQ(m.indices.size(), 18u);
    EXPECT_EQ(std::vector<std::uint32_t>(m.indices.begin(), m.indices.begin() + 6),
              (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
    // The object stands at x = 3, y = 1: the newest section is at its feet-to-head line, the oldest
    // three units behind, both in its local space.
    EXPECT_EQ(m.positions[0], eng::Vector3(0, -1, 0));
    EXPECT_EQ(m.positions[1], eng::Vector3(0, 1, 0));
    // Vertex 6 is the lower one of section 3, the oldest: world (0, 0, 0) less the object's (3, 1,
    // 0).
    EXPECT_EQ(m.positions[6], eng::Vector3(-3, -1, 0));
    EXPECT_FLOAT_EQ(m.uvs[2].x, 0.25f);
    EXPECT_FLOAT_EQ(m.uvs[3].y, 1.0f);
    EXPECT_EQ(m.colors[0], trail->startColor);
    EXPECT_EQ(m.colors[1], trail->endColor);

    // Less than minDistance adds no section.
    object->transform()->setPosition({3.05f, 1, 0});
    frames(1);
    EXPECT_EQ(trail->sections.size(), 4u);
}

TEST_F(MeshTrailTest, ARibbonOnAStandingObjectShrinksToNothingWithinItsTime) {
    frames(1);
    glide(5);
    ASSERT_GT(trail->mesh->triangleCount(), 0u);
    // Slightly more than the trail's time, so that the sections left behind by the glide have all
    // run out.
    step(trail->time + 0.1f);
    EXPECT_EQ(trail->sections.size(), 1u) << "only the section it stands on";
    EXPECT_EQ(trail->mesh->triangleCount(), 0u);
}

TEST_F(MeshTrailTest, SectionsStandAlongTheObjectsUpOrTheWorldsWhenAlwaysUp) {
    object->transform()->setEulerAngles({0, 0, 90});
    frames(1);
    glide(1);
    // A quarter turn about z takes up from (0, 1, 0) to (-1, 0, 0).
    EXPECT_NEAR(trail->sections.front().upDir.x, -1, 1e-4f);
    trail->alwaysUp = true;
    // Another move is needed, because the direction is checked on the newest section, recorded
    // after the switch.
    glide(1);
    EXPECT_EQ(trail->sections.front().upDir, eng::Vector3::up());
}

}  // namespace
