/*
 * Checks what physics queries report: rays, sphere sweeps and overlaps against the collider kinds,
 * with layer masks, trigger settings and ignore lists, and after colliders move, change size or
 * are switched off. It also covers the camera's conversion between screen points and rays, since
 * such rays feed the same queries. Most tests build a small scene with the fixture's helpers,
 * query it straight away and compare with positions worked out by hand; the terrain test instead
 * takes its expected heights from the collider's own triangles. Steps are run only where a change
 * needs one to take effect or where steady state is the point.
 */
#include <cmath>
#include <functional>

#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

// The header declaring this component is included by several test sources, so the registration
// stands in one source file instead of in the header.
ENGINE_REGISTER_COMPONENT(ContactLog, eng::Component)

namespace {

using eng::Collider;
using eng::GameObject;
using eng::Physics;
using eng::QueryTriggerInteraction;
using eng::Vector3;

// One row of the collider table: make adds the collider to an object already placed at height 0,
// so top is also the world height a ray from above should meet.
struct KindCase {
    const char* name;
    std::function<Collider*(GameObject*)> make;
    float top;  // of the shape, above its object
};

// Where a vertical line at (x, z) crosses the triangles, or NaN.
float heightOn(const std::vector<Vector3>& tris, float x, float z, Vector3* normal) {
    // Solves for the point's weights in the xz plane: u for a, v for b and the rest for c. A
    // triangle standing on edge has d = 0, which makes the weights infinite or NaN, so it fails
    // the test below and is passed over.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        // The small tolerance keeps a point on a shared edge from slipping between both triangles
        // through rounding. The first triangle that fits wins.
        if (u >= -1e-5f && v >= -1e-5f && u + v <= 1 + 1e-5f) {
            *normal = Vector3::cross(b - a, c - a).normalized();
            // Blends the corner heights by weight: u = 0.5 and v = 0.25 with heights 4, 0 and 8
            // give 2 + 0 + 2 = 4.
            return u * a.y + v * b.y + (1 - u - v) * c.y;
        }
    }
    // NaN can't be mistaken for a height, so the caller can tell a point outside the surface from
    // one at height 0.
    return NAN;
}

}  // namespace

