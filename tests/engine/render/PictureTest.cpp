#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::Camera;
using eng::Picture;
using eng::RenderTexture;

class OffScreen : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        camera = eng::GameObject::Create("Shot")->AddComponent<Camera>();
        camera->backgroundColor = {1, 0.5f, 0, 1};
    }
    Camera* camera = nullptr;
};

TEST_F(OffScreen, ACameraRendersItsClearColourOrTheSkysHorizonIntoAPictureOfItsSize) {
    std::optional<Picture> shot = camera->renderToPicture(64, 36);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 36);
    EXPECT_EQ(shot->pixels().size(), 64u * 36u * 4u);
    EXPECT_EQ(shot->rgba(0, 0), 0xFF8000FFu);
    EXPECT_EQ(shot->rgba(63, 35), 0xFF8000FFu);
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera goes back to the screen";

    eng::RenderSettings::current().sky.mode = eng::SkyMode::Gradient;
    eng::RenderSettings::current().sky.horizon = {0, 0, 1, 1};
    camera->targetTexture = RenderTexture::Create(8, 8, 16);
    ASSERT_NE(camera->targetTexture, nullptr);
    camera->Render();
    EXPECT_EQ(camera->targetTexture->readPixels().rgba(4, 4), 0x0000FFFFu);

    // Each frame draws into the target texture too.
    camera->targetTexture->contents().fill(eng::Color::clear());
    frames(1);
    EXPECT_EQ(camera->targetTexture->readPixels().rgba(0, 7), 0x0000FFFFu);
    const auto& frame =
        dynamic_cast<const eng::NullRenderBackend&>(eng::RenderSystem::instance().backend()).lastFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_TRUE(frame[0].offScreen);
}

TEST_F(OffScreen, BadSizesAndDepthsAreRefusedWithAClearMessage) {
    struct Row {
        int width, height;
        const char* message;
    };
    const Row rows[] = {{0, 10, "a size of 0 x 10 is refused; each side must be from 1 to 16384"},
                        {10, -3, "a size of 10 x -3 is refused"},
                        {16385, 1, "a size of 16385 x 1 is refused"}};
    for (const Row& row : rows) {
        log.clear();
        EXPECT_FALSE(camera->renderToPicture(row.width, row.height)) << row.message;
        EXPECT_TRUE(log.contains(row.message)) << row.message;
        EXPECT_EQ(RenderTexture::Create(row.width, row.height), nullptr);
    }
    EXPECT_EQ(RenderTexture::Create(4, 4, 8), nullptr);
    EXPECT_TRUE(log.contains("a depth buffer of 8 bits is refused; use 0, 16, 24 or 32"));

    log.clear();
    camera->Render();
    EXPECT_TRUE(log.contains("camera Shot: Render needs a target texture"));
}

TEST_F(OffScreen, APictureIsWrittenAsAPngThatReadsBack) {
    std::optional<Picture> shot = camera->renderToPicture(5, 3);
    ASSERT_TRUE(shot);
    shot->pixels()[0] = 10;  // one pixel that differs, so rows and columns are checked
    const auto file = dataDir() / "shot.png";
    ASSERT_TRUE(shot->writePng(file));

    int w = 0, h = 0, channels = 0;
    stbi_uc* read = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_TRUE(std::equal(shot->pixels().begin(), shot->pixels().end(), read));
    stbi_image_free(read);

    // A folder that is not there: refused, nothing half-written.
    EXPECT_FALSE(shot->writePng(dataDir() / "missing" / "shot.png"));
    EXPECT_TRUE(log.contains("missing/shot.png could not be written"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "missing"));
}

}  // namespace
