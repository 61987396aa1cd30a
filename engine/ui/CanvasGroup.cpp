/*
 * Answers, for one object, whether it is interactable, whether it blocks raycasts, how opaque its
 * groups leave it and whether a point lies within its masks. Each answer comes from a fresh walk
 * from the object up through its parents, so a changed setting counts at the next query. Groups
 * also report to UISystem when they are enabled and disabled.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(CanvasGroup, Component)
ENGINE_REGISTER_COMPONENT(RectMask2D, Component)
ENGINE_REGISTER_COMPONENT(Mask, Component)

void CanvasGroup::reflect(Reflector& r) {
    r.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::OnEnable() {
    UISystem::instance().addGroup(this);
}

void CanvasGroup::OnDisable() {
    UISystem::instance().removeGroup(this);
}

void Mask::reflect(Reflector& r) {
    r.field("showMaskGraphic", &Mask::showMaskGraphic);
}

namespace {
// Walks the enabled groups from the object up, stopping after one that ignores its parents.
template <class Fn>
void forEachGroup(const GameObject* object, Fn&& fn) {
    for (const GameObject* o = object; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) {
                continue;
            }
            // The group is applied before its flag is read, so one that ignores its parents still
            // counts itself.
            fn(*g);
            if (g->ignoreParentGroups) {
                return;
            }
        }
    }
}
}  // namespace

bool CanvasGroup::interactableAt(const GameObject* object) {
    bool result = true;
    forEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable; });
    return result;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject* object) {
    bool result = true;
    forEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts; });
    return result;
}

float CanvasGroup::alphaAt(const GameObject* object) {
    float result = 1;
    // A group of 0.5 under another of 0.5 gives 0.25; without groups the result stays 1.
    forEachGroup(object, [&](const CanvasGroup& g) { result *= g.alpha; });
    return result;
}

bool insideMasks(const GameObject* object, Vector2 screenPoint) {
    for (const GameObject* o = object; o; o = o->parent()) {
        const Component* mask = o->GetComponent<RectMask2D>();
        if (!mask) {
            mask = o->GetComponent<Mask>();
        }
        if (mask && mask->enabled()) {
            const RectTransform* rt = rectOf(o);
            // A mask on an object without a RectTransform has no area to test and is passed over.
            // Otherwise one mask that leaves the point outside decides the result.
            if (rt && !rt->containsScreenPoint(screenPoint)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace eng
