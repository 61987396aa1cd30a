// The save manager's screenshot: one picture of the screen from the region's screenshot camera at the
// end of the frame, one screenshot at a time, the camera put away afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "game/core/QualityManager.h"
#include "game/persistence/SaveManager.h"
#include "game/world/SceneIsland.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

// The two sides divide differently: 64 / 3 leaves a remainder and 36 / 3 does not, so the resize
// test below sees rounding on the width alone.
constexpr int kWidth = 64;
constexpr int kHeight = 36;

// What one callback saw, copied during the call. The camera and the manager may change again right
// after it, so a test that read them later could not tell what state the callback ran in.
struct Shot {
    int width = 0;
    int height = 0;
    std::uint32_t corner = 0;  // the top-left pixel, 0xRRGGBBAA
    std::int64_t frame = 0;
    bool cameraActive = false;
    bool cameraHasTarget = false;
    bool inProgress = false;
};

class SaveManagerScreenshotTest : public test::RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        engine().device().setScreenSize(kWidth, kHeight);
        // The object is switched off before the camera is added to it, so the camera does not draw
        // until a screenshot turns it on.
        eng::GameObject* object = eng::GameObject::Create("CameraScreenShot", region);
        object->SetActive(false);
        camera = object->AddComponent<eng::Camera>();
        camera->backgroundColor = {1, 0, 0, 0.5f};  // its alpha must not reach the picture
        island->CameraScreenShot = eng::Ref<eng::Camera>(camera);
    }

    // Starts a screenshot on the manager, as the share panel does; what it hands over goes to `shots`.
    void request(int resize = 1) {
        // The manager itself runs the routine, which ties the screenshot to the manager's object:
        // switching that object off stops it.
        manager->StartCoroutine(
            manager->TakeScreanShot([this](const eng::Picture& p) { record(p); }, resize));
    }
    // Must run inside the callback, since the frame number, the camera's state and the progress
    // flag are read here and not when the screenshot was asked for.
    void record(const eng::Picture& picture) {
        shots.push_back({picture.width(), picture.height(), picture.rgba(0, 0), eng::Time::frameCount(),
                         camera->gameObject()->activeSelf(), camera->targetTexture != nullptr,
                         manager->isSaveScreanShot});
    }
    // Looks for the camera in the engine's list of drawing cameras, where a camera on a
    // switched-off object is not expected.
    bool cameraDraws() const {
        const std::vector<eng::Camera*> cameras = eng::Camera::allCameras();
        return std::find(cameras.begin(), cameras.end(), camera) != cameras.end();
    }

    eng::Camera* camera = nullptr;
    std::vector<Shot> shots;
};

TEST_F(SaveManagerScreenshotTest, OnePictureOfTheScreenAtTheEndOfTheFrameAndTheCameraPutAway) {
    // Taken before the request, so the shot's frame number can be compared with it: the picture
    // has to come at exactly one more.
    const std::int64_t before = eng::Time::frameCount();
    request();
    EXPECT_TRUE(shots.empty()) << "not before the frame has been drawn";
    // The routine has already run up to its first wait when the request returns, so the flag is
    // set although no picture exists yet.
    EXPECT_TRUE(manager->isSaveScreanShot);

    // One frame is enough for the picture; the other two would show a second, unwanted call.
    frames(3);
    ASSERT_EQ(shots.size(), 1u);
    const Shot& shot = shots[0];
    EXPECT_EQ(shot.width, kWidth);
    EXPECT_EQ(shot.height, kHeight);
    // The clear colour is red 1, green 0, blue 0, alpha 0.5. The first three give FF, 00, 00, and
    // the last byte must be FF, not the half value of the alpha.
    EXPECT_EQ(shot.corner, 0xFF0000FFu) << "the camera's clear colour, opaque";
    EXPECT_EQ(shot.frame, before + 1) << "in the first frame after the request";
    EXPECT_FALSE(shot.cameraActive) << "put away before the picture is handed over";
    EXPECT_FALSE(shot.cameraHasTarget) << "the render target is released before the call";
    EXPECT_FALSE(shot.inProgress) << "the callback may ask for the next one";
    EXPECT_FALSE(cameraDraws());
    EXPECT_FALSE(manager->isSaveScreanShot);
}

TEST_F(SaveManagerScreenshotTest, ARequestWhileOneIsTakenIsDroppedAndTheNextOneAfterItRuns) {
    // Three requests give two pictures: the second finds the first still in progress and is
    // dropped, while the third comes after a frame has cleared the flag.
    request();
    request();
    frames(1);
    request();  // the next frame: the first has been handed over
    frames(3);
    EXPECT_EQ(shots.size(), 2u) << "the second of the first frame was dropped";

    // From inside the callback: taken in the frame after.
    shots.clear();
    // The inner request goes through the plain recorder, which asks for nothing more, so the chain
    // ends after two pictures.
    manager->StartCoroutine(manager->TakeScreanShot(
        [this](const eng::Picture& p) {
            record(p);
            request();
        },
        1));
    frames(3);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].frame, shots[0].frame + 1);
}

