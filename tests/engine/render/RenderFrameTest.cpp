#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::Camera;
using eng::GameObject;
using eng::MeshRenderer;
using eng::NullRenderBackend;
using eng::Vector3;

// A camera at the origin looking along +z, and unit boxes placed in front of it.
class RenderFrame : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        camera = makeCamera("Main Camera", 0);
        camera->gameObject()->setTag(Camera::kMainCameraTag);
    }

    static Camera* makeCamera(const std::string& name, float depth) {
        Camera* c = GameObject::Create(name)->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }

    static MeshRenderer* box(const std::string& name, Vector3 at, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform()->setPosition(at);
        o->setLayer(layer);
        o->AddComponent<eng::MeshFilter>()->primitive = eng::PrimitiveType::Box;
        return o->AddComponent<MeshRenderer>();
    }

    const NullRenderBackend& backend() {
        return dynamic_cast<const NullRenderBackend&>(eng::RenderSystem::instance().backend());
    }

    // The names of what the first camera of the last frame drew.
    std::vector<std::string> drawn(std::size_t view = 0) {
        frames(1);
        std::vector<std::string> names;
        const auto& frame = backend().lastFrame();
        if (view < frame.size()) {
            for (const auto& draw : frame[view].draws) {
                names.push_back(draw.renderer ? draw.renderer->gameObject()->name() : "(destroyed)");
            }
        }
        return names;
    }

    Camera* camera = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(RenderFrame, TheFarClipAndTheLayerCullDistancesDecideWhatIsDrawn) {
    box("near", {0, 0, 10});
    box("straddling", {0, 0, 100.4f});  // its near face is inside a far clip of 100
    box("far", {0, 0, 150});
    box("behind", {0, 0, -10});
    box("grass near", {0, 0, 20}, 9);
    box("grass far", {0, 0, 40}, 9);
    box("side grass", {40, 0, 25}, 9);
    camera->farClipPlane = 100;
    EXPECT_EQ(drawn(), (Names{"near", "straddling", "grass near", "grass far", "side grass"}));

    // Layer 9 is cut at 30 along the view; 0 on every other layer keeps the far clip.
    camera->layerCullDistances[9] = 30;
    EXPECT_EQ(drawn(), (Names{"near", "straddling", "grass near", "side grass"}));
    // Measured from the camera instead, the grass off to the side is beyond 30.
    camera->layerCullSpherical = true;
    EXPECT_EQ(drawn(), (Names{"near", "straddling", "grass near"}));
    // A cull distance beyond the far clip still ends at the far clip.
    camera->layerCullDistances[0] = 500;
    EXPECT_EQ(drawn(), (Names{"near", "straddling", "grass near"}));
}

TEST_F(RenderFrame, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    MeshRenderer* shown = box("shown", {0, 0, 5});
    MeshRenderer* hidden = box("hidden", {0, 0, 6});
    MeshRenderer* off = box("off", {0, 0, 7});
    GameObject* parent = GameObject::Create("Group");
    MeshRenderer* child = box("child", {0, 0, 8});
    child->transform()->SetParent(parent->transform());
    hidden->gameObject()->SetActive(false);
    off->setEnabled(false);
    parent->SetActive(false);
    EXPECT_EQ(drawn(), (Names{"shown"}));

    hidden->gameObject()->SetActive(true);
    off->setEnabled(true);
    parent->SetActive(true);
    EXPECT_EQ(drawn(), (Names{"shown", "hidden", "off", "child"}));

    // Destroyed at the end of the frame it was drawn in; gone from the next.
    eng::Destroy(shown->gameObject());
    frames(1);
    EXPECT_EQ(drawn(), (Names{"hidden", "off", "child"}));
}

