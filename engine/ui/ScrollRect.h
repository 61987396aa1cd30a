#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

template <>
struct EnumNames<MovementType> {
    static constexpr std::pair<const char*, MovementType> entries[] = {{"Unrestricted", MovementType::Unrestricted},
                                                                       {"Elastic", MovementType::Elastic},
                                                                       {"Clamped", MovementType::Clamped}};
};

// Moves its content under its viewport by dragging, with inertia on real time (so a paused game's
// menus still scroll). Clamped and Elastic movement both keep the content within its bounds (no
// rubber band yet). Normalized positions: 0 is the left or bottom end, 1 the right or top. A wheel
// turned over it moves the content `scrollSensitivity` view units a notch: away from the user toward
// the top (or, in a list that only scrolls sideways, toward the left end).
class ScrollRect : public Component, public ScrollHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    static void reflect(Reflector& r);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rect when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the speed left after a second
    float scrollSensitivity = 40;     // view units a wheel notch moves
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UIEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v);
    void setVerticalNormalizedPosition(float v);
    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // The viewport's rect and the content's bounds, both in the viewport's space.
    Rect viewBounds() const;
    Rect contentBounds() const;
    // Moves the content by a distance in the viewport's units; kept in bounds when clamped.
    void moveContent(Vector2 delta);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

private:
    RectTransform* viewRect() const;
    Vector2 contentPosition() const;
    // The move that brings the content back within bounds after moving it by `delta`.
    Vector2 calculateOffset(Vector2 delta) const;
    void setContentPositionInView(Vector2 target);
    void updateScrollbars();
    void onHorizontalScrollbar(float value);
    void onVerticalScrollbar(float value);
    void notifyIfMoved();

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    Vector2 lastNotified_{-1e9f, -1e9f};
};

}  // namespace eng
