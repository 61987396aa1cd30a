/*
 * Finds UI objects by path, works out where a press on them would land, and feeds pointer samples
 * to the current event system. Aiming lays out the canvases first and sends nothing. Taps and
 * drags send a Down, any moves and an Up under one pointer id, and take screen points as given
 * without forcing a layout.
 */
#include "engine/ui/PointerDriver.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {
// The scene's event system; null, with an error logged, when the loaded content has none.
EventSystem* eventSystemForPress() {
    EventSystem* es = EventSystem::current();
    if (!es) {
        Log::error(kNoEventSystem);
    }
    return es;
}

// One sample of a pointer at a screen point.
bool pointerAt(Vector2 screen, int pointerId, PointerPhase phase) {
    EventSystem* es = eventSystemForPress();
    if (es) {
        es->processPointer(pointerId, screen, phase);
    }
    return es != nullptr;
}
}  // namespace

GameObject* findUiObject(std::string_view path) {
    if (GameObject* o = GameObject::Find(path)) {
        return o;
    }
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    // Scenes share root names ("Canvas"): each active root of that name is looked in, in scene order.
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : Engine::instance().scenes().allScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != rootName || !root->activeInHierarchy()) {
                continue;
            }
            // For "Canvas/Shop/Buy" the root name is "Canvas" and the search below it is for
            // "Shop/Buy". A root without that path does not end the search, as a later one of the
            // same name may have it.
            if (GameObject* found = root->findChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    GameObject* first = GameObject::Find(rootName);
    return first ? first->findChild(path.substr(slash + 1)) : nullptr;
}

// The walk starts at the object itself, so an object is within itself. A null object or a null
// ancestor gives false.
bool isWithin(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

std::optional<Vector2> centreOf(const GameObject& object) {
    const RectTransform* rt = rectOf(&object);
    if (!rt) {
        return std::nullopt;
    }
    return rt->worldRect().center();
}

UiAim aimAt(GameObject& object) {
    // Must come before the centre is read, or a pending layout change would leave the point out of
    // date.
    Canvas::ForceUpdateCanvases();
    UiAim aim;
    aim.point = centreOf(object);
    if (!aim.point) {
        return aim;
    }
    // With no event system the point is still returned, with no hit and no error logged, unlike a
    // tap.
    const EventSystem* es = EventSystem::current();
    const auto hits = es ? es->RaycastAll(*aim.point) : std::vector<RaycastResult>{};
    if (!hits.empty()) {
        aim.topHit = hits.front().gameObject.get();
        aim.reaches = isWithin(aim.topHit, &object);
    }
    return aim;
}

bool tapAt(Vector2 screen, const GameObject* expected, int pointerId) {
    EventSystem* es = eventSystemForPress();
    if (!es) {
        return false;
    }
    // The hits are taken before the press, because its handlers may hide or move what was under
    // the point. The press is sent even when the expected object is not on top; only the result
    // tells.
    const auto hits = es->RaycastAll(screen);
    const bool reached =
        expected ? !hits.empty() && isWithin(hits.front().gameObject.get(), expected) : !hits.empty();
    es->processPointer(pointerId, screen, PointerPhase::Down);
    es->processPointer(pointerId, screen, PointerPhase::Up);
    return reached;
}

bool dragBetween(Vector2 from, Vector2 to, int steps, int pointerId) {
    if (!pointerAt(from, pointerId, PointerPhase::Down)) {
        return false;
    }
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/steps up to exactly 1. With 4 steps from x = 0 to x = 100 the moves land on
        // 25, 50, 75 and 100, so the pointer is at `to` before it is released.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        pointerAt(from + (to - from) * t, pointerId, PointerPhase::Moved);
    }
    // The event system is looked up again for each sample, so this is false if it went away during
    // the drag.
    return pointerAt(to, pointerId, PointerPhase::Up);
}

std::optional<std::string> readText(std::string_view path) {
    GameObject* object = findUiObject(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    if (!text) {
        return std::nullopt;
    }
    return text->text();
}

}  // namespace eng
