/*
 * Turns raw pointer samples into hook calls on UI objects. processPointer() updates the pointer's
 * stored record, hit-tests with RaycastAll(), then runs press(), enterAndExit(), move() and
 * release() as the phase demands. The record carries the press, click and drag targets from the
 * press to the release, so later samples act on what was pressed and not just on what lies under
 * the pointer. Hooks go through execute(), which finds the components that take them and logs the
 * exceptions they throw. Scrolls take a path of their own and leave the stored record alone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(EventSystem, Component)

namespace {
// The enabled systems, the latest last. The initializer runs once, so the reset hook is added once
// however often this is called; the hook empties the list but keeps the object, so the pointer
// stays valid.
std::vector<EventSystem*>& enabledSystems() {
    static std::vector<EventSystem*>* systems = [] {
        static std::vector<EventSystem*> list;
        Engine::addResetHook([] { list.clear(); });
        return &list;
    }();
    return *systems;
}

bool takes(const Component& c, PointerHook hook) {
    // A component whose destruction has been requested may still be in the object's list, so it is
    // ruled out here along with disabled ones.
    if (!c.isActiveAndEnabled() || c.destroyRequested()) {
        return false;
    }
    const TypeInfo& info = c.typeInfo();
    // A subclass that did not register itself may declare any hook.
    if (info.cppType && *info.cppType != typeid(c)) {
        return true;
    }
    return (info.pointerHooks & pointerHookBit(hook)) != 0;
}

void call(Component& c, PointerHook hook, PointerEventData& d) {
    switch (hook) {
        case PointerHook::Enter:
            return c.OnPointerEnter(d);
        case PointerHook::Exit:
            return c.OnPointerExit(d);
        case PointerHook::Down:
            return c.OnPointerDown(d);
        case PointerHook::Up:
            return c.OnPointerUp(d);
        case PointerHook::Click:
            return c.OnPointerClick(d);
        case PointerHook::BeginDrag:
            return c.OnBeginDrag(d);
        case PointerHook::Drag:
            return c.OnDrag(d);
        case PointerHook::EndDrag:
            return c.OnEndDrag(d);
        case PointerHook::Drop:
            return c.OnDrop(d);
        case PointerHook::Count:
            return;
    }
}

// Visits the tree in drawing order, parent before children, and counts depth by reference across
// the whole walk. If object A has depth 1, its child gets 2 and A's next sibling 3, so the higher
// number is the one drawn later. Inactive objects end their branch without using up a number.
void collectHits(GameObject& o, Vector2 p, int sortingOrder, int& depth, std::vector<RaycastResult>& out) {
    if (!o.activeInHierarchy()) {
        return;
    }
    // A canvas that sorts by itself is hit-tested with its own order.
    if (const Canvas* c = o.GetComponent<Canvas>(); c && c->overrideSorting && !c->isRootCanvas()) {
        return;
    }
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (g->hitBy(p)) {
            out.push_back({Ref<GameObject>(&o), p, sortingOrder, depth});
            // One hit per object is enough, however many of its graphics contain the point.
            break;
        }
    }
    ++depth;
    for (const auto& child : o.children()) {
        collectHits(*child, p, sortingOrder, depth, out);
    }
}
}  // namespace

bool execute(GameObject* object, PointerHook hook, PointerEventData& data) {
    if (!object) {
        return false;
    }
    // The targets are gathered before the first call because a hook may add or remove components,
    // which would upset a loop over the live list.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) {
        if (takes(*c, hook)) {
            targets.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& c : targets) {
        // An earlier hook may have done away with this component, so the reference is checked just
        // before its use.
        if (c) {
            try {
                call(*c, hook, data);
            } catch (const std::exception& e) {
                Log::error(object->path() + ": a pointer hook threw: " + e.what());
            }
        }
    }
    // True says that something took the hook, even if the call threw.
    return !targets.empty();
}

GameObject* eventHandlerFor(GameObject* object, PointerHook hook) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (takes(*c, hook)) {
                return o;
            }
        }
    }
    return nullptr;
}

namespace {
ScrollHandler* scrollHandlerOf(Component& c) {
    if (!c.isActiveAndEnabled() || c.destroyRequested()) {
        return nullptr;
    }
    // ScrollHandler is not tied to Component by inheritance, so only a dynamic_cast on the actual
    // object can tell whether it is one.
    return dynamic_cast<ScrollHandler*>(&c);
}
}  // namespace

GameObject* scrollHandlerFor(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (scrollHandlerOf(*c)) {
                return o;
            }
        }
    }
    return nullptr;
}

GameObject* executeHierarchy(GameObject* object, PointerHook hook, PointerEventData& data) {
    GameObject* handler = eventHandlerFor(object, hook);
    // The handler may be null here; execute() then does nothing.
    execute(handler, hook, data);
    return handler;
}

void EventSystem::reflect(Reflector& r) {
    r.field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

EventSystem* EventSystem::current() {
    auto& list = enabledSystems();
    return list.empty() ? nullptr : list.back();
}

void EventSystem::OnEnable() {
    // Erasing first keeps the list free of duplicates and moves this system to the end, where
    // current() looks.
    std::erase(enabledSystems(), this);
    enabledSystems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(enabledSystems(), this);
}

void EventSystem::OnDestroy() {
    std::erase(enabledSystems(), this);
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // A selection made from within OnSelect or OnDeselect is ignored, which keeps the two hooks
    // from calling each other in circles.
    if (selecting_ || selected_.get() == selected) {
        return;
    }
    selecting_ = true;
    GameObject* previous = selected_.get();
    // Stored before the hooks run, so OnDeselect already sees the new selection.
    selected_ = selected;
    if (previous) {
        for (Selectable* s : previous->GetComponents<Selectable>()) {
            s->OnDeselect();
        }
    }
    if (selected) {
        for (Selectable* s : selected->GetComponents<Selectable>()) {
            s->OnSelect();
        }
    }
    selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    // Hits need the rects as they are now.
    UISystem::instance().layoutIfDirty();
    std::vector<RaycastResult> hits;
    for (Canvas* c : UISystem::instance().canvasesInDrawingOrder()) {
        // A nested canvas that does not sort by itself is covered by the walk of the canvas above
        // it; taking it here as well would list its hits twice.
        if (!c->isActiveAndEnabled() || (!c->isRootCanvas() && !c->overrideSorting)) {
            continue;
        }
        int depth = 0;
        // The canvas object itself is tested; its nested sorting canvases are left to their own turn.
        GameObject& root = *c->gameObject();
        // The root is tested here because collectHits() turns back at a nested canvas that
        // overrides its sorting, which this one may be.
        for (Graphic* g : root.GetComponents<Graphic>()) {
            if (g->hitBy(p)) {
                hits.push_back({Ref<GameObject>(&root), p, c->effectiveSortingOrder(), depth});
                break;
            }
        }
        ++depth;
        for (const auto& child : root.children()) {
            collectHits(*child, p, c->effectiveSortingOrder(), depth, hits);
        }
    }
    // A hit with order 1 and depth 0 comes before one with order 0 and depth 7: depth counts only
    // between equal orders.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.depth > b.depth;
    });
    return hits;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = pointerData(pointerId);
    // A touch's record is erased at its release, so a lifted finger is over nothing.
    return d && d->pointerEnter;
}

void EventSystem::enterAndExit(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.get();
    if (old == target) {
        return;
    }
    // Exit from the old object up to (not including) the first common ancestor; enter down to the new.
    auto isAncestorOf = [](GameObject* a, GameObject* o) {
        for (; o; o = o->parent()) {
            if (o == a) {
                return true;
            }
        }
        return false;
    };
    GameObject* common = nullptr;
    // The first object up from the target that is the old object or one of its ancestors. If the
    // pointer goes from A/B/C to A/D, that is A: C and B get an exit, D an enter, and A hears
    // nothing. Moving from a parent to its child exits nothing.
    for (GameObject* o = target; o; o = o->parent()) {
        if (old && isAncestorOf(o, old)) {
            common = o;
            break;
        }
    }
    for (GameObject* o = old; o && o != common; o = o->parent()) {
        execute(o, PointerHook::Exit, data);
    }
    // Changed between the two rounds: exit hooks still see the object being left, enter hooks the
    // one being entered.
    data.pointerEnter = target;
    // Collected from the target upwards and then run backwards, so that parents are entered before
    // their children.
    std::vector<GameObject*> entering;
    for (GameObject* o = target; o && o != common; o = o->parent()) {
        entering.push_back(o);
    }
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        execute(*it, PointerHook::Enter, data);
    }
}

void EventSystem::processPointer(int pointerId, Vector2 screenPosition, PointerPhase phase, InputButton button) {
    // Creates the record at a pointer's first sample. A std::map does not move its elements on
    // insertion, so the reference holds even if a hook brings in another pointer.
    PointerEventData& data = pointers_[pointerId];
    data.pointerId = pointerId;
    data.button = button;
    data.used = false;
    // A touch may land far from its last known place, so a press starts with no movement.
    data.delta = phase == PointerPhase::Down ? Vector2{} : screenPosition - data.position;
    data.position = screenPosition;
    const std::vector<RaycastResult> hits = RaycastAll(screenPosition);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = data.pointerCurrentRaycast.gameObject.get();

    if (phase == PointerPhase::Down) {
        // The press comes before the move step, which needs the drag target and press position
        // that it records.
        press(data, hit);
    }
    enterAndExit(data, hit);
    // A release where the last move already was is no further drag.
    if (phase == PointerPhase::Down || phase == PointerPhase::Moved || data.delta != Vector2{}) {
        move(data);
    }
    if (phase == PointerPhase::Up || phase == PointerPhase::Canceled) {
        // A canceled pointer is released over nothing: it gets its up and end-drag, but no click
        // and no drop.
        release(data, phase == PointerPhase::Up ? hit : nullptr);
        // Touches have ids from 0 up and are gone once lifted, so they leave what they were over
        // and lose their record. Negative ids are mice, which go on hovering.
        if (pointerId >= 0) {
            enterAndExit(data, nullptr);
            pointers_.erase(pointerId);
        }
    }
}

bool EventSystem::processScroll(int pointerId, Vector2 screenPosition, Vector2 scrollDelta) {
    if (scrollDelta == Vector2{}) {
        return false;
    }
    // The pointer's own record, so that a wheel turned mid-drag leaves the drag as it is.
    PointerEventData data = pointers_.count(pointerId) ? pointers_[pointerId] : PointerEventData{};
    data.pointerId = pointerId;
    data.position = screenPosition;
    data.scrollDelta = scrollDelta;
    data.used = false;
    const std::vector<RaycastResult> hits = RaycastAll(screenPosition);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* handler = scrollHandlerFor(data.pointerCurrentRaycast.gameObject.get());
    if (!handler) {
        return false;
    }
    std::vector<Ref<Component>> targets;
    for (const auto& c : handler->components()) {
        if (scrollHandlerOf(*c)) {
            targets.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& c : targets) {
        // Asked again before each call, since the handler before it may have disabled or removed
        // this one.
        ScrollHandler* h = c ? scrollHandlerOf(*c) : nullptr;
        if (!h) {
            continue;
        }
        try {
            h->OnScroll(data);
        } catch (const std::exception& e) {
            Log::error(handler->path() + ": a scroll hook threw: " + e.what());
        }
    }
    return true;
}

void EventSystem::press(PointerEventData& data, GameObject* hit) {
    data.eligibleForClick = true;
    data.pressed = true;
    data.delta = {};
    data.dragging = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Entered before the down hook, so a touch, which has no hover beforehand, also gets its enter
    // first.
    enterAndExit(data, hit);
    // Pressing elsewhere than on a selectable clears the selection.
    GameObject* selectable = nullptr;
    for (GameObject* o = hit; o && !selectable; o = o->parent()) {
        if (o->GetComponent<Selectable>()) {
            selectable = o;
        }
    }
    SetSelectedGameObject(selectable);
    GameObject* pressed = executeHierarchy(hit, PointerHook::Down, data);
    GameObject* clicked = eventHandlerFor(hit, PointerHook::Click);
    // When nothing takes the down hook, the click handler stands in as the pressed object, and so
    // it still gets the up hook at release.
    if (!pressed) {
        pressed = clicked;
    }
    GameObject* counted = clicked ? clicked : pressed;
    const float now = Time::unscaledTime();
    if (counted && counted == data.pointerClick.get() && now - data.clickTime < 0.3f) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.pointerClick = clicked;
    data.rawPointerPress = hit;
    // Settled at the press and kept: the drag goes on with this object even when the pointer
    // leaves it.
    data.pointerDrag = eventHandlerFor(hit, PointerHook::Drag);
}

void EventSystem::move(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!data.pressed || !drag) {
        return;
    }
    if (!data.dragging) {
        // Squared distances spare a square root. With the default of 10, a move by (6, 8) gives
        // 100 against 100 and starts the drag, while (6, 7) gives 85 and does not. With 0 or less
        // the drag begins at the press itself, since move() also runs for Down.
        const float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
        if ((data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) {
            return;
        }
        execute(drag, PointerHook::BeginDrag, data);
        data.dragging = true;
    }
    // A drag takes the pointer from a pressed object that is not the one dragged.
    if (data.pointerPress && data.pointerPress.get() != drag) {
        // The pressed object gets its up now, and clearing pointerPress keeps release() from
        // sending it a second one. Without eligibleForClick no click follows, as when a list is
        // dragged by one of its buttons.
        execute(data.pointerPress.get(), PointerHook::Up, data);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Read again because the begin-drag or up hook may have done away with the dragged object.
    if (data.pointerDrag) {
        execute(data.pointerDrag.get(), PointerHook::Drag, data);
    }
}

void EventSystem::release(PointerEventData& data, GameObject* hit) {
    if (!data.pressed) {
        return;
    }
    execute(data.pointerPress.get(), PointerHook::Up, data);
    GameObject* clickHandler = eventHandlerFor(hit, PointerHook::Click);
    // The click needs the release to lead to the same handler as the press did; sliding off a
    // button before letting go gives no click.
    if (data.pointerClick && data.pointerClick.get() == clickHandler && data.eligibleForClick) {
        execute(data.pointerClick.get(), PointerHook::Click, data);
    }
    // The drop runs before the end of the drag, so the receiver can still read pointerDrag and the
    // dragged object learns of the end last.
    if (data.pointerDrag && data.dragging && hit) {
        executeHierarchy(hit, PointerHook::Drop, data);
    }
    if (data.pointerDrag && data.dragging) {
        execute(data.pointerDrag.get(), PointerHook::EndDrag, data);
    }
    // Cleared after the hooks, which read these fields. A mouse keeps its record, and targets left
    // in it would carry over into later moves.
    data.eligibleForClick = false;
    data.pressed = false;
    data.dragging = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    data.pointerDrag = nullptr;
}

}  // namespace eng
