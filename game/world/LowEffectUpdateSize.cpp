/*
 * Keeps an image's effect material informed of the image's size, checking on enabling and again
 * every frame but writing only after a texture change.
 */
#include "game/world/LowEffectUpdateSize.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(LowEffectUpdateSize, eng::Component)

void LowEffectUpdateSize::reflect(eng::Reflector&) {}

void LowEffectUpdateSize::OnEnable() {
    refresh();
}

void LowEffectUpdateSize::Update() {
    refresh();
}

void LowEffectUpdateSize::refresh() {
    // While no image is found the lookup is repeated on each call, so an image added later is
    // still picked up.
    if (!_img) {
        _img = eng::Ref<eng::Image>(gameObject()->GetComponent<eng::Image>());
        _rectTransform = eng::Ref<eng::RectTransform>(gameObject()->GetComponent<eng::RectTransform>());
    }
    eng::Image* image = _img.get();
    if (!image) {
        return;
    }
    if (!_mat) {
        // Its own copy: the sizes of one image must not reach every image sharing the material.
        _mat = image->material ? std::make_shared<eng::Material>(*image->material)
                               : std::make_shared<eng::Material>();
        image->material = _mat;
    }
    const std::shared_ptr<eng::Sprite>& texture = image->mainTexture();
    // Without a texture nothing is remembered, so the sizes go out on the first call that finds
    // one.
    if (!texture || texture == _texture) {
        return;
    }
    _texture = texture;
    const eng::RectTransform* rect = _rectTransform.get();
    // Without a rect transform both sizes are sent as zero.
    const eng::Rect area = rect ? rect->rect() : eng::Rect{};
    _mat->SetFloat("_SizeX", area.width);
    _mat->SetFloat("_SizeY", area.height);
}
