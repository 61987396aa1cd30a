#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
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

}  // namespace
