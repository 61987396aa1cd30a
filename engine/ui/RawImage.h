#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Camera;
class RenderTexture;

// A texture in a rect, stretched to it: a render texture (what a camera draws off screen, such as a
// 3-D preview) or a plain picture. It shows the first of `texture`, the target texture of `camera`,
// and `picture`; with none of them it draws nothing.
class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    static void reflect(Reflector& r);

    // Set by code: a camera's target texture as it is now.
    std::shared_ptr<RenderTexture> texture;
    // Content's way to show a camera's picture: its target texture, followed when it is replaced.
    Ref<Camera> camera;
    // A picture by resource path ("ui/Frame").
    std::shared_ptr<Sprite> picture;
    // The part of the texture shown, in fractions of it from its lower left; (0, 0, 1, 1) is all of it.
    Rect uvRect{0, 0, 1, 1};

    // The render texture it shows now, if any.
    std::shared_ptr<RenderTexture> renderTexture() const;
    // A render texture it shows, or, without one, its picture: none when it draws nothing.
    bool hasTexture() const;

    // The texture's own size in pixels; 0 without one.
    float preferredWidth() const override;
    float preferredHeight() const override;
};

}  // namespace eng
