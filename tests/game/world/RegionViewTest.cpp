// What the shipped regions show: each region's own main camera sees the ground, the sea and the player,
// and takes the view distance the settings hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/core/AverageFPS.h"
#include "game/core/MyGameManager.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneLoading.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::Vector3;

const eng::NullRenderBackend& nullBackend() {
    return dynamic_cast<const eng::NullRenderBackend&>(eng::RenderSystem::instance().backend());
}

// The main camera's view in the last frame; null when it drew nothing.
const eng::NullRenderBackend::View* mainView() {
    for (const auto& view : nullBackend().lastFrame()) {
        if (view.camera.get() == eng::Camera::main()) {
            return &view;
        }
    }
    return nullptr;
}

// The object or one of its parts (the player is a figure of several).
bool draws(const eng::NullRenderBackend::View& view, const eng::GameObject* object) {
    return std::any_of(view.draws.begin(), view.draws.end(), [object](const auto& draw) {
        return draw.renderer && object && draw.renderer->transform()->IsChildOf(object->transform());
    });
}

struct RegionCase {
    const char* scene;
    const char* region;
    bool low;
    bool sea;
    bool sky;  // a bright sky behind the world rather than a cave's dark
};

void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.scene;
}

class RegionView : public test::HeadlessTest, public ::testing::WithParamInterface<RegionCase> {
protected:
    void enter(const RegionCase& c) {
        QualityManager::isLow = c.low;
        ASSERT_TRUE(loadScene(c.scene));
        // Long enough for the interface scenes to come in over the region.
        frames(30);
        ASSERT_NE(SceneIsland::instance, nullptr);
    }
    static eng::GameObject* find(const RegionCase& c, const std::string& path) {
        return eng::GameObject::Find(std::string(c.region) + "/" + path);
    }
};

TEST_P(RegionView, TheRegionsCameraIsTheMainOneAndSeesTheGroundTheSeaAndThePlayer) {
    const RegionCase& c = GetParam();
    enter(c);

    eng::GameObject* cameraObject = find(c, "CameraRig/Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, cameraObject->GetComponent<eng::Camera>());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f);

    const eng::NullRenderBackend::View* view = mainView();
    ASSERT_NE(view, nullptr);
    eng::GameObject* ground = find(c, "Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag(), "Map");
    EXPECT_TRUE(draws(*view, ground)) << "ground";

    eng::GameObject* player = SceneIsland::instance->player.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_TRUE(draws(*view, player)) << "player";

    eng::GameObject* sea = find(c, "Sea");
    if (c.sea) {
        ASSERT_NE(sea, nullptr);
        EXPECT_EQ(sea->layer(), eng::Layers::nameToLayer("Water"));
        EXPECT_TRUE(draws(*view, sea)) << "sea";
        EXPECT_LT(sea->transform()->position().y, ground->transform()->position().y);
    } else {
        EXPECT_EQ(sea, nullptr);
    }

    // Above and behind the player, with them well inside the view (its half height is 30 degrees).
    const Vector3 toPlayer = player->transform()->position() - cameraObject->transform()->position();
    EXPECT_GT(Vector3::dot(toPlayer.normalized(), cameraObject->transform()->forward()),
              std::cos(25 * eng::Mathf::Deg2Rad));
    EXPECT_GT(toPlayer.magnitude(), 2.5f);
    EXPECT_LT(toPlayer.y, 0.0f);

    const eng::Color clear = view->clearColor;
    if (c.sky) {
        EXPECT_GT(clear.b, 0.6f);
        EXPECT_GT(clear.b, clear.r);
    } else {
        EXPECT_LT(std::max({clear.r, clear.g, clear.b}), 0.15f);
    }
}

TEST_P(RegionView, TheViewDistanceReachesTheRegionsCamera) {
    const RegionCase& c = GetParam();
    MyGameManager::cameraDistance(150);
    enter(c);
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 150) << "the stored distance, from the first frame";

    ASSERT_NE(SceneIsland::instance->averageFPS.get(), nullptr);
    SceneIsland::instance->averageFPS->SetCameraDistance(260);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 260);
    frames(1);
    ASSERT_NE(mainView(), nullptr);
    EXPECT_TRUE(draws(*mainView(), SceneIsland::instance->player.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Regions, RegionView,
    ::testing::Values(RegionCase{"Island_1", "Island_1", false, true, true},
                      RegionCase{"Island_1-Low", "Island_1", true, true, true},
                      RegionCase{"Cave_Island_1_Tree", "Cave_Island_1_Tree", false, false, false},
                      RegionCase{"Cave_Island_1_Tree-Low", "Cave_Island_1_Tree", true, false, false}),
    [](const ::testing::TestParamInfo<RegionCase>& info) {
        std::string name = info.param.scene;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

class RegionChange : public test::HeadlessTest {};

// The region left behind goes with its camera: the new region's camera is the main one and takes
// the view distance, not the old one on its way out.
TEST_F(RegionChange, ThroughAGateTheNewRegionsCameraTakesOverWithTheViewDistance) {
    MyGameManager::cameraDistance(180);
    ASSERT_TRUE(loadScene("Island_1"));
    ASSERT_NE(eng::Instantiate("prefabs/ui/SceneLoading"), nullptr);
    frames(30);
    ASSERT_NE(SceneLoading::instance(), nullptr);

    SceneLoading::instance()->LoadScene("Cave_Island_1_Tree", SceneLoading::spawnMode::GATE);
    for (int i = 0; i < 120 && !engine().scenes().IsLoaded("Cave_Island_1_Tree"); ++i) {
        frames(1);
    }
    frames(3);
    ASSERT_EQ(SceneIsland::CurrentRegion(), "Cave_Island_1_Tree");
    eng::GameObject* cameraObject = eng::GameObject::Find("Cave_Island_1_Tree/CameraRig/Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    eng::Camera* camera = eng::Camera::main();
    EXPECT_EQ(camera, cameraObject->GetComponent<eng::Camera>());
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 180);
    EXPECT_EQ(eng::Camera::allCameras().size(), 1u);
    ASSERT_NE(mainView(), nullptr);
    EXPECT_TRUE(draws(*mainView(), SceneIsland::instance->player.get()));
}

}  // namespace
