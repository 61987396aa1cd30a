/*
 * Checks how a UI draw list is turned into as few draws as possible, and how a clip rectangle
 * becomes a scissor box. Neighbouring commands with the same texture and clip are merged, and
 * their indices are copied into a new buffer in command order, so that a batch is one unbroken
 * run. Commands that reach outside the list are dropped and counted. The two helpers build lists
 * whose quads can be told apart by their index values.
 */
#include "engine/render/UiBatches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Resources.h"

namespace {

using eng::Rect;
using eng::ScissorBox;
using eng::UiDrawCommand;
using eng::UiTexture;

// Four vertices and two triangles per quad, the indices of quad q at 6q.
eng::UiDrawList quads(int count) {
    eng::UiDrawList list;
    for (int q = 0; q < count; ++q) {
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        for (int c = 0; c < 4; ++c) {
            list.vertices.push_back({{static_cast<float>(q), static_cast<float>(c)}, {}, {}});
        }
        // Quad q starts at vertex 4q, so quad 5 gets the indices 20, 21, 22, 20, 22, 23.
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return list;
}

UiDrawCommand command(UiTexture texture, std::uint32_t quad, std::optional<Rect> clip = std::nullopt) {
    UiDrawCommand c;
    c.texture = std::move(texture);
    c.clip = clip;
    c.firstIndex = quad * 6;
    c.indexCount = 6;
    return c;
}

TEST(UiBatches, AdjacentCommandsWithTheSameTextureAndClipAreOneDraw) {
    const auto sprite = eng::Sprite::create(4, 4);
    const UiTexture white;
    const UiTexture picture{UiTexture::Kind::Sprite, sprite, 0, nullptr};
    const UiTexture page0{UiTexture::Kind::Glyphs, nullptr, 0, nullptr};
    const UiTexture page1{UiTexture::Kind::Glyphs, nullptr, 1, nullptr};
    const Rect mask{10, 10, 50, 50};

    eng::UiDrawList list = quads(9);
    list.commands = {command(white, 0), command(white, 1),
                     // out of the list's order: still one run of indices once batched
                     command(picture, 5), command(picture, 2), command(picture, 3, mask),
                     command(page0, 4, mask), command(page1, 6, mask), command(page1, 7, mask),
                     command(white, 8)};
    // It lands between the two white commands, so those must still merge across it into one batch
    // of 12.
    list.commands.insert(list.commands.begin() + 1, UiDrawCommand{});  // empty: dropped, joins nothing

    eng::UiBatches out;
    eng::batchUiCommands(list, out);
    struct Want {
        UiTexture::Kind kind;
        bool clipped;
        std::uint32_t count;
    };
    const Want want[] = {{UiTexture::Kind::White, false, 12}, {UiTexture::Kind::Sprite, false, 12},
                         {UiTexture::Kind::Sprite, true, 6},  {UiTexture::Kind::Glyphs, true, 6},
                         {UiTexture::Kind::Glyphs, true, 12}, {UiTexture::Kind::White, false, 6}};
    ASSERT_EQ(out.batches.size(), std::size(want));
    // Tracks where the next batch must begin: batches follow one another in the new index buffer
    // without gaps.
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < out.batches.size(); ++i) {
        EXPECT_EQ(out.batches[i].texture.kind, want[i].kind) << i;
        EXPECT_EQ(out.batches[i].clip.has_value(), want[i].clipped) << i;
        EXPECT_EQ(out.batches[i].firstIndex, first) << i;
        EXPECT_EQ(out.batches[i].indexCount, want[i].count) << i;
        first += want[i].count;
    }
    // Batches 3 and 4 are both glyphs under the same clip; the page alone keeps them apart.
    EXPECT_EQ(out.batches[4].texture.page, 1);
    // The sprite batch draws quad 5 then quad 2, as the commands came.
    EXPECT_EQ(out.indices[12], 20u);
    EXPECT_EQ(out.indices[18], 8u);
    EXPECT_EQ(out.indices.size(), 54u);
    // The empty command was dropped without being counted as skipped.
    EXPECT_EQ(out.skipped, 0u);

    // Reused: the next frame starts over.
    list.commands.resize(1);
    // Uses the same output object again, so batches and indices left from the first call would
    // show up in the sizes.
    eng::batchUiCommands(list, out);
    EXPECT_EQ(out.batches.size(), 1u);
    EXPECT_EQ(out.indices.size(), 6u);
}

TEST(UiBatches, CommandsReachingOutsideTheListAreLeftOutAndCounted) {
    eng::UiDrawList list = quads(2);
    // Place 7 belongs to quad 1, whose indices fill 6 to 11; two quads have only vertices 0 to 7.
    list.indices[7] = 99;  // quad 1 names a vertex that is not there
    UiDrawCommand pastEnd = command({}, 1);
    pastEnd.firstIndex = 9;  // runs 3 past the last index
    UiDrawCommand huge = command({}, 0);
    // Adding the count of 6 in 32 bits wraps round to 5, which would look like a range inside the
    // list.
    huge.firstIndex = std::numeric_limits<std::uint32_t>::max();
    list.commands = {command({}, 0), command({}, 1), pastEnd, huge, command({}, 0)};

    eng::UiBatches out;
    eng::batchUiCommands(list, out);
    EXPECT_EQ(out.skipped, 3u);
    // The three skipped commands lie between two good ones, which still join into one batch of 6 +
    // 6 indices.
    ASSERT_EQ(out.batches.size(), 1u);
    EXPECT_EQ(out.batches[0].indexCount, 12u);
}

TEST(UiBatches, AScissorCoversEveryPixelTheClipTouchesWithinTheFramebuffer) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        Rect clip;
        eng::Vector2 scale;
        ScissorBox box;
    };
    // Near edges round down and far edges round up, after scaling: 10.5 to 40.5 becomes 10 to 41,
    // a width of 31. The edges are then held to the 100 by 100 framebuffer, so -5 to 15 becomes 0
    // to 15, and a clip wholly outside ends with no size. A NaN edge leaves that axis empty, while
    // an infinite one stops at the framebuffer's edge.
    const Row rows[] = {
        {{10, 20, 30, 40}, {1, 1}, {10, 20, 30, 40}},
        {{10.5f, 20.25f, 30, 40}, {1, 1}, {10, 20, 31, 41}},
        {{10, 20, 30, 40}, {2, 0.5f}, {20, 10, 60, 20}},
        {{40, 60, -30, -40}, {1, 1}, {10, 20, 30, 40}},  // a negative size spans back
        {{-5, -5, 20, 20}, {1, 1}, {0, 0, 15, 15}},
        {{90, 90, 50, 50}, {1, 1}, {90, 90, 10, 10}},
        {{200, 200, 10, 10}, {1, 1}, {100, 100, 0, 0}},
        {{nan, 0, 10, 10}, {1, 1}, {0, 0, 0, 10}},
        {{0, 0, inf, 10}, {1, 1}, {0, 0, 100, 10}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(eng::scissorFor(row.clip, row.scale, 100, 100), row.box)
            << row.clip.x << "," << row.clip.y << " " << row.clip.width << "x" << row.clip.height;
    }
}

}  // namespace
