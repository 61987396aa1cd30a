/*
 * Combines what an element's layout groups, graphics and layout elements ask for into one set of
 * sizes per axis, which layout groups read when they control a child's size. Enabling or disabling
 * a layout element or a fitter reports a change of structure to UISystem.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(LayoutElement, Component)
ENGINE_REGISTER_COMPONENT(ContentSizeFitter, Component)

void LayoutElement::reflect(Reflector& r) {
    r.field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("minWidth", &LayoutElement::minWidth)
        .field("minHeight", &LayoutElement::minHeight)
        .field("preferredWidth", &LayoutElement::preferredWidth)
        .field("preferredHeight", &LayoutElement::preferredHeight)
        .field("flexibleWidth", &LayoutElement::flexibleWidth)
        .field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void LayoutElement::OnEnable() {
    UISystem::instance().structureChanged();
}
void LayoutElement::OnDisable() {
    UISystem::instance().structureChanged();
}

void ContentSizeFitter::reflect(Reflector& r) {
    r.field("horizontalFit", &ContentSizeFitter::horizontalFit).field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::OnEnable() {
    UISystem::instance().structureChanged();
}
void ContentSizeFitter::OnDisable() {
    UISystem::instance().structureChanged();
}

// One enabled layout element with the flag set is enough; disabled ones have no say.
bool ignoresLayout(const RectTransform& rect) {
    for (const Ref<LayoutElement>& e : rect.layoutParts().elements) {
        if (e && e->enabled() && e->ignoreLayout) {
            return true;
        }
    }
    return false;
}

LayoutSizes layoutSizes(const RectTransform& rect, RectTransform::Axis axis) {
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    // Sizes start at zero, so a part that answers -1 for no preference loses every max below.
    LayoutSizes s;
    const LayoutParts& parts = rect.layoutParts();
    // The parts' own measures: the largest wins.
    for (const Ref<LayoutGroup>& g : parts.groups) {
        if (g && g->enabled()) {
            const LayoutSizes& t = g->totals(axis);
            s.min = std::max(s.min, t.min);
            s.preferred = std::max(s.preferred, t.preferred);
            s.flexible = std::max(s.flexible, t.flexible);
        }
    }
    for (const Ref<Graphic>& g : parts.graphics) {
        if (g && g->enabled()) {
            s.preferred = std::max(s.preferred, horizontal ? g->preferredWidth() : g->preferredHeight());
        }
    }
    // A layout element's values, where set, take over.
    for (const Ref<LayoutElement>& e : parts.elements) {
        if (!e || !e->enabled()) {
            continue;
        }
        const float min = horizontal ? e->minWidth : e->minHeight;
        const float preferred = horizontal ? e->preferredWidth : e->preferredHeight;
        const float flexible = horizontal ? e->flexibleWidth : e->flexibleHeight;
        // Zero counts as set. A preferred width of 40 replaces an image's 64 although it is
        // smaller, and with several layout elements the last one that sets a value wins.
        if (min >= 0) {
            s.min = min;
        }
        if (preferred >= 0) {
            s.preferred = preferred;
        }
        if (flexible >= 0) {
            s.flexible = flexible;
        }
    }
    // Keeps preferred at or above min, which the clamps in the layout groups rely on. With min 100
    // set over an image of 64, preferred becomes 100.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

}  // namespace eng