TEST_F(SaveManagerScreenshotTest, AScreenshotStoppedWhileItWaitsDoesNotBlockTheNext) {
    request();
    // Stopped between the request and the end of the frame, the routine never reaches its normal
    // end, yet the flag must be cleared all the same or later requests would be dropped.
    manager->gameObject()->SetActive(false);  // the routine stops with its object
    manager->gameObject()->SetActive(true);
    EXPECT_FALSE(manager->isSaveScreanShot);
    frames(1);
    EXPECT_TRUE(shots.empty());

    request();
    frames(1);
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(SaveManagerScreenshotTest, WithoutAScreenshotCameraAWarningAndNoCall) {
    // The frame that follows lets the destruction take effect, after which the island's reference
    // reads as null. The fixture's own pointer is not cleared, so nothing here may reach the
    // recorder, which reads through it.
    eng::Destroy(camera->gameObject());
    frames(1);
    ASSERT_EQ(island->CameraScreenShot.get(), nullptr);
    request();
    frames(2);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(log.contains("no screenshot camera"));
    EXPECT_FALSE(manager->isSaveScreanShot) << "a later screenshot is not refused for it";
}

TEST_F(SaveManagerScreenshotTest, AResizeAboveOneScalesThePictureDown) {
    // Sides are divided as whole numbers and never fall below one pixel: 3 gives 64 / 3 = 21 and
    // 36 / 3 = 12, and 100 gives 1 by 1. A resize of 0 is refused with a log line, and the picture
    // keeps its full size.
    const struct {
        int resize;
        int width;
        int height;
    } cases[] = {
        {1, kWidth, kHeight}, {2, kWidth / 2, kHeight / 2}, {3, 21, 12}, {100, 1, 1}, {0, kWidth, kHeight}};
    for (const auto& c : cases) {
        SCOPED_TRACE("resize " + std::to_string(c.resize));
        shots.clear();
        request(c.resize);
        frames(1);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].width, c.width);
        EXPECT_EQ(shots[0].height, c.height);
        EXPECT_EQ(shots[0].corner, 0xFF0000FFu) << "the mean of one colour is that colour";
    }
    EXPECT_TRUE(log.contains("resize of 0 is refused"));
}

// The shipped regions: each has its screenshot camera, off between screenshots, seeing what the main
// camera sees.
struct RegionCase {
    const char* scene;
    bool low;
};

// GoogleTest finds this by its name and parameter type and prints the scene in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.scene;
}

class RegionScreenshot : public test::HeadlessTest, public ::testing::WithParamInterface<RegionCase> {
protected:
    // The flag is static and would otherwise carry over from a low region into the tests that run
    // next.
    void TearDown() override {
        QualityManager::isLow = false;
        HeadlessTest::TearDown();
    }
};

TEST_P(RegionScreenshot, TheRegionsScreenshotCameraSharesTheMainViewAndDrawsOnlyForAScreenshot) {
    // Set before the load, so the scene comes up with the quality that belongs to it.
    QualityManager::isLow = GetParam().low;
    engine().device().setScreenSize(kWidth, kHeight);
    ASSERT_TRUE(loadScene(GetParam().scene));
    frames(30);
    ASSERT_NE(SceneIsland::instance, nullptr);
    eng::Camera* shooter = SceneIsland::instance->CameraScreenShot.get();
    ASSERT_NE(shooter, nullptr);
    eng::Camera* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_NE(shooter, main);
    EXPECT_FALSE(shooter->gameObject()->activeInHierarchy());
    EXPECT_EQ(eng::Camera::allCameras().size(), 1u);
    EXPECT_LT((shooter->transform()->position() - main->transform()->position()).magnitude(), 1e-4f);
    // For unit vectors a dot product above 0.9999 allows an angle of about 0.8 degrees. Roll about
    // the view axis is not compared.
    EXPECT_GT(eng::Vector3::dot(shooter->transform()->forward(), main->transform()->forward()), 0.9999f);
    EXPECT_FLOAT_EQ(shooter->fieldOfView, main->fieldOfView);

    SaveManager* manager = SceneIsland::instance->saveManager.get();
    ASSERT_NE(manager, nullptr);
    int calls = 0;
    manager->StartCoroutine(manager->TakeScreanShot(
        [&](const eng::Picture& picture) {
            ++calls;
            EXPECT_EQ(picture.width(), kWidth);
            EXPECT_EQ(picture.height(), kHeight);
        },
        1));
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shooter->gameObject()->activeSelf());
    EXPECT_EQ(eng::Camera::allCameras().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionScreenshot,
                         ::testing::Values(RegionCase{"Island_1", false}, RegionCase{"Island_1-Low", true},
                                           RegionCase{"Cave_Island_1_Tree", false},
                                           RegionCase{"Cave_Island_1_Tree-Low", true}),
                         [](const ::testing::TestParamInfo<RegionCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Island_1-Low" becomes "Island_1_Low".
                             std::string name = info.param.scene;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