// Runs the same ray and sweep over a table of collider kinds. The objects stay in the world as the
// loop goes on, so each is placed 10 units further along x, out of reach of the other rows'
// vertical queries.
TEST_F(PhysicsTest, RayAndSphereCastMeetEachColliderKindOnItsTop) {
    const std::vector<KindCase> cases = {
        {"box",
         [](GameObject* o) -> Collider* {
             auto* c = o->AddComponent<eng::BoxCollider>();
             c->size = {2, 2, 2};
             return c;
         },
         1},
        {"scaled box",
         [](GameObject* o) -> Collider* {
             // The size is left at its default; a unit box scaled by 3 reaches 3 / 2 = 1.5 above
             // its object.
             o->transform()->setLocalScale({1, 3, 1});
             return o->AddComponent<eng::BoxCollider>();
         },
         1.5f},
        {"sphere",
         [](GameObject* o) -> Collider* {
             auto* c = o->AddComponent<eng::SphereCollider>();
             c->radius = 1;
             // The offset centre counts towards the top: 0.5 + 1 = 1.5.
             c->center = {0, 0.5f, 0};
             return c;
         },
         1.5f},
        {"capsule", [](GameObject* o) -> Collider* { return o->AddComponent<eng::CapsuleCollider>(); }, 1},
        {"lying capsule",
         [](GameObject* o) -> Collider* {
             auto* c = o->AddComponent<eng::CapsuleCollider>();
             // Direction 0 lays the capsule along x, so only its radius of 0.5 rises above the
             // object.
             c->direction = 0;
             return c;
         },
         0.5f},
        {"mesh",
         [](GameObject* o) -> Collider* {
             auto* f = o->AddComponent<eng::MeshFilter>();
             // The collider below is given no mesh of its own, so its shape has to come from this
             // filter on the same object.
             f->primitive = eng::PrimitiveType::Box;
             f->size = {2, 2, 2};
             return o->AddComponent<eng::MeshCollider>();
         },
         1},
        {"convex mesh",
         [](GameObject* o) -> Collider* {
             auto* c = o->AddComponent<eng::MeshCollider>();
             c->setMesh(eng::Primitives::box({2, 2, 2}));
             c->convex = true;
             return c;
         },
         1},
        {"terrain",
         [](GameObject* o) -> Collider* {
             auto* f = o->AddComponent<eng::MeshFilter>();
             // Nine equal samples make a flat 3 x 3 field at height 1, so the expected normal
             // points straight up.
             f->setMesh(eng::Primitives::terrain(std::vector<float>(9, 1.0f), 3, 3, 2));
             return o->AddComponent<eng::TerrainCollider>();
         },
         1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const float x = 10.0f * static_cast<float>(i);
        Collider* c = cases[i].make(place(cases[i].name, {x, 0, 0}));
        auto ray = Physics::Raycast({x, 10, 0}, Vector3::down());
        // Stops the test here on a miss, because the lines below dereference the result.
        ASSERT_TRUE(ray);
        EXPECT_EQ(ray->collider, c);
        EXPECT_NEAR(ray->distance, 10 - cases[i].top, 0.02f);
        EXPECT_NEAR(ray->point.y, cases[i].top, 0.02f);
        EXPECT_NEAR(ray->normal.y, 1, 1e-3f);
        auto sweep = Physics::SphereCast({x, 10, 0}, 0.25f, Vector3::down());
        ASSERT_TRUE(sweep);
        EXPECT_EQ(sweep->collider, c);
        // A sweep's distance is how far the sphere's centre travels, so it ends one radius short
        // of the surface: for a top of 1 that is 10 - 1 - 0.25 = 8.75. The reported point is still
        // on the surface itself.
        EXPECT_NEAR(sweep->distance, 10 - cases[i].top - 0.25f, 0.02f);
        EXPECT_NEAR(sweep->point.y, cases[i].top, 0.02f);
        // From below the ground the ray looks the other way and finds nothing.
        EXPECT_FALSE(Physics::Raycast({x, 10, 0}, Vector3::up()));
    }
}

// Compares ray hits on a moved and unevenly scaled terrain with the triangles the same collider
// hands out, so the query shape and the exported mesh can't drift apart in height, slope or choice
// of diagonal.
TEST_F(PhysicsTest, TerrainRaysFollowTheTrianglesItHandsOut) {
    const std::vector<float> heights = {0, 1, 0, 2, 3, 1, 0, 2, 4, 1, 1, 0, 2, 0, 3, 1};
    GameObject* o = place("Terrain", {5, -1, 3});
    o->transform()->setLocalScale({1.5f, 2, 1});
    auto* terrain = o->AddComponent<eng::TerrainCollider>();
    // Four samples a side with a spacing of 2 span 6 units. Scaled and centred on the object, that
    // is x from 0.5 to 9.5 and z from 0 to 6, which holds the sample points used below.
    ASSERT_TRUE(terrain->setHeights(heights, 4, 4, 2));
    std::vector<Vector3> tris;
    terrain->appendWorldTriangles(tris);
    // Four samples a side make 3 x 3 = 9 cells, each with two triangles of three corners: 54
    // points.
    ASSERT_EQ(tris.size(), 9u * 2 * 3);
    for (float x = 0.7f; x < 9.4f; x += 1.1f) {
        for (float z = 0.25f; z < 6; z += 0.7f) {  // off the cells' diagonals
            Vector3 normal;
            const float expected = heightOn(tris, x, z, &normal);
            ASSERT_FALSE(std::isnan(expected)) << x << "," << z;
            EXPECT_GT(normal.y, 0) << "triangles face up";
            auto hit = Physics::Raycast({x, 50, z}, Vector3::down());
            ASSERT_TRUE(hit) << x << "," << z;
            EXPECT_NEAR(hit->point.y, expected, 1e-3f) << x << "," << z;
            // Both normals have unit length, so a dot product of 1 means they point the same way.
            EXPECT_NEAR(Vector3::dot(hit->normal, normal), 1, 1e-3f) << x << "," << z;
        }
    }
}

// Checks winding by comparing each triangle's normal with the direction from the collider's centre
// to that triangle. This works because the shapes here are convex and surround their centre; a
// hollow or open mesh would need another test.
TEST_F(PhysicsTest, TrianglesOfEveryKindFaceOutward) {
    std::vector<Collider*> colliders = {box("Box", {0, 0, 0}, {1, 2, 3})};
    auto* sphere = place("Sphere", {4, 0, 0})->AddComponent<eng::SphereCollider>();
    auto* capsule = place("Capsule", {8, 0, 0})->AddComponent<eng::CapsuleCollider>();
    capsule->direction = 2;
    GameObject* mirrored = place("Mirrored", {12, 0, 0});
    // A negative scale on one axis reverses the winding of the mesh's triangles, so the collider
    // has to turn them back for the normals to point outward.
    mirrored->transform()->setLocalScale({-1, 1, 1});
    auto* mesh = mirrored->AddComponent<eng::MeshCollider>();
    mesh->setMesh(eng::Primitives::sphere(1));
    colliders.insert(colliders.end(), {sphere, capsule, mesh});
    for (Collider* c : colliders) {
        SCOPED_TRACE(c->gameObject()->name());
        std::vector<Vector3> tris;
        c->appendWorldTriangles(tris);
        ASSERT_FALSE(tris.empty());
        const Vector3 middle = c->bounds().center;
        int outward = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const Vector3 n = Vector3::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
            const Vector3 centroid = (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
            // Zero counts as outward too, so a triangle with no area, whose cross product is zero,
            // doesn't fail the test.
            outward += Vector3::dot(n, centroid - middle) >= 0;
        }
        EXPECT_EQ(outward, static_cast<int>(tris.size() / 3));
    }
}

TEST_F(PhysicsTest, LayerMasksTriggersAndTheIgnoreListChooseWhatARayMeets) {
    // Along +x: a trigger at 2, a wall on the water layer at 4, a wall on Default at 6.
    auto* trigger = box("Trigger", {2, 0, 0}, {0.5f, 2, 2});
    trigger->isTrigger = true;
    auto* water = box("Water", {4, 0, 0}, {0.5f, 2, 2});
    water->gameObject()->setLayer(eng::LayerMask::NameToLayer("Water"));
    auto* wall = box("Wall", {6, 0, 0}, {0.5f, 2, 2});
    auto* hidden = box("Hidden", {-3, 0, 0}, {0.5f, 2, 2});
    hidden->gameObject()->setLayer(2);  // Ignore Raycast

    const int waterMask = eng::LayerMask::GetMask({"Water"});
    const int defaultMask = eng::LayerMask::GetMask({"Default"});
    // The cases hold spans, which don't own their elements, so these arrays have to live as long
    // as the table does.
    const Collider* ignoreWater[] = {water};
    const Collider* ignoreBoth[] = {trigger, water};
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction q;
        std::span<const Collider* const> ignore;
        float maxDistance;
        const char* expected;
    };
    // The near faces lie at 1.75, 3.75 and 5.75. The "too short" row ignores the trigger and ends
    // at 3, or at 3.2 with the sweep's radius, before the water wall begins.
    const Case cases[] = {
        {"triggers hit by default",
         eng::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         {},
         100,
         "Trigger"},
        {"triggers ignored", eng::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, {}, 100, "Water"},
        {"water only", waterMask, QueryTriggerInteraction::Collide, {}, 100, "Water"},
        {"default only skips water", defaultMask, QueryTriggerInteraction::Ignore, {}, 100, "Wall"},
        {"ignore list", eng::kAllLayers, QueryTriggerInteraction::Ignore, ignoreWater, 100, "Wall"},
        {"ignore list with triggers", eng::kAllLayers, QueryTriggerInteraction::Collide, ignoreBoth, 100,
         "Wall"},
        {"too short", eng::kAllLayers, QueryTriggerInteraction::Ignore, {}, 3, nullptr},
        {"nothing in the mask", 0, QueryTriggerInteraction::Collide, {}, 100, nullptr},
    };
    // Ray and sweep get identical filters and must agree on the object; a null expected name
    // stands for no hit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.q, c.ignore);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr);
        if (hit) {
            EXPECT_EQ(hit->collider->gameObject()->name(), c.expected);
        }
        auto sweep = Physics::SphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, c.maxDistance, c.mask, c.q, c.ignore);
        ASSERT_EQ(sweep.has_value(), c.expected != nullptr);
        if (sweep) {
            EXPECT_EQ(sweep->collider->gameObject()->name(), c.expected);
        }
    }
    // The default layers leave "Ignore Raycast" out; every layer takes it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
    // Only the mask differs from the call above, so the miss there comes from the layer and not
    // from the box's place.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, Physics::kInfinity, eng::kAllLayers));
    // The global switch.
    Physics::queriesHitTriggers = false;
    // With no trigger setting passed, the query follows the global switch, so the trigger at 2 is
    // skipped and the water is nearest.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider, water);
    // The switch is static and shared by later queries; the calls below count on triggers being
    // hit again.
    Physics::queriesHitTriggers = true;

    auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, trigger);
    EXPECT_EQ(all[1].collider, water);
    EXPECT_EQ(all[2].collider, wall);
    // Measured to the near face: 6 - 0.5 / 2 = 5.75.
    EXPECT_NEAR(all[2].distance, 5.75f, 1e-3f);
    // A sweep from inside the trigger meets it first, at once; then the walls in their order.
    auto swept = Physics::SphereCastAll({2, 0, 0}, 0.2f, {1, 0, 0});
    ASSERT_EQ(swept.size(), 3u);
    EXPECT_EQ(swept[0].collider, trigger);
    // The sphere already overlaps the trigger at its starting point, so there is no distance to
    // travel.
    EXPECT_EQ(swept[0].distance, 0);
    EXPECT_EQ(swept[1].collider, water);
    EXPECT_EQ(swept[2].collider, wall);

    // Overlaps take the same masks.
    EXPECT_EQ(Physics::OverlapSphere({4, 0, 0}, 3).size(), 3u);
    // The sphere reaches from x = 1 to 7 and so touches the trigger and both walls. Leaving out
    // triggers brings the three down to two.
    EXPECT_EQ(Physics::OverlapSphere({4, 0, 0}, 3, eng::kAllLayers, QueryTriggerInteraction::Ignore).size(),
              2u);
    auto inBox = Physics::OverlapBox({4, 0, 0}, {0.5f, 0.5f, 0.5f}, eng::Quaternion::identity(), waterMask);
    ASSERT_EQ(inBox.size(), 1u);
    EXPECT_EQ(inBox[0], water);
}

