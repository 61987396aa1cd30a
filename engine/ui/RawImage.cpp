/*
 * Picks which texture the element shows and reports its size, asking for the render texture afresh
 * on each call so that the answers follow the current fields.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(RawImage, Graphic)

void RawImage::reflect(Reflector& r) {
    r.field("camera", &RawImage::camera).field("picture", &RawImage::picture);
}

std::shared_ptr<RenderTexture> RawImage::renderTexture() const {
    if (texture) {
        return texture;
    }
    return camera ? camera->targetTexture : nullptr;
}

bool RawImage::hasTexture() const {
    // A picture with a zero side counts as no texture, while a render texture counts whatever its
    // size.
    return renderTexture() || (picture && picture->width() > 0 && picture->height() > 0);
}

float RawImage::preferredWidth() const {
    // The local shared pointer keeps the texture alive while its width is read.
    if (const std::shared_ptr<RenderTexture> shown = renderTexture()) {
        return static_cast<float>(shown->width());
    }
    return picture ? static_cast<float>(picture->width()) : 0.0f;
}

float RawImage::preferredHeight() const {
    if (const std::shared_ptr<RenderTexture> shown = renderTexture()) {
        return static_cast<float>(shown->height());
    }
    return picture ? static_cast<float>(picture->height()) : 0.0f;
}

}  // namespace eng
