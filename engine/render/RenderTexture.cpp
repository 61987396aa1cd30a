/*
 * Builds an off-screen target, checking the depth bits first and leaving the size to
 * Picture::create, so that a caller gets either a complete target or null.
 */
#include "engine/render/RenderTexture.h"

#include <string>

#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32) {
        Log::warning("render texture: a depth buffer of " + std::to_string(depthBits) +
                     " bits is refused; use 0, 16, 24 or 32");
        return nullptr;
    }
    std::optional<Picture> picture = Picture::create(width, height);
    if (!picture) {
        return nullptr;
    }
    // make_shared could not reach the private constructor.
    return std::shared_ptr<RenderTexture>(new RenderTexture(std::move(*picture), depthBits));
}

}  // namespace eng