TEST_F(PhysicsTest, SweepsThatStartInsideReportDistanceZeroAndOddArgumentsMeetNothing) {
    auto* ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The ground's top is at -0.5 + 0.5 = 0 and the sphere's lowest point at 0.1 - 0.5 = -0.4, so
    // the sweep begins in overlap.
    auto start = Physics::SphereCast({0, 0.1f, 0}, 0.5f, Vector3::down());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->collider, ground);
    EXPECT_EQ(start->distance, 0);
    // The ignore list also covers a collider the sweep starts inside, which lets a mover leave its
    // own collider out.
    const Collider* own[] = {ground};
    EXPECT_FALSE(Physics::SphereCast({0, 0.1f, 0}, 0.5f, Vector3::down(), Physics::kInfinity,
                                     eng::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, own));
    // A ray from far away with no limit still measures exactly.
    auto far = Physics::Raycast({0, 5000, 0}, Vector3::down());
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->distance, 5000, 1e-2f);
    // From here on, zero or NaN directions, a negative length and radii of zero or less must give
    // an empty result, even with the ground right below.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::zero()));
    EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.5f, Vector3::zero()));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, NAN, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), -1));
    EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0, Vector3::down()));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

// Separates the two ways a change reaches the world: moving, enabling and activating show up in
// the very next query, while a size written straight to the field is asked for only after a step.
TEST_F(PhysicsTest, AMovedStaticColliderIsSeenByTheNextQuery) {
    auto* b = box("Crate", {0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    b->transform()->setPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    auto hit = Physics::Raycast({5, 10, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    // Through a parent, and a turn.
    GameObject* parent = place("Shelf", {0, 0, 0});
    b->transform()->SetParent(parent->transform());
    parent->transform()->setPosition({0, 2, 0});
    // The crate keeps its place when parented to a shelf at the origin, then rises with it by 2.
    // Its top is at 2.5, so the distance is 10 - 2.5 = 7.5.
    EXPECT_NEAR(Physics::Raycast({5, 10, 0}, Vector3::down())->distance, 7.5f, 1e-3f);
    b->size = {1, 3, 1};  // a size changed by code is seen by the next step
    fixedSteps(1);
    // Half of the new height 3 above a centre at 2 puts the top at 3.5, leaving 10 - 3.5 = 6.5.
    EXPECT_NEAR(Physics::Raycast({5, 10, 0}, Vector3::down())->distance, 6.5f, 1e-3f);
    // Switched off, it is gone; back on, it is there.
    b->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({5, 10, 0}, Vector3::down()));
    b->setEnabled(true);
    EXPECT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down()));
    // The collider itself stays enabled; an inactive parent is enough to take it out.
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({5, 10, 0}, Vector3::down()));
}

