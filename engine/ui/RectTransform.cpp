#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(RectTransform, Component)

void RectTransform::reflect(Reflector& r) {
    r.field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("sizeDelta", &RectTransform::sizeDelta_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_);
}

// By the registered types rather than dynamic_cast: every layout pass asks this of each rect and its
// parent, and the casts' string compares were a good share of a window's opening.
RectTransform* rectOf(const GameObject* object) {
    return object ? static_cast<RectTransform*>(object->GetComponent(RectTransform::staticType())) : nullptr;
}

void RectTransform::changed() {
    UISystem::instance().markLayoutDirty();
}

void RectTransform::OnEnable() {
    UISystem::instance().structureChanged();
}
void RectTransform::OnDisable() {
    UISystem::instance().structureChanged();
}

void RectTransform::refreshCache() const {
    const GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    const std::uint64_t generation = UISystem::instance().structureGeneration();
    if (parent == cachedParentObject_ && generation == cachedGeneration_ && generation != 0) {
        return;
    }
    cachedParentObject_ = parent;
    cachedGeneration_ = generation;
    cachedParentRect_ = rectOf(parent);
    cachedCanvas_ = nullptr;
    cachedParts_ = {};
    if (!gameObject()) {
        return;
    }
    // Sorted by the registered types, as rectOf is.
    for (const auto& c : gameObject()->components()) {
        Component* part = c.get();
        const TypeInfo& type = part->typeInfo();
        if (type.isA(Canvas::staticType())) {
            if (!cachedCanvas_) {
                cachedCanvas_ = static_cast<Canvas*>(part);
            }
        } else if (type.isA(LayoutGroup::staticType())) {
            cachedParts_.groups.emplace_back(static_cast<LayoutGroup*>(part));
        } else if (type.isA(ContentSizeFitter::staticType())) {
            cachedParts_.fitters.emplace_back(static_cast<ContentSizeFitter*>(part));
        } else if (type.isA(Graphic::staticType())) {
            cachedParts_.graphics.emplace_back(static_cast<Graphic*>(part));
        } else if (type.isA(LayoutElement::staticType())) {
            cachedParts_.elements.emplace_back(static_cast<LayoutElement*>(part));
        }
    }
}

const LayoutParts& RectTransform::layoutParts() const {
    refreshCache();
    return cachedParts_;
}

const Canvas* RectTransform::screenCanvas() const {
    refreshCache();
    const Canvas* c = cachedCanvas_.get();
    return c && !cachedParentRect_ && c->renderMode != RenderMode::WorldSpace ? c : nullptr;
}

void RectTransform::setAnchorMin(Vector2 v) {
    anchorMin_ = v;
    changed();
}
void RectTransform::setAnchorMax(Vector2 v) {
    anchorMax_ = v;
    changed();
}
void RectTransform::setPivot(Vector2 v) {
    pivot_ = v;
    changed();
}
void RectTransform::setSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    changed();
}
void RectTransform::setAnchoredPosition(Vector2 v) {
    // No layout input depends on where a rect is, only on its size: moving (a scrolled content, a
    // dragged icon) needs no layout pass, and positions are read live.
    anchoredPosition_ = v;
}

// The identities: offsetMin = anchoredPosition - sizeDelta * pivot, offsetMax = offsetMin + sizeDelta.
Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return offsetMin() + sizeDelta_;
}

void RectTransform::setOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    changed();
}

void RectTransform::setOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    changed();
}

RectTransform* RectTransform::parentRect() const {
    refreshCache();
    return cachedParentRect_.get();
}

Canvas* RectTransform::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 parentSize;
    if (const RectTransform* parent = parentRect()) {
        parentSize = parent->rect().size();
    } else if (const Canvas* c = screenCanvas()) {
        // A root canvas is the screen in canvas units, whatever its fields say.
        const float scale = c->scaleFactor();
        const Vector2 screen = c->screenSize();
        return {-pivot_.x * screen.x / scale, -pivot_.y * screen.y / scale, screen.x / scale,
                screen.y / scale};
    }
    const float w = parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

