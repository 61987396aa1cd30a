#include "engine/ui/PointerDriver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

EventSystem& ensureEventSystem() {
    if (EventSystem* es = EventSystem::current()) {
        return *es;
    }
    return *GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

GameObject* findUiObject(std::string_view path) {
    if (GameObject* o = GameObject::Find(path)) {
        return o;
    }
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    GameObject* root = GameObject::Find(path.substr(0, slash));
    return root ? root->findChild(path.substr(slash + 1)) : nullptr;
}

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
    Canvas::ForceUpdateCanvases();
    UiAim aim;
    aim.point = centreOf(object);
    if (!aim.point) {
        return aim;
    }
    const auto hits = ensureEventSystem().RaycastAll(*aim.point);
    if (!hits.empty()) {
        aim.topHit = hits.front().gameObject.get();
        aim.reaches = isWithin(aim.topHit, &object);
    }
    return aim;
}

void pressAt(Vector2 screen, int pointerId) {
    ensureEventSystem().processPointer(pointerId, screen, PointerPhase::Down);
}

void releaseAt(Vector2 screen, int pointerId) {
    ensureEventSystem().processPointer(pointerId, screen, PointerPhase::Up);
}

void moveAt(Vector2 screen, int pointerId) {
    ensureEventSystem().processPointer(pointerId, screen, PointerPhase::Moved);
}

bool tapAt(Vector2 screen, const GameObject* expected, int pointerId) {
    EventSystem& es = ensureEventSystem();
    const auto hits = es.RaycastAll(screen);
    const bool reached =
        expected ? !hits.empty() && isWithin(hits.front().gameObject.get(), expected) : !hits.empty();
    es.processPointer(pointerId, screen, PointerPhase::Down);
    es.processPointer(pointerId, screen, PointerPhase::Up);
    return reached;
}

void dragBetween(Vector2 from, Vector2 to, int steps, int pointerId) {
    EventSystem& es = ensureEventSystem();
    es.processPointer(pointerId, from, PointerPhase::Down);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        moveAt(from + (to - from) * t, pointerId);
    }
    es.processPointer(pointerId, to, PointerPhase::Up);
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