// Goes through sizes and setups no shape can be built from. Each must leave the collider out of
// the world and log a warning holding the object's path and the faulty value, and the warning must
// not repeat at each step.
TEST_F(PhysicsTest, BadSizesAreWarnedAboutByPathAndStayOutOfTheWorld) {
    GameObject* holder = place("Holder", {0, 0, 0});
    struct Case {
        const char* name;
        std::function<void(GameObject*)> make;
        const char* says;
    };
    const Case cases[] = {
        {"FlatBox",
         [](GameObject* o) {
             o->AddComponent<eng::BoxCollider>()->size = {0, 1, 1};
         },
         "size 0,1,1"},
        {"NegativeBall", [](GameObject* o) { o->AddComponent<eng::SphereCollider>()->radius = -1; },
         "radius -1"},
        {"NoHeight", [](GameObject* o) { o->AddComponent<eng::CapsuleCollider>()->height = 0; }, "height 0"},
        {"BadAxis", [](GameObject* o) { o->AddComponent<eng::CapsuleCollider>()->direction = 3; },
         "direction 3"},
        {"NoMesh", [](GameObject* o) { o->AddComponent<eng::MeshCollider>(); }, "no mesh"},
        {"NoField", [](GameObject* o) { o->AddComponent<eng::TerrainCollider>(); }, "no height field"},
        {"ZeroScale",
         [](GameObject* o) {
             o->transform()->setLocalScale({1, 0, 1});
             o->AddComponent<eng::BoxCollider>();
         },
         "zero axis"},
        {"BadController", [](GameObject* o) { o->AddComponent<eng::CharacterController>()->radius = 0; },
         "radius 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = place(c.name, {0, 0, 0});
        // Parented so that the warning has a path to show, such as Holder/FlatBox, and not just a
        // bare name.
        o->transform()->SetParent(holder->transform());
        c.make(o);
        // Cleared after the collider is set up, so the warning looked for below has to come from
        // the query, which is when the new collider is taken in.
        log.clear();
        // Takes in all layers, so a miss can't be put down to the mask.
        EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), Physics::kInfinity, eng::kAllLayers));
        EXPECT_TRUE(log.contains(std::string("Holder/") + c.name)) << "the warning names the object";
        EXPECT_TRUE(log.contains(c.says));
        // Destroyed at once, so nothing of this case is left for the next one's ray.
        DestroyImmediate(o);
    }
    // Once per size: the steps that follow stay quiet until it is fixed.
    auto* b = holder->AddComponent<eng::BoxCollider>();
    b->size = {1, -1, 1};
    fixedSteps(3);
    // The first three steps may log the bad size; after this clear, three more steps with the same
    // size must log nothing.
    log.clear();
    fixedSteps(3);
    EXPECT_TRUE(log.lines().empty());
    // A corrected size needs no further call: the next step notices it and brings the collider
    // into the world.
    b->size = {1, 1, 1};
    fixedSteps(1);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    std::vector<Vector3> none;
    b->size = {0, 0, 0};
    // Exporting triangles from a box without volume adds nothing to the caller's list.
    b->appendWorldTriangles(none);
    EXPECT_TRUE(none.empty());
}