namespace {

// The turn about z of a local rotation (its twist about z: a tilt about x or y is no turn on the
// screen), as the angle's cosine and sine; false for no turn.
bool turnOf(const Quaternion& q, float& cosine, float& sine) {
    const float n = q.z * q.z + q.w * q.w;
    if (q.z == 0 || !(n > 0) || !std::isfinite(n)) {
        return false;
    }
    cosine = (q.w * q.w - q.z * q.z) / n;
    sine = 2 * q.w * q.z / n;
    return true;
}

}  // namespace

Vector2 RectTransform::PivotFrame::toScreen(Vector2 local) const {
    if (!turned) {
        return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
    }
    return origin + axisX * local.x + axisY * local.y;
}

Vector2 RectTransform::PivotFrame::toLocal(Vector2 d) const {
    auto safe = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
    if (!turned) {
        return {safe(d.x, scale.x), safe(d.y, scale.y)};
    }
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (det == 0 || !std::isfinite(det)) {
        return {};
    }
    return {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
}

RectTransform::PivotFrame RectTransform::worldFrame() const {
    const Vector3 s = transform()->localScale();
    const Vector2 ownScale{s.x, s.y};
    const RectTransform* parent = parentRect();
    if (!parent) {
        // A root canvas covers the screen; its scale factor maps its units to pixels. A root's own
        // turn is not the screen's (a world canvas faces the camera in 3-D).
        if (const Canvas* c = screenCanvas()) {
            const Vector2 screen = c->screenSize();
            return {{screen.x * pivot_.x, screen.y * pivot_.y}, Vector2{c->scaleFactor(), c->scaleFactor()}};
        }
        return {anchoredPosition_, ownScale};
    }
    const PivotFrame pf = parent->worldFrame();
    const Rect pr = parent->rect();
    const Vector2 anchorRef{pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
    PivotFrame f;
    f.origin = pf.toScreen(anchorRef + anchoredPosition_);
    f.scale = {pf.scale.x * ownScale.x, pf.scale.y * ownScale.y};
    float cosine = 1, sine = 0;
    const bool turns = turnOf(transform()->localRotation(), cosine, sine);
    if (!turns && !pf.turned) {
        return f;
    }
    // The parent's axes (its scale alone when it is not turned), turned by this rect's own turn and
    // scaled by its own scale.
    const Vector2 px = pf.turned ? pf.axisX : Vector2{pf.scale.x, 0};
    const Vector2 py = pf.turned ? pf.axisY : Vector2{0, pf.scale.y};
    f.turned = true;
    f.axisX = (px * cosine + py * sine) * ownScale.x;
    f.axisY = (py * cosine - px * sine) * ownScale.y;
    return f;
}

Vector2 RectTransform::worldScale() const {
    return worldFrame().scale;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const PivotFrame f = worldFrame();
    const Rect r = rect();
    auto at = [&](float x, float y) {
        const Vector2 p = f.toScreen({x, y});
        return Vector3{p.x, p.y, 0};
    };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectTransform::worldRect() const {
    const auto c = GetWorldCorners();
    // Unturned, the opposite corners bound the rect; turned, all four are needed.
    return Rect::minMaxRect(
        std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
        std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
}

Vector2 RectTransform::position() const {
    return worldFrame().origin;
}

void RectTransform::setPosition(Vector2 screen) {
    const Vector2 now = position();
    const RectTransform* parent = parentRect();
    const PivotFrame pf = parent ? parent->worldFrame() : PivotFrame{};
    setAnchoredPosition(anchoredPosition_ + pf.toLocal(screen - now));
}

Vector2 RectTransform::screenToLocal(Vector2 screen) const {
    const PivotFrame f = worldFrame();
    return f.toLocal(screen - f.origin);
}

bool RectTransform::containsScreenPoint(Vector2 screen) const {
    return rect().contains(screenToLocal(screen));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (const RectTransform* parent = parentRect()) {
        parentSize = parent->rect().size();
    }
    if (axis == Axis::Horizontal) {
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Axis axis, float inset, float size) {
    // Insets from the left or top edge, as layout groups place their children.
    if (axis == Axis::Horizontal) {
        anchorMin_.x = anchorMax_.x = 0;
        sizeDelta_.x = size;
        anchoredPosition_.x = inset + size * pivot_.x;
    } else {
        anchorMin_.y = anchorMax_.y = 1;
        sizeDelta_.y = size;
        anchoredPosition_.y = -inset - size * (1 - pivot_.y);
    }
    changed();
}

}  // namespace eng
