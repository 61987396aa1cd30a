/*
 * Runs the layout pass over a tree of game objects, in four walks: measure and place horizontally,
 * then measure and place vertically. Measures pass upward through the groups' stored totals, and
 * sizes pass downward through the rects.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

using Axis = RectTransform::Axis;

namespace {
void calculate(GameObject& o, Axis axis) {
    // Returning here skips the whole subtree, so objects under an inactive one keep their old
    // measures.
    if (!o.activeInHierarchy()) {
        return;
    }
    for (const auto& child : o.children()) {
        calculate(*child, axis);
    }
    if (const RectTransform* rt = rectOf(&o)) {
        for (const Ref<LayoutGroup>& g : rt->layoutParts().groups) {
            if (g && g->enabled()) {
                g->CalculateLayoutInput(axis);
            }
        }
    }
}

void place(GameObject& o, Axis axis) {
    if (!o.activeInHierarchy()) {
        return;
    }
    RectTransform* rt = rectOf(&o);
    if (rt) {
        // This refers to the rect's own cache, which is cleared and refilled after a structure
        // change, so the loops below rely on the structure staying as it is.
        const LayoutParts& parts = rt->layoutParts();
        // Fitters go before groups because SetLayout places children inside the size a fitter has
        // just set.
        for (const Ref<ContentSizeFitter>& f : parts.fitters) {
            if (!f) {
                continue;
            }
            const FitMode mode = axis == Axis::Horizontal ? f->horizontalFit : f->verticalFit;
            if (!f->enabled() || mode == FitMode::Unconstrained) {
                continue;
            }
            const LayoutSizes s = layoutSizes(*rt, axis);
            rt->SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? s.min : s.preferred);
        }
        for (const Ref<LayoutGroup>& g : parts.groups) {
            if (g && g->enabled()) {
                g->SetLayout(axis);
            }
        }
    }
    // Children come last, since their anchors and fitters work from the size and place given to
    // them above.
    for (const auto& child : o.children()) {
        place(*child, axis);
    }
}
}  // namespace

void LayoutRebuilder::rebuild(GameObject& root) {
    calculate(root, Axis::Horizontal);
    place(root, Axis::Horizontal);
    // Vertical measuring waits until the horizontal placing has fixed the widths it may depend on.
    calculate(root, Axis::Vertical);
    place(root, Axis::Vertical);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->gameObject()) {
        return;
    }
    // The whole tree it is in: a change of one element's size moves its parents' other children.
    rebuild(*rect->gameObject()->root());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) {
    UISystem::instance().markLayoutDirty();
}

}  // namespace eng