TEST_F(RenderFrame, ContentSetsTheMaterialAndTheDrawRecordsIt) {
    MeshRenderer* tinted = box("tinted", {0, 0, 5});
    ASSERT_TRUE(tinted->setField("color", "#FF000080"));
    ASSERT_TRUE(tinted->setField("shader", "Water"));
    ASSERT_TRUE(tinted->setField("texture", "materials/sea"));
    ASSERT_TRUE(tinted->GetComponent<eng::MeshFilter>()->setField("primitive", "Sphere"));
    ASSERT_TRUE(tinted->GetComponent<eng::MeshFilter>()->setField("size", "2,2,2"));
    EXPECT_FALSE(tinted->setField("shader", "Glass"));
    EXPECT_TRUE(log.contains("Glass"));

    frames(1);
    ASSERT_EQ(backend().lastFrame().size(), 1u);
    const auto& draws = backend().lastFrame()[0].draws;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].material.color, (eng::Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(draws[0].material.shader, eng::ShaderKind::Water);
    EXPECT_EQ(draws[0].material.texture, "materials/sea");
    EXPECT_FLOAT_EQ(draws[0].distance, 4.0f) << "to the sphere's near side";

    // A renderer without a mesh counts as a point at its object.
    tinted->GetComponent<eng::MeshFilter>()->primitive = eng::PrimitiveType::None;
    EXPECT_EQ(tinted->bounds(), eng::Bounds({0, 0, 5}, Vector3::zero()));
}

TEST_F(RenderFrame, ARendererIsBoundedWhereItsParentTurnsAndScalesIt) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setRotation(eng::Quaternion::euler(0, 90, 0));
    parent->transform()->setLocalScale({2, 2, 2});
    MeshRenderer* plank = box("plank", {0, 0, 0});
    plank->GetComponent<eng::MeshFilter>()->size = {2, 1, 1};
    plank->transform()->SetParent(parent->transform(), false);
    plank->transform()->setLocalPosition({0, 1, 0});
    const eng::Bounds b = plank->bounds();
    const float eps = 1e-4f;
    EXPECT_NEAR(b.center.x, 10, eps);
    EXPECT_NEAR(b.center.y, 2, eps);
    EXPECT_NEAR(b.center.z, 0, eps);
    // Four long and two wide, the long side turned onto z.
    EXPECT_NEAR(b.extents.x, 1, eps);
    EXPECT_NEAR(b.extents.y, 1, eps);
    EXPECT_NEAR(b.extents.z, 2, eps);
}

TEST_F(RenderFrame, CamerasDrawByDepthAndTheMainOneIsTheEnabledTaggedOne) {
    Camera* overlay = makeCamera("Overlay", 5);
    Camera* back = makeCamera("Back", -1);
    Camera* same = makeCamera("Same depth", 0);
    box("thing", {0, 0, 5});
    frames(1);
    std::vector<const Camera*> order;
    for (const auto& view : backend().lastFrame()) {
        order.push_back(view.camera.get());
    }
    EXPECT_EQ(order, (std::vector<const Camera*>{back, camera, same, overlay}))
        << "equal depths keep their order";
    EXPECT_EQ(Camera::allCameras().size(), 4u);

    EXPECT_EQ(Camera::main(), camera);
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
    same->gameObject()->setTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), same);
    same->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camera->setEnabled(true);
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_EQ(Camera::allCameras().size(), 3u);
}

TEST_F(RenderFrame, TheSunShinesAlongItsForward) {
    EXPECT_EQ(eng::Light::sun(), nullptr);
    // A torch's point light, enabled first, is no sun.
    ASSERT_TRUE(GameObject::Create("Torch")->AddComponent<eng::Light>()->setField("type", "Point"));
    EXPECT_EQ(eng::Light::sun(), nullptr);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setRotation(eng::Quaternion::euler(90, 0, 0));
    auto* light = sun->AddComponent<eng::Light>();
    ASSERT_TRUE(light->setField("color", "#FFEECC"));
    EXPECT_EQ(eng::Light::sun(), light);
    EXPECT_NEAR(light->direction().y, -1.0f, 1e-5f) << "pitched 90 degrees, it shines straight down";
    light->setEnabled(false);
    EXPECT_EQ(eng::Light::sun(), nullptr);
}

