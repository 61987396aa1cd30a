/*
 * Works out the colour, pointer hits and natural size of things drawn in a canvas, and parses
 * sprite fields. A graphic keeps its own colour apart from its tint and multiplies the two when
 * asked, so a tint can change without losing the colour. Enabling or disabling a graphic reports a
 * change of structure to UISystem, while setSprite only marks the layout dirty. An image offers
 * its sprite's size as its preferred size, which layoutSizes reads.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Graphic, Component)
ENGINE_REGISTER_COMPONENT(Image, Graphic)

bool FieldTraits<std::shared_ptr<Sprite>>::parse(const FieldInput& in, std::shared_ptr<Sprite>& out,
                                                 const RefResolver&, std::string&) {
    const std::string_view path = detail::trim(in.value);
    // An empty value is a valid way to name no sprite, so it clears the field without a warning.
    if (path.empty()) {
        out.reset();
        return true;
    }
    out = Resources::Load<Sprite>(path);
    if (!out) {
        Log::warning(in.file + ":" + std::to_string(in.line) + ": sprite \"" + std::string(path) +
                     "\" does not load; the placeholder is drawn in its place");
        out = Sprite::missing(path);
    }
    return true;
}

void Graphic::reflect(Reflector& r) {
    r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

// Without useAlpha the tint keeps the alpha it had. The duration and time scale arguments have no
// effect.
void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha) {
    // Instant until the drawing back end fades: the state is what layout and tests read.
    tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
}

Color Graphic::drawnColor() const {
    return color * tint_;
}

float Graphic::effectiveAlpha() const {
    // A drawn alpha of 0.4 under groups that come to 0.5 gives 0.2.
    return drawnColor().a * CanvasGroup::alphaAt(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

bool Graphic::hitBy(Vector2 screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) {
        return false;
    }
    const RectTransform* rt = rectTransform();
    const Canvas* c = canvas();
    if (!rt || !c || !c->isActiveAndEnabled()) {
        return false;
    }
    // The group and mask checks run only for points already inside the rect.
    return rt->containsScreenPoint(screenPoint) && CanvasGroup::blocksRaycastsAt(gameObject()) &&
           insideMasks(gameObject(), screenPoint);
}

void Graphic::SetAllDirty() {
    UISystem::instance().markLayoutDirty();
}

void Graphic::OnEnable() {
    UISystem::instance().structureChanged();
}

void Graphic::OnDisable() {
    UISystem::instance().structureChanged();
}

void Image::reflect(Reflector& r) {
    r.field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("material", &Image::material);
}

void Image::setFillAmount(float amount) {
    // NaN is tested apart because std::clamp compares, and comparisons with NaN are false, so it
    // would pass through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Awake() {
    // Content sets the field directly.
    setFillAmount(fillAmount_);
}

void Image::setSprite(std::shared_ptr<Sprite> s) {
    // The sprite decides the preferred size, so the layout must be redone; assigning the field
    // directly skips that.
    sprite = std::move(s);
    SetAllDirty();
}

void Image::SetNativeSize() {
    if (RectTransform* rt = rectTransform(); rt && sprite) {
        // With both anchors on one point the size delta is the whole size, not an addition to a
        // stretched rect.
        rt->setAnchorMax(rt->anchorMin());
        rt->setSizeDelta({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
    }
}

float Image::preferredWidth() const {
    return sprite ? static_cast<float>(sprite->width()) : 0.0f;
}

float Image::preferredHeight() const {
    return sprite ? static_cast<float>(sprite->height()) : 0.0f;
}

}  // namespace eng
