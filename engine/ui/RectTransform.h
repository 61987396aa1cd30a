#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Canvas;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;

// The parts of a rect's object that layout reads.
struct LayoutParts {
    std::vector<Ref<LayoutGroup>> groups;
    std::vector<Ref<ContentSizeFitter>> fitters;
    std::vector<Ref<Graphic>> graphics;
    std::vector<Ref<LayoutElement>> elements;
};

// The rectangle of a UI object, relative to its parent's rectangle: anchors (fractions of the parent's
// rect), a pivot (a fraction of its own), the size beyond the anchors' span and the pivot's offset from
// the anchors. It sits beside the object's Transform, which every object has; a template places it as a
// component. Of the Transform it uses the local scale (x, y) and, below the root rect, the turn about z:
// a turned rect turns about its pivot, and its children with it. World space is the screen in pixels,
// origin at the bottom-left, y up.
class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    static void reflect(Reflector& r);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchorMin(Vector2 v);
    void setAnchorMax(Vector2 v);
    void setPivot(Vector2 v);
    void setSizeDelta(Vector2 v);
    void setAnchoredPosition(Vector2 v);

    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // In its own space: the origin at the pivot.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right, in screen pixels (turned with the rect).
    std::array<Vector3, 4> GetWorldCorners() const;
    // The screen-aligned bounds of the corners.
    Rect worldRect() const;
    // The pivot in screen pixels; setting it moves the anchored position.
    Vector2 position() const;
    void setPosition(Vector2 screen);
    // Pixels per unit of this rect's space (canvas scale times the local scales above it), whatever
    // the turns.
    Vector2 worldScale() const;
    // A point in screen pixels in this rect's own space (origin at the pivot), turned back as the
    // rect is turned: a turned button is hit where it is drawn.
    Vector2 screenToLocal(Vector2 screen) const;
    bool containsScreenPoint(Vector2 screen) const;

    enum class Axis { Horizontal, Vertical };
    // Keeps the anchors; sets the size on one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Axis axis, float inset, float size);

    RectTransform* parentRect() const;
    const LayoutParts& layoutParts() const;
    Canvas* canvas() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct PivotFrame {
        Vector2 origin;  // the pivot in screen pixels
        Vector2 scale{1, 1};
        // When turned: screen pixels per unit along the rect's own x and y (turns and scales
        // together). Unturned frames keep to `scale` alone, as they always drew.
        bool turned = false;
        Vector2 axisX{1, 0};
        Vector2 axisY{0, 1};

        Vector2 toScreen(Vector2 local) const;
        // The local offset of a screen offset; 0 on an axis scaled to nothing.
        Vector2 toLocal(Vector2 screenOffset) const;
    };
    PivotFrame worldFrame() const;
    void changed();
    // The root canvas on this object, when it covers the screen.
    const Canvas* screenCanvas() const;

    // Found again when the parent object or the set of rects and canvases changed: looking them up
    // is most of a layout pass's time otherwise.
    mutable const GameObject* cachedParentObject_ = nullptr;
    mutable Ref<RectTransform> cachedParentRect_;
    mutable Ref<Canvas> cachedCanvas_;
    mutable LayoutParts cachedParts_;
    mutable std::uint64_t cachedGeneration_ = 0;
    void refreshCache() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_;
};

// The RectTransform of an object, or null.
RectTransform* rectOf(const GameObject* object);

}  // namespace eng
