/*
 * Checks how an image fed by a render texture, a camera's target or a picture turns into UI draw
 * commands, and how a camera's target texture is created from text and tracks changes. The fixture
 * places one image at a known spot on a canvas; a test then sets its sources and rebuilds the draw
 * list to see what that image contributes. The vertices and indices stay in the fixture, so a
 * returned command can be traced to its corners until the next rebuild. The last two tests work on
 * a camera alone and leave the image untouched.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiBuild.h"

namespace {

using uitest::Placement;

class RawImageDraw : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        canvas_ = uitest::canvas(engine());
        // 200 x 100 with its lower left at the screen's (100, 50).
        eng::GameObject* o =
            uitest::rect(canvas_, "Preview", Placement{{0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 50}});
        image_ = o->AddComponent<eng::RawImage>();
    }

    // Rebuilds the whole draw list and keeps the commands that came from the image. The copies
    // still index into list_, so read their vertices before calling this again.
    std::vector<eng::UiDrawCommand> commands() {
        // Each call starts with a new atlas, so no glyph pages carry over from the previous build.
        atlas_.emplace(eng::FontRegistry::shared());
        eng::buildUiDrawList(list_, *atlas_);
        std::vector<eng::UiDrawCommand> out;
        for (const eng::UiDrawCommand& c : list_.commands) {
            if (c.source == image_->gameObject()) {
                out.push_back(c);
            }
        }
        return out;
    }

    // The uv at each screen corner of the one command, lower left first, counter-clockwise.
    std::vector<eng::Vector2> cornerUvs(const eng::UiDrawCommand& c) const {
        std::vector<eng::Vector2> out;
        // These are the corners of the rect placed in SetUp: 100 + 200 = 300 across and 50 + 100 =
        // 150 up. Moving the rect there means changing them here.
        for (eng::Vector2 corner : {eng::Vector2{100, 50}, {300, 50}, {300, 150}, {100, 150}}) {
            for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
                const eng::UiVertex& v = list_.vertices.at(list_.indices.at(i));
                // The match is exact, so a corner without a vertex adds nothing and the shorter
                // result fails the caller's comparison.
                if (v.position == corner) {
                    out.push_back(v.uv);
                    // Two triangles share two of the corners; stopping at the first match gives
                    // one uv for each corner.
                    break;
                }
            }
        }
        return out;
    }

    eng::GameObject* canvas_ = nullptr;
    eng::RawImage* image_ = nullptr;
    std::optional<eng::GlyphAtlas> atlas_;
    eng::UiDrawList list_;
};

TEST_F(RawImageDraw, DrawsTheRenderTextureItIsGivenOverItsRect) {
    image_->texture = eng::RenderTexture::Create(64, 32, 16);
    image_->color = eng::Color(1, 1, 1, 0.5f);
    const auto drawn = commands();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture.kind, eng::UiTexture::Kind::Render);
    EXPECT_EQ(drawn[0].texture.render, image_->texture);
    ASSERT_EQ(drawn[0].indexCount, 6u);
    // Texture rows run from the top: the rect's top edge shows the texture's top row.
    EXPECT_EQ(cornerUvs(drawn[0]), (std::vector<eng::Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(list_.vertices.at(list_.indices.at(drawn[0].firstIndex)).color, eng::Color(1, 1, 1, 0.5f));
    // The preferred size comes from the 64 x 32 texture, not from the 200 x 100 rect.
    EXPECT_EQ(image_->preferredWidth(), 64);
    EXPECT_EQ(image_->preferredHeight(), 32);

    // The uv rect picks the part shown, from the texture's lower left.
    image_->uvRect = eng::Rect(0.25f, 0.5f, 0.5f, 0.5f);
    const auto part = commands();
    ASSERT_EQ(part.size(), 1u);
    // Across, u runs from 0.25 to 0.25 + 0.5 = 0.75. Upward, v is flipped: the lower edge gives 1
    // - 0.5 = 0.5 and the upper edge 1 - (0.5 + 0.5) = 0.
    EXPECT_EQ(cornerUvs(part[0]),
              (std::vector<eng::Vector2>{{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0}, {0.25f, 0}}));
}

// Sources are added from the lowest priority to the highest and none is taken away, so each step
// shows the new one winning over those already set.
TEST_F(RawImageDraw, ShowsTheTextureFirstThenTheCamerasTargetThenThePictureAndNothingWithoutOne) {
    EXPECT_TRUE(commands().empty()) << "no texture: nothing drawn, not a white block";
    EXPECT_EQ(image_->preferredWidth(), 0);

    image_->picture = eng::Sprite::create(16, 16);
    auto drawn = commands();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture.kind, eng::UiTexture::Kind::Sprite);
    EXPECT_EQ(drawn[0].texture.sprite, image_->picture);

    // A camera named in content: the image follows whatever target it has now.
    auto* camera = eng::GameObject::Create("Preview Camera")->AddComponent<eng::Camera>();
    image_->camera = camera;
    EXPECT_EQ(commands().at(0).texture.kind, eng::UiTexture::Kind::Sprite) << "a camera without a target";
    camera->targetTexture = eng::RenderTexture::Create(8, 8);
    EXPECT_EQ(commands().at(0).texture.render, camera->targetTexture);
    camera->targetTexture = eng::RenderTexture::Create(16, 16);
    EXPECT_EQ(commands().at(0).texture.render, camera->targetTexture) << "a replaced target is followed";

    image_->texture = eng::RenderTexture::Create(4, 4);
    EXPECT_EQ(commands().at(0).texture.render, image_->texture);

    image_->setEnabled(false);
    EXPECT_TRUE(commands().empty());
}

TEST_F(RawImageDraw, ACameraDrawingIntoTheTextureCountsAsAChangeToShow) {
    auto* camera = eng::GameObject::Create("Preview Camera")->AddComponent<eng::Camera>();
    camera->targetTexture = eng::RenderTexture::Create(8, 8);
    const std::uint64_t before = camera->targetTexture->revision();
    frames(1);
    EXPECT_GT(camera->targetTexture->revision(), before) << "the back end drew into it";
    // Taken after the frame, so that only the two reads below could move the count.
    const std::uint64_t drawn = camera->targetTexture->revision();
    (void)camera->targetTexture->picture();
    (void)camera->targetTexture->readPixels();
    EXPECT_EQ(camera->targetTexture->revision(), drawn) << "reading is no change";
}

// A camera's target texture in content: "width,height" or "width,height,depthBits".
TEST_F(RawImageDraw, ACameraTakesItsTargetTextureFromContent) {
    auto* camera = eng::GameObject::Create("Preview Camera")->AddComponent<eng::Camera>();
    struct Row {
        const char* text;
        bool accepted;
        int width, height, depth;
    };
    // A missing depth becomes 24 and a space after the comma is accepted; a zero width, a depth of
    // 8, a lone number, a fraction and words are refused.
    const Row rows[] = {
        {"256,256,16", true, 256, 256, 16}, {"64, 32", true, 64, 32, 24}, {"0,32", false, 0, 0, 0},
        {"64,32,8", false, 0, 0, 0},        {"64", false, 0, 0, 0},       {"64.5,32", false, 0, 0, 0},
        {"wide,tall", false, 0, 0, 0}};
    for (const Row& row : rows) {
        // Without this, a texture left by an accepted row would make the next refused row fail its
        // check.
        camera->targetTexture.reset();
        EXPECT_EQ(camera->setField("targetTexture", row.text), row.accepted) << row.text;
        if (row.accepted) {
            ASSERT_TRUE(camera->targetTexture) << row.text;
            EXPECT_EQ(camera->targetTexture->width(), row.width) << row.text;
            EXPECT_EQ(camera->targetTexture->height(), row.height) << row.text;
            EXPECT_EQ(camera->targetTexture->depth(), row.depth) << row.text;
        } else {
            EXPECT_FALSE(camera->targetTexture) << row.text;
        }
    }
    ASSERT_TRUE(camera->setField("targetTexture", "32,16,16"));
    EXPECT_EQ(camera->getField("targetTexture"), "32,16,16");
    ASSERT_TRUE(camera->setField("targetTexture", ""));
    EXPECT_FALSE(camera->targetTexture) << "an empty value draws to the screen again";
}

}  // namespace