// A collider without a body of its own belongs to the nearest one above it, so the wheel reports
// the cart's body. The rider has its own body and reports that, although it is also a child of the
// cart.
TEST_F(PhysicsTest, CollidersOfABodyAndItsChildrenReportTheirOwnHit) {
    GameObject* cart = place("Cart", {0, 0, 0});
    auto* body = cart->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    auto* hull = cart->AddComponent<eng::BoxCollider>();
    GameObject* wheel = place("Wheel", {3, 0, 0});
    wheel->transform()->SetParent(cart->transform());
    auto* wheelBall = wheel->AddComponent<eng::SphereCollider>();
    GameObject* rider = place("Rider", {-3, 0, 0});
    rider->transform()->SetParent(cart->transform());
    auto* riderBody = rider->AddComponent<eng::Rigidbody>();
    riderBody->isKinematic = true;
    auto* riderBox = rider->AddComponent<eng::BoxCollider>();
    struct Case {
        float x;
        Collider* collider;
        eng::Rigidbody* body;
    };
    for (const Case& c : {Case{0, hull, body}, Case{3, wheelBall, body}, Case{-3, riderBox, riderBody}}) {
        auto hit = Physics::Raycast({c.x, 10, 0}, Vector3::down());
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, c.collider);
        EXPECT_EQ(hit->rigidbody(), c.body);
        // The hit's transform is that of the body, so a hit on the wheel gives the cart's
        // transform while the collider still names the wheel.
        EXPECT_EQ(hit->transform(), c.body->transform());
        auto sweep = Physics::SphereCast({c.x, 10, 0}, 0.1f, Vector3::down());
        ASSERT_TRUE(sweep);
        EXPECT_EQ(sweep->collider, c.collider);
    }
    // The small sphere sits at the wheel's centre, far from the hull, so sharing a body doesn't
    // bring the hull into the result.
    auto around = Physics::OverlapSphere({3, 0, 0}, 0.2f);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0], wheelBall);
    EXPECT_EQ(wheelBall->attachedRigidbody(), body);
    const eng::Bounds b = wheelBall->bounds();
    EXPECT_TRUE(Vector3::approximately(b.center, {3, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::approximately(b.extents, {0.5f, 0.5f, 0.5f}, 1e-4f));
}

TEST_F(PhysicsTest, LayerMaskNamesAndUnknownNames) {
    // A mask has bit n set for layer n: Default is bit 0 and Water bit 4, giving 1 + 16 = 17.
    EXPECT_EQ(eng::LayerMask::GetMask({"Default", "Water"}), 1 | (1 << 4));
    EXPECT_EQ(eng::LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(eng::LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(eng::LayerMask::NameToLayer("Nowhere"), -1);
    // The -1 of an unknown name must not be used as a shift; the name adds no bit, is logged, and
    // the known names still count.
    EXPECT_EQ(eng::LayerMask::GetMask({"Nowhere", "Water"}), 1 << 4);
    EXPECT_TRUE(log.contains("no layer named \"Nowhere\""));
}

TEST_F(PhysicsTest, ScreenPointToRayGoesThroughTheViewCentreAndCorners) {
    GameObject* eye = place("Eye", {1, 2, -10});
    // A turn of 90 degrees about y points the camera along +x, which is why the expected origin is
    // shifted by 0.3 in x: rays start that far ahead of the eye.
    eye->transform()->setRotation(eng::Quaternion::euler(0, 90, 0));
    auto* camera = eye->AddComponent<eng::Camera>();
    const float w = camera->pixelWidth(), h = camera->pixelHeight();
    ASSERT_GT(w, 0);
    const eng::Ray middle = camera->ScreenPointToRay({w / 2, h / 2, 0});
    EXPECT_TRUE(Vector3::approximately(middle.direction, eye->transform()->forward(), 1e-5f));
    EXPECT_TRUE(Vector3::approximately(middle.origin, Vector3{1, 2, -10} + Vector3{0.3f, 0, 0}, 1e-4f));
    // The bottom-left corner: below the centre and to its left, at half the field of view up and down.
    const eng::Ray corner = camera->ScreenPointToRay({0, 0, 0});
    // Undoes the camera's rotation, so the direction can be read as right, up and forward of the
    // view.
    const Vector3 local = eng::Quaternion::inverse(eye->transform()->rotation()) * corner.direction;
    EXPECT_LT(local.x, 0);
    EXPECT_NEAR(std::atan2(-local.y, local.z) * 180 / 3.14159265f, 30, 1e-3f);
    // Both components are negative at this corner, so their quotient is positive and equals the
    // width to height ratio of the view.
    EXPECT_NEAR(local.x / local.y, w / h, 1e-4f);
    // A box ahead of the camera is met through the middle of the screen.
    box("Target", {20, 2, -10}, {1, 1, 1});
    auto hit = Physics::Raycast(middle);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "Target");
}

// Takes screen points out into the world along their rays and back again. The camera is tilted as
// well as turned, so that a mix-up of axes would show.
TEST_F(PhysicsTest, WorldToScreenPointUndoesScreenPointToRayAndMirrorsWhatLiesBehind) {
    GameObject* eye = place("Eye", {1, 2, -10});
    eye->transform()->setRotation(eng::Quaternion::euler(10, 30, 0));
    auto* camera = eye->AddComponent<eng::Camera>();
    const float w = camera->pixelWidth(), h = camera->pixelHeight();
    for (const Vector3 screen :
         {Vector3{w / 2, h / 2, 0}, Vector3{0, 0, 0}, Vector3{w * 0.8f, h * 0.1f, 0}}) {
        const eng::Ray ray = camera->ScreenPointToRay(screen);
        // Any depth along the ray should land on the same pixel; 40 units puts the point well in
        // front of the camera.
        const Vector3 back = camera->WorldToScreenPoint(ray.origin + ray.direction * 40);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_GT(back.z, 0);
    }
    // Straight behind and above: the depth is negative and the point comes out below the centre.
    const Vector3 behind = camera->WorldToScreenPoint(
        eye->transform()->position() - eye->transform()->forward() * 5 + eye->transform()->up());
    // Moving along up doesn't change the depth, so only the 5 units backwards count. Dividing by
    // that negative depth flips the picture, which turns a point above the camera into one below
    // the centre.
    EXPECT_NEAR(behind.z, -5, 1e-4f);
    EXPECT_NEAR(behind.x, w / 2, 1e-2f);
    EXPECT_LT(behind.y, h / 2);
}

// Taking colliders out from the front, the middle and the end of a long row, and putting some back,
// leaves exactly the ones still switched on in the world, each where it was.
TEST_F(PhysicsTest, ARowOfCollidersThinnedOutAndPartlyRestoredAnswersForEachBox) {
    // Boxes 1 wide stand 2 apart, so a ray aimed at a box that is out passes through a gap and
    // can't meet a neighbour instead.
    constexpr int kCount = 40;
    std::vector<eng::BoxCollider*> row;
    for (int i = 0; i < kCount; ++i) {
        row.push_back(box("Box" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0}, {1, 1, 1}));
    }
    // Steps between the changes, so the removals and the later returns each reach a world that has
    // already taken in the change before.
    engine().StepFrames(1);
    std::vector<bool> on(kCount, true);
    for (int i : {0, 1, 17, 18, 19, 20, 38, 39}) {
        row[i]->setEnabled(false);
        on[i] = false;
    }
    // Box 1 is now both disabled and on an inactive object, two reasons to be out; taking it out
    // twice must not disturb the others.
    row[1]->gameObject()->SetActive(false);
    engine().StepFrames(1);
    // Brings back one box from the middle and the last one, so 40 - 8 + 2 = 34 boxes should
    // answer.
    for (int i : {18, 39}) {
        row[i]->setEnabled(true);
        on[i] = true;
    }
    engine().StepFrames(1);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        auto ray = Physics::Raycast({2.0f * static_cast<float>(i), 10, 0}, Vector3::down());
        ASSERT_EQ(ray.has_value(), on[i]);
        if (ray) {
            // Checks identity and not just a hit, since a wrong entry left behind by a removal
            // would still report some collider.
            EXPECT_EQ(ray->collider, row[i]);
        }
    }
}

}  // namespace physics_test
