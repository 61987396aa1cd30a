#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {

class Graphic;

enum class PointerPhase { Down, Moved, Up, Canceled };
enum class InputButton { Left, Right, Middle };

struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;  // drawing order within the canvas: later is on top
};

// One pointer's state as the event system hands it to the pointer hooks. Positions in screen pixels,
// origin at the bottom-left, y up.
struct PointerEventData {
    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // A wheel's turn for a scroll: notches (fractions on fine wheels and touch pads); y > 0 is away
    // from the user, x > 0 to the right.
    Vector2 scrollDelta;
    RaycastResult pointerPressRaycast;
    RaycastResult pointerCurrentRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    // Who gets the click: found apart from the press, so that an ancestor taking the press (a look
    // area under the HUD, say) does not swallow a child's click.
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

// What takes a wheel's turn over it (a scroll view). The nearest object up from the hit that has an
// enabled component of this kind gets it.
class ScrollHandler {
public:
    virtual void OnScroll(PointerEventData& event) = 0;

protected:
    ~ScrollHandler() = default;
};

// Routes pointers to the UI: hit-tests against the raycast targets in drawing order (canvas sort order,
// then hierarchy order; the top-most first) and delivers enter, exit, down, up, click, begin-drag (past
// the drag threshold), drag, end-drag and drop to the nearest object up from the hit that takes the
// event; a wheel's turn goes to the nearest scroll handler up from the hit. Mouse pointers (negative
// ids) keep hovering after their button goes up; touches exit.
class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    static void reflect(Reflector& r);

    int pixelDragThreshold = 10;

    // The enabled event system (the one enabled last), or null.
    static EventSystem* current();
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* selected);
    bool alreadySelecting() const { return selecting_; }

    // What the input layer (and tests) call for each pointer sample.
    void processPointer(int pointerId, Vector2 screenPosition, PointerPhase phase,
                        InputButton button = InputButton::Left);
    // A wheel's turn with the pointer at a screen point; true when a scroll handler took it.
    bool processScroll(int pointerId, Vector2 screenPosition, Vector2 scrollDelta);
    // Hits at a point, top-most first (what is drawn there, event system or not).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    bool IsPointerOverGameObject(int pointerId) const;
    const PointerEventData* pointerData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void press(PointerEventData& data, GameObject* hit);
    void move(PointerEventData& data);
    void release(PointerEventData& data, GameObject* hit);
    void enterAndExit(PointerEventData& data, GameObject* target);

    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::map<int, PointerEventData> pointers_;
};

// The nearest object from `object` up that has an enabled component declaring the hook; null if none.
GameObject* eventHandlerFor(GameObject* object, PointerHook hook);
// Calls the hook on every enabled component of that nearest object; returns the object (or null).
GameObject* executeHierarchy(GameObject* object, PointerHook hook, PointerEventData& data);
// The nearest object from `object` up with an enabled scroll handler; null if none.
GameObject* scrollHandlerFor(GameObject* object);
// Calls the hook on the object's own components; false when none takes it.
bool execute(GameObject* object, PointerHook hook, PointerEventData& data);

}  // namespace eng
