/*
 * Runs the texture cache against a fake drawing API, so uploads and releases can be counted
 * without a graphics device. Sprites and materials ask the cache for a texture name; it uploads on
 * the first request and answers later ones for the same path with the same name. sweep() gives
 * back textures whose sprites are gone, while those requested by path alone stay. Whatever cannot
 * be read or uploaded is drawn with one shared placeholder.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Resources.h"
#include "engine/render/Picture.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::Picture;
using eng::Sprite;
using eng::TextureCache;

// Stands in for the drawing API: hands out names and remembers what each one holds.
struct FakeTextures {
    // Names start at 1 because an upload that returns 0 counts as refused.
    unsigned next = 1;
    std::map<unsigned, std::uint32_t> live;  // name -> the top-left pixel it was given
    std::vector<unsigned> released;

    TextureCache::Upload upload() {
        // The callbacks hold a pointer to this object, so it must outlive the cache that uses
        // them. In the fixture it is a member and the caches are locals of the test body, which go
        // first.
        return [this](const Picture& p) {
            live[next] = p.rgba(0, 0);
            return next++;
        };
    }
    TextureCache::Release release() {
        return [this](unsigned id) {
            // erase() returns how many entries it removed, so a name that is not live gives 0 and
            // fails here.
            EXPECT_EQ(live.erase(id), 1u) << "released twice or never made: " << id;
            released.push_back(id);
        };
    }
    TextureCache cache() { return TextureCache(upload(), release()); }
};

class TextureCacheTest : public test::HeadlessTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    void SetUp() override {
        test::HeadlessTest::SetUp();
        std::filesystem::create_directories(content.path() / "ui");
        std::filesystem::create_directories(content.path() / "textures");
        Picture red = *Picture::create(4, 4, {1, 0, 0, 1});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its picture.
        ASSERT_TRUE(red.writePng(content.path() / "ui" / "red.png"));
        content.write("ui/broken.png", "not a picture at all");
    }
    test::TempDir content;
    FakeTextures gl;
};

constexpr std::uint32_t kRed = 0xFF0000FFu;
// Red is in the highest byte and alpha in the lowest: red 1, green 0, blue 1 and alpha 1 pack to
// FF 00 FF FF.
constexpr std::uint32_t kMagenta = 0xFF00FFFFu;

TEST_F(TextureCacheTest, APathIsReadAndUploadedOnceForEverySpriteAndMaterialUsingIt) {
    TextureCache cache = gl.cache();
    auto sprite = eng::Resources::Load<Sprite>("ui/red");
    ASSERT_NE(sprite, nullptr);
    const unsigned id = cache.sprite(sprite);
    EXPECT_EQ(gl.live.at(id), kRed);
    EXPECT_EQ(cache.sprite(sprite), id);
    EXPECT_EQ(cache.texture("ui/red"), id) << "a material naming the sprite's picture shares it";
    // A second upload would have taken a new name and left two entries here.
    EXPECT_EQ(gl.live.size(), 1u);
}

// A downloaded picture has no file: its sprite draws from the pixels it holds.
TEST_F(TextureCacheTest, ASpriteMadeFromAPictureIsUploadedFromItsPixels) {
    TextureCache cache = gl.cache();
    auto sprite = Sprite::fromPicture(*Picture::create(3, 2, {1, 0, 0, 1}), "promo/banners/google/A.png");
    EXPECT_EQ(sprite->width(), 3);
    EXPECT_EQ(sprite->path(), "promo/banners/google/A.png");
    const unsigned id = cache.sprite(sprite);
    EXPECT_EQ(gl.live.at(id), kRed);
    // This is a new sprite object with the same path, so the texture is shared by path and not by
    // object.
    EXPECT_EQ(
        cache.sprite(Sprite::fromPicture(*Picture::create(3, 2, {1, 0, 0, 1}), "promo/banners/google/A.png")),
        id);
    EXPECT_EQ(gl.live.size(), 1u);
}

TEST_F(TextureCacheTest, ASpritesTextureGoesWithTheLastSpriteUsingItAMaterialsStays) {
    TextureCache cache = gl.cache();
    auto sprite = eng::Resources::Load<Sprite>("ui/red");
    const unsigned spriteId = cache.sprite(sprite);
    Picture blue = *Picture::create(2, 2, {0, 0, 1, 1});
    ASSERT_TRUE(blue.writePng(content.path() / "textures" / "blue.png"));
    const unsigned textureId = cache.texture("textures/blue");

    cache.sweep();
    EXPECT_TRUE(gl.released.empty()) << "the sprite is still held";

    // A second sprite object for the same file (the asset cache was emptied and the path loaded
    // again) keeps the texture alive after the first one goes.
    eng::Resources::UnloadUnusedAssets();
    auto again = eng::Resources::Load<Sprite>("ui/red");
    // The step below proves nothing unless this is really a second object.
    ASSERT_NE(again, sprite);
    // Requested before the first sprite goes, so the cache has met the second user by the time it
    // sweeps.
    EXPECT_EQ(cache.sprite(again), spriteId);
    sprite.reset();
    cache.sweep();
    EXPECT_TRUE(gl.released.empty());

    again.reset();
    // The asset cache must let go as well as the local pointer before the sprite counts as gone.
    eng::Resources::UnloadUnusedAssets();
    cache.sweep();
    EXPECT_EQ(gl.released, std::vector<unsigned>{spriteId});
    // What remains is the blue texture. It was requested by path, with no sprite whose end could
    // free it.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(gl.live.contains(textureId));
}

TEST_F(TextureCacheTest, WhatCannotBeReadDrawsOnePlaceholderAndIsWarnedAboutOnceAFile) {
    // Held in an optional so the test can destroy the cache midway and then look at what is still
    // live.
    std::optional<TextureCache> cache;
    cache.emplace(gl.upload(), gl.release());
    auto broken = eng::Resources::Load<Sprite>("ui/broken");
    ASSERT_NE(broken, nullptr) << "a picture that does not read is still a sprite";
    auto made = Sprite::create(8, 8);  // built by code: no file to read
    // Drops whatever was logged while loading, so the counts below cover drawing alone.
    log.clear();

    const unsigned placeholder = cache->sprite(broken);
    EXPECT_EQ(gl.live.at(placeholder), kMagenta);
    EXPECT_EQ(cache->sprite(made), placeholder);
    EXPECT_EQ(cache->sprite(nullptr), placeholder);
    EXPECT_EQ(cache->texture("textures/missing"), placeholder);
    EXPECT_EQ(cache->texture("../outside"), placeholder);
    EXPECT_EQ(gl.live.size(), 1u);

    // Drawn again after the broken sprite was gone and came back: no second warning.
    broken.reset();
    eng::Resources::UnloadUnusedAssets();
    cache->sweep();
    broken = eng::Resources::Load<Sprite>("ui/broken");
    EXPECT_EQ(cache->sprite(broken), placeholder);
    cache->texture("textures/missing");

    const auto lines = log.lines();
    // Counts only lines that also mention the placeholder, so another message about the same file
    // does not add to the total.
    const auto count = [&](const std::string& fragment) {
        return std::count_if(lines.begin(), lines.end(), [&](const eng::Log::Line& line) {
            return line.text.find(fragment) != std::string::npos &&
                   line.text.find("placeholder") != std::string::npos;
        });
    };
    EXPECT_EQ(count("broken.png: not a readable picture"), 1);
    // Both the sprite made in code and the null one were drawn, yet just one such line is
    // expected.
    EXPECT_EQ(count("has no picture file"), 1);
    EXPECT_EQ(count("texture \"textures/missing\": no such resource"), 1);
    EXPECT_EQ(count("texture \"../outside\": not a content path"), 1);
    EXPECT_TRUE(gl.live.contains(placeholder)) << "the placeholder outlives what used it";

    cache.reset();
    EXPECT_TRUE(gl.live.empty()) << "the cache gives every texture back when it goes";
}

TEST_F(TextureCacheTest, APictureTheDriverRefusesDrawsThePlaceholder) {
    // Pictures wider than 2 are refused with 0. The 4 pixel wide sprite is refused, and since the
    // result is 0 and not 7, so is the placeholder.
    TextureCache cache([](const Picture& p) { return p.width() > 2 ? 0u : 7u; }, [](unsigned) {});
    auto sprite = eng::Resources::Load<Sprite>("ui/red");
    EXPECT_EQ(cache.sprite(sprite), 0u) << "the placeholder's upload is refused too, here";
    EXPECT_TRUE(
        log.contains("ui/red: the picture cannot be uploaded; the placeholder is drawn in its place"));
}

}  // namespace
