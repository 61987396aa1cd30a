#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/render/Picture.h"

namespace eng {

// An off-screen target a camera draws into instead of the screen. What was drawn last is read back
// with readPixels.
class RenderTexture {
public:
    // Nothing (and a warning naming it) for a side outside 1 to Picture::kMaxSide or a depth buffer
    // other than 0, 16, 24 or 32 bits.
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);

    int width() const { return contents_.width(); }
    int height() const { return contents_.height(); }
    int depth() const { return depthBits_; }

    // The back end's copy of what was drawn into it (cleared to transparent black before any drawing).
    // Taking it to write counts as a change, so that whoever shows it uploads it again.
    Picture& contents() {
        ++revision_;
        return contents_;
    }
    const Picture& picture() const { return contents_; }
    Picture readPixels() const { return contents_; }
    std::uint64_t revision() const { return revision_; }

private:
    RenderTexture(Picture contents, int depthBits) : contents_(std::move(contents)), depthBits_(depthBits) {}
    Picture contents_;
    int depthBits_;
    std::uint64_t revision_ = 0;
};

}  // namespace eng