// A preview camera with its own light films the same picture at noon and at dusk; the other cameras
// keep the world's look.
TEST_F(RenderFrame, ACameraWithItsOwnLightIgnoresTheWorldsSunAmbientFogAndSky) {
    eng::RenderSettings& world = eng::RenderSystem::instance().settings();
    world.fog = true;
    world.ambientLight = eng::Color(0.3f, 0.05f, 0.05f, 1);
    world.sky.mode = eng::SkyMode::Gradient;
    world.sky.horizon = eng::Color(0.8f, 0.2f, 0.1f, 1);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setRotation(eng::Quaternion::euler(5, 0, 0));
    sun->AddComponent<eng::Light>()->color = eng::Color(0.6f, 0.1f, 0.1f, 1);

    Camera* preview = makeCamera("Preview", -10);
    preview->ownLight = true;
    preview->backgroundColor = eng::Color(0.1f, 0.7f, 0.1f, 1);
    preview->ownAmbient = eng::Color(0.4f, 0.4f, 0.4f, 1);
    preview->ownLightColor = eng::Color(0.5f, 0.5f, 0.5f, 1);
    preview->ownLightTravel = {0, 0, 2};
    // Turned a quarter to the right, its light still travels the way it looks.
    preview->transform()->setRotation(eng::Quaternion::euler(0, 90, 0));
    frames(1);
    const auto& views = backend().lastFrame();
    ASSERT_EQ(views.size(), 2u);
    const NullRenderBackend::View& own = views[0];
    const NullRenderBackend::View& main = views[1];
    ASSERT_EQ(own.camera.get(), preview);
    EXPECT_EQ(own.clearColor, preview->backgroundColor) << "its own colour, not the sky's horizon";
    EXPECT_EQ(own.lighting.ambient, preview->ownAmbient);
    EXPECT_EQ(own.lighting.sunColor, preview->ownLightColor);
    EXPECT_NEAR(own.lighting.sunTravel.x, 1, 1e-5f);
    EXPECT_NEAR(own.lighting.sunTravel.z, 0, 1e-5f);
    EXPECT_FALSE(own.lighting.fog);
    EXPECT_FALSE(own.lighting.sky);

    EXPECT_EQ(main.clearColor, world.sky.horizon);
    EXPECT_EQ(main.lighting.ambient, world.ambientLight);
    EXPECT_EQ(main.lighting.sunColor, eng::Color(0.6f, 0.1f, 0.1f, 1));
    EXPECT_TRUE(main.lighting.fog);
    EXPECT_TRUE(main.lighting.sky);

    // Without a direction its light comes from straight behind it, never from nowhere.
    preview->ownLightTravel = Vector3::zero();
    frames(1);
    EXPECT_NEAR(backend().lastFrame()[0].lighting.sunTravel.x, 1, 1e-5f);
}

// Renderers are drawn in the order they were enabled, however many come and go in between: one
// switched off and on again goes to the end, the others keep their places.
TEST_F(RenderFrame, TheEnableOrderSurvivesRemovalsOfAnyNumber) {
    std::vector<MeshRenderer*> row;
    for (int i = 0; i < 400; ++i) {
        row.push_back(box("r" + std::to_string(i), {0, 0, 5}));
    }
    for (int i = 0; i < 400; ++i) {
        if (i % 4 != 0) {
            row[static_cast<std::size_t>(i)]->setEnabled(false);
        }
    }
    row[4]->setEnabled(false);
    row[4]->setEnabled(true);
    row[1]->setEnabled(true);
    eng::Destroy(row[8]->gameObject());
    frames(1);
    Names expected;
    for (int i = 0; i < 400; i += 4) {
        if (i != 4 && i != 8) {
            expected.push_back("r" + std::to_string(i));
        }
    }
    expected.push_back("r4");
    expected.push_back("r1");
    EXPECT_EQ(drawn(), expected);
    EXPECT_EQ(eng::RenderSystem::instance().renderers().size(), expected.size());
}

