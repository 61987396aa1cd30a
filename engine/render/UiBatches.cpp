/*
 * Prepares a UI draw list for drawing: batchUiCommands merges neighbouring commands into fewer
 * draws, and scissorFor turns a clip into framebuffer pixels. Commands are taken in list order and
 * checked against the buffers before their indices are copied.
 */
#include "engine/render/UiBatches.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
bool sameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    // Two missing clips match, but a missing clip never matches a present one.
    if (!a || !b) {
        return !a && !b;
    }
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

bool fits(const UiDrawList& list, const UiDrawCommand& command) {
    const std::size_t end = static_cast<std::size_t>(command.firstIndex) + command.indexCount;
    // The range has to be checked before the iterators are formed, since they may not go past the
    // end.
    if (end > list.indices.size()) {
        return false;
    }
    const auto first = list.indices.begin() + command.firstIndex;
    return std::all_of(first, first + command.indexCount,
                       [&](std::uint32_t i) { return i < list.vertices.size(); });
}
}  // namespace

void batchUiCommands(const UiDrawList& list, UiBatches& out) {
    out.batches.clear();
    out.indices.clear();
    out.skipped = 0;
    for (const UiDrawCommand& command : list.commands) {
        if (command.indexCount == 0) {
            continue;
        }
        if (!fits(list, command)) {
            ++out.skipped;
            continue;
        }
        // Only the last batch is compared, which keeps the draw order: textures A, B, A make three
        // batches, as joining the last to the first would draw it beneath B.
        const bool joins = !out.batches.empty() && out.batches.back().texture == command.texture &&
                           sameClip(out.batches.back().clip, command.clip);
        if (!joins) {
            // Must come before the indices are appended, so that firstIndex marks where this
            // batch's run starts.
            out.batches.push_back(
                {command.texture, command.clip, static_cast<std::uint32_t>(out.indices.size()), 0});
        }
        const auto first = list.indices.begin() + command.firstIndex;
        out.indices.insert(out.indices.end(), first, first + command.indexCount);
        out.batches.back().indexCount += command.indexCount;
    }
}

ScissorBox scissorFor(const Rect& clip, Vector2 scale, int framebufferWidth, int framebufferHeight) {
    // NaN comes out as 0, so a broken clip draws nothing rather than the whole screen.
    const auto edge = [](float v, float limit) { return v > 0 ? static_cast<int>(std::min(v, limit)) : 0; };
    const float w = static_cast<float>(framebufferWidth);
    const float h = static_cast<float>(framebufferHeight);
    // Low edges round down and high edges up: 10.5 to 20.5 at scale 1 gives x 10 and width 11.
    // Limiting before the cast keeps huge values within int.
    const int x0 = edge(std::floor(clip.xMin() * scale.x), w);
    const int y0 = edge(std::floor(clip.yMin() * scale.y), h);
    const int x1 = edge(std::ceil(clip.xMax() * scale.x), w);
    const int y1 = edge(std::ceil(clip.yMax() * scale.y), h);
    // A clip whose far edge lies before its near one gets size 0, not a negative size.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace eng
