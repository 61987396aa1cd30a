#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

// One draw call of the UI: a run of adjacent commands with the same texture and clip.
struct UiBatch {
    UiTexture texture;
    std::optional<Rect> clip;
    std::uint32_t firstIndex = 0;  // into UiBatches::indices
    std::uint32_t indexCount = 0;
};

struct UiBatches {
    std::vector<UiBatch> batches;
    // The commands' indices, copied batch after batch, so that a batch is one range even when its
    // commands' ranges in the list are not adjacent.
    std::vector<std::uint32_t> indices;
    // Commands left out: their range runs past the indices, or an index past the vertices, which a
    // draw would read outside its buffers for.
    std::size_t skipped = 0;
};

// Groups `list`'s commands into batches, in order; empty commands are dropped. Reuses `out`'s memory.
void batchUiCommands(const UiDrawList& list, UiBatches& out);

// A scissor box in whole pixels of the framebuffer, from the bottom left.
struct ScissorBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScissorBox&) const = default;
};

// The pixels a clip (UI pixels) covers, scaled by the framebuffer's size over the UI's and kept
// within the framebuffer. A pixel partly inside the clip is drawn: a clip on half pixels must not
// lose the edge row of a scroll view.
ScissorBox scissorFor(const Rect& clip, Vector2 scale, int framebufferWidth, int framebufferHeight);

}  // namespace eng
