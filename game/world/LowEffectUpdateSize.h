#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

namespace eng {
class Image;
class Material;
class RectTransform;
}  // namespace eng

// Gives the image's effect material the image's size in pixels ("_SizeX", "_SizeY"), on its own copy
// of the material. The sizes are sent again only when the image's texture changes.
class LowEffectUpdateSize : public eng::Component {
    ENGINE_COMPONENT(LowEffectUpdateSize)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> _img;
    std::shared_ptr<eng::Material> _mat;
    std::shared_ptr<eng::Sprite> _texture;
    eng::Ref<eng::RectTransform> _rectTransform;

    void OnEnable() override;
    void Update() override;

private:
    void refresh();
};