// A box wholly beyond one side of the view is off screen at that aspect; a large box whose centre is
// off screen but that reaches into the view (the ground under the camera) is not.
TEST_F(RenderFrame, TheSidesOfTheViewLeaveOutOnlyWhatIsWhollyOffScreen) {
    camera->fieldOfView = 60;  // half-height of the view at 10 along it: 5.77; half-width at 16:9: 10.3
    struct Case {
        const char* name;
        eng::Bounds box;
        float aspect;
        bool within;
    };
    const Case cases[] = {
        {"ahead", eng::Bounds({0, 0, 10}, {1, 1, 1}), 16.0f / 9, true},
        {"inside the right edge", eng::Bounds({10.5f, 0, 10}, {1, 1, 1}), 16.0f / 9, true},
        {"beyond the right edge", eng::Bounds({12, 0, 10}, {1, 1, 1}), 16.0f / 9, false},
        {"beyond the left edge", eng::Bounds({-12, 0, 10}, {1, 1, 1}), 16.0f / 9, false},
        {"the same on a square view", eng::Bounds({10.5f, 0, 10}, {1, 1, 1}), 1, false},
        {"above the top", eng::Bounds({0, 7.5f, 10}, {1, 1, 1}), 16.0f / 9, false},
        {"below the bottom", eng::Bounds({0, -7.5f, 10}, {1, 1, 1}), 16.0f / 9, false},
        {"the ground under the eye", eng::Bounds({0, -2, -200}, {1000, 1, 1000}), 16.0f / 9, true},
        {"a tall tree off to the side", eng::Bounds({30, 0, 10}, {2, 40, 2}), 16.0f / 9, false},
        {"a long wall across the view", eng::Bounds({200, 0, 20}, {420, 3, 1}), 16.0f / 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::CameraView::withinSides(*camera, c.aspect, c.box), c.within);
    }
    // Turned away, what was ahead is beyond a side.
    camera->transform()->setRotation(eng::Quaternion::euler(0, 90, 0));
    EXPECT_FALSE(eng::CameraView::withinSides(*camera, 16.0f / 9, eng::Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_TRUE(eng::CameraView::withinSides(*camera, 16.0f / 9, eng::Bounds({10, 0, 0}, {1, 1, 1})));
}

// The renderers under a level-of-detail group draw their round primitives coarse once small on
// screen; without a group, with the group off, or for a box, the one mesh stays.
TEST_F(RenderFrame, AFarGroupDrawsItsRoundPrimitivesCoarse) {
    GameObject* tree = GameObject::Create("Tree");
    auto* group = tree->AddComponent<eng::LODGroup>();
    GameObject* crown = GameObject::Create("Crown");
    crown->transform()->SetParent(tree->transform());
    auto* filter = crown->AddComponent<eng::MeshFilter>();
    filter->primitive = eng::PrimitiveType::Sphere;
    filter->size = {4, 4, 4};
    MeshRenderer* leaves = crown->AddComponent<MeshRenderer>();
    MeshRenderer* lone = box("lone", {0, 0, 10});
    lone->meshFilter()->primitive = eng::PrimitiveType::Sphere;
    ASSERT_EQ(leaves->lodGroup(), group);
    EXPECT_LT(filter->coarseMesh()->indices.size() * 3, filter->mesh()->indices.size());

    const eng::Bounds box4({0, 0, 0}, {4, 4, 4});  // a diagonal of 6.9
    using eng::MeshDetail;
    const auto detail = [&](const MeshRenderer& r, float distance) {
        return eng::CameraView::detailFor(*camera, r, box4, distance);
    };
    // At 60 degrees the view is 1.15 of its distance high: 6.9 spans 0.12 of it at 50.
    EXPECT_EQ(detail(*leaves, 45), MeshDetail::Full);
    EXPECT_EQ(detail(*leaves, 55), MeshDetail::Coarse);
    EXPECT_EQ(detail(*lone, 500), MeshDetail::Full);
    group->coarseBelow = 0.05f;
    EXPECT_EQ(detail(*leaves, 55), MeshDetail::Full);
    EXPECT_EQ(detail(*leaves, 130), MeshDetail::Coarse);
    group->setEnabled(false);
    EXPECT_EQ(detail(*leaves, 130), MeshDetail::Full);

    filter->primitive = eng::PrimitiveType::Box;
    EXPECT_EQ(filter->coarseMesh(), filter->mesh());
}

}  // namespace
