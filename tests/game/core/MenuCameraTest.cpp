// The scenes before the game have a camera of their own, so the window shows their colour behind the
// interface rather than the engine's default.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The colour is written as toHex gives it, with the alpha in the last two digits.
struct SceneColour {
    const char* scene;
    const char* colour;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const SceneColour& c, std::ostream* os) {
    *os << c.scene;
}

class MenuCamera : public test::HeadlessTest, public ::testing::WithParamInterface<SceneColour> {};

TEST_P(MenuCamera, TheSceneClearsToItsOwnCameraColour) {
    const SceneColour& c = GetParam();
    ASSERT_TRUE(loadScene(c.scene));
    frames(2);
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->scene()->name(), c.scene);

    // The cast to a reference throws if another backend is active, which fails the test.
    const auto& frame =
        dynamic_cast<const eng::NullRenderBackend&>(eng::RenderSystem::instance().backend()).lastFrame();
    // Exactly one camera may have drawn, and this must hold before the first entry is read.
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].camera.get(), camera);
    EXPECT_EQ(frame[0].clearColor.toHex(), c.colour);
    EXPECT_TRUE(frame[0].draws.empty());
}

// The scene name ends each test's name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Scenes, MenuCamera, ::testing::Values(SceneColour{"Logo", "#F2EFE8FF"}, SceneColour{"Menu", "#35506BFF"}),
    [](const ::testing::TestParamInfo<SceneColour>& info) { return std::string(info.param.scene); });

}  // namespace
