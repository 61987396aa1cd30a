/*
 * Tests the texture tools by writing tiny pictures to a temporary directory, running a tool by
 * name with "key=file" settings and comparing the output pixels. Pixels are written as one number
 * each, so a whole picture fits on a line. A run returns 0 on success or 1 with a message naming
 * the problem. The last test calls the tiling lookup directly, without files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "game/devtools/BrushForTerrainSaveToTexture.h"
#include "game/devtools/LevelTool.h"
#include "game/devtools/TexturePixels.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<std::uint32_t>;  // 0xRRGGBBAA, in picture order

// All four are opaque, black included, so as a mask black gives zero red, green and blue but not
// zero alpha.
constexpr std::uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF, kBlack = 0x000000FF;

class TextureToolsTest : public test::HeadlessTest {
protected:
    // A 2 x 2 picture file (or 1 x 1 for one pixel).
    std::string picture(const std::string& name, const Pixels& pixels) {
        // Expects exactly one or four pixels; the picture is always square.
        const int side = pixels.size() == 1 ? 1 : 2;
        auto p = eng::Picture::create(side, side);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                // Takes the bytes from the top down with shifts of 24, 16, 8 and 0: 0x0A141EFF is
                // stored as 0A, 14, 1E, FF.
                p->pixels()[i * 4 + k] = static_cast<std::uint8_t>(pixels[i] >> (24 - 8 * k));
            }
        }
        const fs::path file = dir_.path() / (name + ".png");
        EXPECT_TRUE(p->writePng(file));
        return file.string();
    }
    Pixels read(const fs::path& file) {
        std::string error;
        auto p = eng::Picture::readFile(file, error);
        EXPECT_TRUE(p) << error;
        Pixels out;
        // The check on p ends the loop at once when the file could not be read, so a failed read
        // reports its error and gives an empty list.
        for (int y = 0; p && y < p->height(); ++y) {
            for (int x = 0; x < p->width(); ++x) {
                out.push_back(p->rgba(x, y));
            }
        }
        return out;
    }
    // Each run writes to the same output(), so a test of refusals must not follow a successful run
    // if it checks that the file is absent.
    int run(const std::string& tool, const std::vector<std::string>& settings, std::string& message) {
        return LevelTool::Run(engine(), {tool, {}, "", settings, output(), ""}, message);
    }
    fs::path output() const { return dir_.path() / "out.png"; }

    // Each chanal picture is one flat colour, so an output pixel tells which of them was used. The
    // files are written again on every call.
    std::vector<std::string> maskSettings() {
        return {"mask2=" + picture("mask2", {kRed, kGreen, kBlue, kRed}),
                "mask1=" + picture("mask1", {kRed, kRed, kGreen, kBlue}),
                "chanalR=" + picture("r", {0xC80000FF, 0xC80000FF, 0xC80000FF, 0xC80000FF}),
                "chanalG=" + picture("g", {0x00C800FF, 0x00C800FF, 0x00C800FF, 0x00C800FF}),
                "chanalB=" + picture("b", {0x0000C8FF, 0x0000C8FF, 0x0000C8FF, 0x0000C8FF}),
                "chanal1=" + picture("c1", {0x0A141EFF, 0x0A141EFF, 0x0A141EFF, 0x0A141EFF}),
                "chanal2=" + picture("c2", {0x28323CFF, 0x28323CFF, 0x28323CFF, 0x28323CFF})};
    }

    test::TempDir dir_;
};

// mask1's red keeps mask2's mix (chanalR under red, chanalG under green); its green and blue give
// chanal1 and chanal2 whatever mask2 holds.
TEST_F(TextureToolsTest, MixMasksWeightsTheChannelsByTheMasks) {
    std::string message;
    ASSERT_EQ(run("TextureSpliter.Convert", maskSettings(), message), 0) << message;
    // Pixel by pixel: red over red gives chanalR, red over green gives chanalG, then mask1's green
    // gives chanal1 and its blue chanal2. The blue and red of mask2 under those last two have no
    // effect.
    EXPECT_EQ(read(output()), (Pixels{0xC80000FF, 0x00C800FF, 0x0A141EFF, 0x28323CFF}));
}

TEST_F(TextureToolsTest, MixMasksRefusesPicturesOfAnotherSizeThatDoNotDecodeOrCannotBeWritten) {
    std::vector<std::string> settings = maskSettings();
    // Added after the valid chanal2, so the later setting of the same name has to win for this
    // refusal to occur.
    settings.push_back("chanal2=" + picture("small", {kRed}));
    std::string message;
    EXPECT_EQ(run("TextureSpliter.Convert", settings, message), 1);
    EXPECT_NE(message.find("small.png is 1x1"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(output()));

    settings.back() = "chanal2=" + dir_.write("broken.png", "not a picture").string();
    EXPECT_EQ(run("TextureSpliter.Convert", settings, message), 1);
    EXPECT_NE(message.find("broken.png"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(output()));

    // The settings are valid here and only the directory is absent, so the failure comes from
    // writing the result.
    const fs::path unwritable = dir_.path() / "no/such/out.png";
    EXPECT_EQ(
        LevelTool::Run(engine(), {"TextureSpliter.Convert", {}, "", maskSettings(), unwritable, ""}, message),
        1);
    EXPECT_NE(message.find("cannot write " + unwritable.string()), std::string::npos) << message;
}

// Only _Control's red counts here; where _Control_R is green, the absent _SplatRG mixes in white.
TEST_F(TextureToolsTest, TerrainBakeBlendsTheSplatsAndTakesAnAbsentOneAsWhite) {
    const std::string red = picture("control", {kRed, kRed, kRed, kRed});
    const std::string black = picture("black", {kBlack, kBlack, kBlack, kBlack});
    std::string message;
    ASSERT_EQ(
        run("BrushForTerrainSaveToTexture.Save",
            {"_Control=" + red, "_Control_R=" + picture("sub", {kRed, kGreen, kBlue, kBlack}),
             "_Control_G=" + black, "_Control_B=" + black,
             "_SplatRR=" + picture("rr", {0x640000FF, 0x640000FF, 0x640000FF, 0x640000FF}),
             "_SplatRB=" + picture("rb", {0x000064FF, 0x000064FF, 0x000064FF, 0x000064FF}), "_SizeURR=2"},
            message),
        0)
        << message;
    // Red picks _SplatRR, green the absent splat, blue _SplatRB. Black picks none, so even its
    // alpha is 0. Tiling _SplatRR twice changes nothing, since it is one flat colour.
    EXPECT_EQ(read(output()), (Pixels{0x640000FF, 0xFFFFFFFF, 0x000064FF, 0x00000000}));

    // An absent control picture is refused, unlike an absent splat, which counts as white.
    EXPECT_EQ(run("BrushForTerrainSaveToTexture.Save", {"_Control=" + red, "_Control_R=" + red}, message), 1);
    EXPECT_NE(message.find("no _Control_G"), std::string::npos) << message;
    // "nan" must be turned down as a number, and this is reported although the other control
    // pictures are absent as well.
    EXPECT_EQ(run("BrushForTerrainSaveToTexture.Save", {"_Control=" + red, "_SizeURR=nan"}, message), 1);
    EXPECT_NE(message.find("_SizeURR must be a number"), std::string::npos) << message;
}

TEST_F(TextureToolsTest, GetColorTilesByTheRemainder) {
    // Each pixel's red equals its column, so the value returned is the column that was read.
    TexturePixels splat{256, 1, {}};
    for (int x = 0; x < 256; ++x) {
        splat.pixels.push_back({static_cast<float>(x), 0, 0, 1});
    }
    // 0.625 x 256 x 2 = 320, whose remainder over 256 is 64.
    EXPECT_EQ(BrushForTerrainSaveToTexture::GetColor(splat, 2, 1, 0.625f, 0).r, 64);
    // Without repetition the lookup stays inside the picture: 0.5 x 256 = 128.
    EXPECT_EQ(BrushForTerrainSaveToTexture::GetColor(splat, 1, 1, 0.5f, 0).r, 128);
}

}  // namespace
