/*
 * Checks off-screen drawing and picture files on a headless engine: a camera renders into a
 * picture or a target texture, pictures go out to disk and come back, and bad sizes or damaged
 * files are refused with a message. The fixture gives its tests one camera with an orange
 * background, so drawn pixels can be compared with exact values. The file tests put their input in
 * the fixture's data folder, as written pictures or as raw bytes from the helpers, and then read
 * it by name. Refusals to render or write are looked up in the captured log, while a refusal to
 * read comes back in the caller's error string.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>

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
        // Green at one half is 127.5 of 255 and is expected to round up to 128, which is the 80 in
        // the 0xFF8000FF the first test looks for.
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
    // Red sits in the top byte and alpha in the lowest. The first and the last pixel are both
    // read, so a clear that stops short would show.
    EXPECT_EQ(shot->rgba(0, 0), 0xFF8000FFu);
    EXPECT_EQ(shot->rgba(63, 35), 0xFF8000FFu);
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera goes back to the screen";

    // With a gradient sky the horizon colour takes the place of the camera's own background in the
    // clear, so the pixels turn from orange to blue.
    eng::RenderSettings::current().sky.mode = eng::SkyMode::Gradient;
    eng::RenderSettings::current().sky.horizon = {0, 0, 1, 1};
    camera->targetTexture = RenderTexture::Create(8, 8, 16);
    ASSERT_NE(camera->targetTexture, nullptr);
    camera->Render();
    EXPECT_EQ(camera->targetTexture->readPixels().rgba(4, 4), 0x0000FFFFu);

    // Each frame draws into the target texture too.
    camera->targetTexture->contents().fill(eng::Color::clear());
    // The fill has just wiped what Render left, so blue found after this can only have come from
    // the frame itself.
    frames(1);
    EXPECT_EQ(camera->targetTexture->readPixels().rgba(0, 7), 0x0000FFFFu);
    // The cast to a reference throws if another backend is installed, so the test fails there and
    // does not read a wrong object.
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
    // The limits are inclusive: 16385 is one past the largest side, and the other two rows fall
    // below 1 on one side only.
    const Row rows[] = {{0, 10, "a size of 0 x 10 is refused; each side must be from 1 to 16384"},
                        {10, -3, "a size of 10 x -3 is refused"},
                        {16385, 1, "a size of 16385 x 1 is refused"}};
    for (const Row& row : rows) {
        // Emptied for each row, so that a message left by the row before cannot satisfy this one.
        log.clear();
        EXPECT_FALSE(camera->renderToPicture(row.width, row.height)) << row.message;
        EXPECT_TRUE(log.contains(row.message)) << row.message;
        EXPECT_EQ(RenderTexture::Create(row.width, row.height), nullptr);
    }
    // The size is fine here, so only the third argument, the depth bits, can cause the refusal.
    EXPECT_EQ(RenderTexture::Create(4, 4, 8), nullptr);
    EXPECT_TRUE(log.contains("a depth buffer of 8 bits is refused; use 0, 16, 24 or 32"));

    log.clear();
    // No target texture was assigned in this test. Render then logs the camera's name and returns,
    // whereas renderToPicture needs no target set beforehand.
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
    // Asking for 4 channels makes stb return RGBA whatever the file holds, so its 5 x 3 x 4 = 60
    // bytes line up with the picture's. The buffer belongs to the caller until stbi_image_free;
    // the checks in between are EXPECTs, so a mismatch still reaches that call.
    stbi_uc* read = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_TRUE(std::equal(shot->pixels().begin(), shot->pixels().end(), read));
    stbi_image_free(read);

    // A folder that is not there: refused, nothing half-written.
    EXPECT_FALSE(shot->writePng(dataDir() / "missing" / "shot.png"));
    EXPECT_TRUE(log.contains("missing/shot.png could not be written"));
    // The writer must not create the parent folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "missing"));
}

// A picture with every pixel different, so that a swapped row, column or channel shows.
Picture gradient(int width, int height) {
    // The result is dereferenced unchecked, so callers must pass a size that create accepts.
    Picture picture = *Picture::create(width, height);
    for (std::size_t i = 0; i < picture.pixels().size(); ++i) {
        // The cast wraps at 256. As 7 shares no factor with 256, a value comes back only after 256
        // bytes, so the 60 bytes of a 5 x 3 picture all differ: 3, 10, 17 and so on.
        picture.pixels()[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return picture;
}

std::string bytesOf(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before a test reads it.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A PNG signature and a header chunk claiming the given size; no pixel data follows.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    const auto be32 = [&](std::uint32_t v) {
        // PNG stores numbers with the high byte first: 16385 becomes 00 00 40 01.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    };
    // The chunk's data length: 4 bytes of width, 4 of height and the 5 below. The chunk name is
    // not counted.
    be32(13);
    bytes += "IHDR";
    be32(width);
    be32(height);
    // The length is passed because the zero bytes would otherwise end the string early.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    be32(0);                                          // the reader does not check the chunk's checksum
    return bytes;
}

TEST_F(OffScreen, PngAndOtherPictureFilesReadBackPixelForPixel) {
    const Picture picture = gradient(5, 3);
    const auto png = dataDir() / "g.png";
    ASSERT_TRUE(picture.writePng(png));
    const auto bmp = dataDir() / "g.bmp";
    // Written by stb and not by writePng, so readFile is also tried on a format other than PNG.
    // Four channels keep the alpha, which the exact comparison below needs.
    ASSERT_TRUE(stbi_write_bmp(bmp.c_str(), 5, 3, 4, picture.pixels().data()));
    for (const auto& file : {png, bmp}) {
        std::string error;
        std::optional<Picture> read = Picture::readFile(file, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->width(), 5);
        EXPECT_EQ(read->height(), 3);
        EXPECT_EQ(read->pixels(), picture.pixels()) << file;
    }
}

TEST_F(OffScreen, FilesThatAreNotWholePicturesAreRefusedNamingTheFileAndTheFault) {
    ASSERT_TRUE(gradient(40, 40).writePng(dataDir() / "whole.png"));
    const std::string whole = bytesOf(dataDir() / "whole.png");
    // Half the file still holds the signature and the header, so it is recognised as a PNG and
    // fails only when its pixel data runs out.
    writeBytes(dataDir() / "truncated.png", whole.substr(0, whole.size() / 2));
    writeBytes(dataDir() / "empty.png", "");
    std::string noise;
    for (int i = 0; i < 500; ++i) {
        // A fixed formula gives the same noise on every run. It starts 17, 148, 28, which is no
        // PNG signature.
        noise.push_back(static_cast<char>((i * 131 + 17) % 251));
    }
    writeBytes(dataDir() / "noise.png", noise);
    writeBytes(dataDir() / "huge.png", pngHeader(100000, 100000));
    // One past the limit on one side only, so the total pixel count stays small and the side
    // itself must be checked.
    writeBytes(dataDir() / "wide.png", pngHeader(Picture::kMaxSide + 1, 1));
    // The largest size taken, with no pixels after the header: refused without decoding a gigabyte.
    writeBytes(dataDir() / "largest.png", pngHeader(Picture::kMaxSide, Picture::kMaxSide));
    writeBytes(dataDir() / "text.png", "<svg>a text file named as a picture</svg>\n");
    std::filesystem::create_directories(dataDir() / "folder.png");

    // Nothing writes missing.png, so it fails at opening. The folder exists and gets a different
    // message, and so does the empty file, which is told apart from unreadable content.
    const std::pair<const char*, const char*> rows[] = {
        {"missing.png", "missing.png: cannot be opened"},
        {"empty.png", "empty.png: the file is empty"},
        {"truncated.png", "truncated.png: truncated or corrupt"},
        {"noise.png", "noise.png: not a readable picture"},
        {"huge.png", "huge.png: a size of 100000 x 100000 is refused"},
        {"wide.png", "wide.png: a size of 16385 x 1 is refused; each side must be from 1 to 16384"},
        {"largest.png", "largest.png: truncated or corrupt"},
        {"text.png", "text.png: not a readable picture"},
        {"folder.png", "folder.png: cannot be read"},
    };
    for (const auto& [name, message] : rows) {
        std::string error;
        EXPECT_FALSE(Picture::readFile(dataDir() / name, error)) << name;
        // Only a part has to match, so a row may leave out the end of a longer message.
        EXPECT_NE(error.find(message), std::string::npos) << name << ": " << error;
    }
}

TEST_F(OffScreen, ThePlaceholderIsAMagentaAndBlackChecker) {
    const Picture p = Picture::placeholder();
    const int cell = Picture::kPlaceholderCell;
    ASSERT_EQ(p.width(), Picture::kPlaceholderSide);
    ASSERT_EQ(p.height(), Picture::kPlaceholderSide);
    EXPECT_EQ(p.rgba(0, 0), 0xFF00FFFFu);
    // The far corner of the first cell; the next pixel to the right or down starts a black one.
    // Black is opaque, with alpha FF.
    EXPECT_EQ(p.rgba(cell - 1, cell - 1), 0xFF00FFFFu);
    EXPECT_EQ(p.rgba(cell, 0), 0x000000FFu);
    EXPECT_EQ(p.rgba(0, cell), 0x000000FFu);
    EXPECT_EQ(p.rgba(cell, cell), 0xFF00FFFFu);
    // On the diagonal the column and row of a cell are equal, so the last pixel is magenta however
    // many cells fit on a side.
    EXPECT_EQ(p.rgba(p.width() - 1, p.height() - 1), 0xFF00FFFFu);
}

}  // namespace
