/*
 * Scrolls a content rect under a viewport and keeps the scrollbars and listeners in step with it.
 * Drags, wheel turns, scrollbar changes and leftover speed end in moveContent, which corrects the
 * move against the bounds, converts it to the units of the content's parent and calls
 * notifyIfMoved. Bounds are worked out afresh in the viewport's space when asked for, so no cached
 * rectangle can go stale. LateUpdate measures velocity_ while a drag lasts, spends it afterwards,
 * and reports movement that came from elsewhere.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(ScrollRect, Component)

void ScrollRect::reflect(Reflector& r) {
    r.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .field("onValueChanged", &ScrollRect::onValueChanged);
}

void ScrollRect::Awake() {
    onValueChanged.setOwner(gameObject());
}

void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->onValueChanged.AddListener(this, &ScrollRect::onHorizontalScrollbar);
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->onValueChanged.AddListener(this, &ScrollRect::onVerticalScrollbar);
    }
    // Start from where the content is now, so that a move made while disabled is not measured as
    // drag speed.
    previousPosition_ = contentPosition();
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->onValueChanged.RemoveListener(this, &ScrollRect::onHorizontalScrollbar);
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->onValueChanged.RemoveListener(this, &ScrollRect::onVerticalScrollbar);
    }
    // A drag cut off here must not go on after enabling again: OnDrag would keep moving the
    // content and OnScroll would ignore the wheel.
    dragging_ = false;
    velocity_ = {};
}

RectTransform* ScrollRect::viewRect() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

Rect ScrollRect::viewBounds() const {
    const RectTransform* view = viewRect();
    return view ? view->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    const RectTransform* view = viewRect();
    const RectTransform* c = content.get();
    if (!view || !c) {
        return {};
    }
    // Has to come before the world rect is read, or the bounds could be those of an outdated
    // layout.
    UISystem::instance().layoutIfDirty();
    const Rect world = c->worldRect();
    const Vector2 lo = view->screenToLocal({world.xMin(), world.yMin()});
    const Vector2 hi = view->screenToLocal({world.xMax(), world.yMax()});
    Rect bounds = Rect::minMaxRect(lo.x, lo.y, hi.x, hi.y);
    // Content smaller than the view sits where its pivot puts it and scrolls no further.
    const Rect v = viewBounds();
    const Vector2 pivot = c->pivot();
    // Pads the bounds to the view's size, sharing the spare room by pivot. With a view 100 wide,
    // content 60 wide and pivot 0.5, the 40 left over puts 20 on each side. Equal sizes leave one
    // resting place, where the edges coincide, and calculateOffset pulls the content there.
    if (bounds.width < v.width) {
        const float excess = v.width - bounds.width;
        bounds.x -= excess * pivot.x;
        bounds.width = v.width;
    }
    if (bounds.height < v.height) {
        const float excess = v.height - bounds.height;
        bounds.y -= excess * pivot.y;
        bounds.height = v.height;
    }
    return bounds;
}

Vector2 ScrollRect::contentPosition() const {
    return content ? content->anchoredPosition() : Vector2{};
}

Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
    if (movementType == MovementType::Unrestricted) {
        return {};
    }
    const Rect v = viewBounds();
    Rect c = contentBounds();
    c.x += horizontal ? delta.x : 0;
    c.y += vertical ? delta.y : 0;
    Vector2 offset;
    // Returns the correction for a gap at either end. With a view from 0 to 100, content from 10
    // to 210 gives -10, and content from -150 to 50 gives +50. The padding in contentBounds makes
    // the content at least as large as the view, so closing one gap does not open the other.
    auto axis = [](float cMin, float cMax, float vMin, float vMax) {
        if (cMin > vMin) {
            return vMin - cMin;
        }
        if (cMax < vMax) {
            return vMax - cMax;
        }
        return 0.0f;
    };
    if (horizontal) {
        offset.x = axis(c.xMin(), c.xMax(), v.xMin(), v.xMax());
    }
    if (vertical) {
        offset.y = axis(c.yMin(), c.yMax(), v.yMin(), v.yMax());
    }
    return offset;
}

void ScrollRect::moveContent(Vector2 delta) {
    RectTransform* c = content.get();
    const RectTransform* view = viewRect();
    if (!c || !view) {
        return;
    }
    if (!horizontal) {
        delta.x = 0;
    }
    if (!vertical) {
        delta.y = 0;
    }
    // Cuts the move short at an edge: content whose left edge is already at the view's left, moved
    // by +30, gets an offset of -30 and stays. Content that is already out of bounds is pulled
    // back even by a zero delta.
    delta += calculateOffset(delta);
    // From the viewport's units to those of the content's parent.
    const Vector2 viewScale = view->worldScale();
    const RectTransform* parent = c->parentRect();
    const Vector2 parentScale = parent ? parent->worldScale() : Vector2{1, 1};
    // A parent scaled to zero gives no move instead of a division by zero. Otherwise 10 view units
    // at view scale 2 and parent scale 1 become 20.
    auto safe = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    const Vector2 move{safe(delta.x * viewScale.x, parentScale.x), safe(delta.y * viewScale.y, parentScale.y)};
    if (move != Vector2{}) {
        c->setAnchoredPosition(c->anchoredPosition() + move);
        notifyIfMoved();
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect v = viewBounds();
    const Rect c = contentBounds();
    // The hidden part before the view over the whole hidden length: content 300 wide starting 50
    // before a view of 100 gives 50 / 200 = 0.25. Content that fits has no hidden length to divide
    // by, so it reports one end or the other.
    auto axis = [](float vMin, float cMin, float cSize, float vSize) {
        if (cSize <= vSize) {
            return vMin > cMin ? 1.0f : 0.0f;
        }
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(v.xMin(), c.xMin(), c.width, v.width), axis(v.yMin(), c.yMin(), c.height, v.height)};
}

void ScrollRect::setContentPositionInView(Vector2 target) {
    // target: where the content's lower-left corner should be, in the viewport's space.
    const Rect c = contentBounds();
    moveContent({target.x - c.xMin(), target.y - c.yMin()});
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
    const Rect v = viewBounds();
    const Rect c = contentBounds();
    // The inverse of normalizedPosition: 0.25 with 200 hidden units puts the content's edge 50
    // before the view's. The max keeps the length from going negative when there is no content and
    // its bounds are empty.
    const float x = v.xMin() - std::clamp(p.x, 0.0f, 1.0f) * std::max(0.0f, c.width - v.width);
    const float y = v.yMin() - std::clamp(p.y, 0.0f, 1.0f) * std::max(0.0f, c.height - v.height);
    // A locked axis is given its present edge as target, so its delta comes out as zero.
    setContentPositionInView({horizontal ? x : c.xMin(), vertical ? y : c.yMin()});
    // A jump to a position ends any coasting, which would otherwise carry the content away from
    // it. Dragging a scrollbar comes through here too.
    velocity_ = {};
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    setNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    setNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::onHorizontalScrollbar(float value) {
    setHorizontalNormalizedPosition(value);
}

void ScrollRect::onVerticalScrollbar(float value) {
    setVerticalNormalizedPosition(value);
}

void ScrollRect::updateScrollbars() {
    const Rect v = viewBounds();
    const Rect c = contentBounds();
    const Vector2 n = normalizedPosition();
    // Listening here too, so that a scrollbar set after the view woke is followed; a pair is added once.
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->onValueChanged.AddListener(this, &ScrollRect::onHorizontalScrollbar);
    }
    if (Scrollbar* s = verticalScrollbar.get()) {
        s->onValueChanged.AddListener(this, &ScrollRect::onVerticalScrollbar);
    }
    if (Scrollbar* h = horizontalScrollbar.get()) {
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
        h->setSize(c.width > 0 ? std::clamp(v.width / c.width, 0.0f, 1.0f) : 1.0f);
        // Without notifying, because the event would come back through onHorizontalScrollbar, move
        // the content again and clear its velocity. With numberOfSteps set, it would also snap the
        // content to the rounded value.
        h->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* s = verticalScrollbar.get()) {
        s->setSize(c.height > 0 ? std::clamp(v.height / c.height, 0.0f, 1.0f) : 1.0f);
        s->SetValueWithoutNotify(n.y);
    }
}

void ScrollRect::notifyIfMoved() {
    const Vector2 n = normalizedPosition();
    // Runs even when the position is unchanged: content that grows while at 0 stays at 0, yet its
    // handle must shrink.
    updateScrollbars();
    if (n != lastNotified_) {
        // Stored before the event is raised, so that a listener that moves the content and gets
        // back here compares with the new value.
        lastNotified_ = n;
        onValueChanged.Invoke(n);
    }
}

void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const Vector2 position = contentPosition();
    if (dragging_ && inertia && dt > 0) {
        const Vector2 frameVelocity = (position - previousPosition_) / dt;
        // Blends toward this frame's speed, by 0.2 for a frame of 0.02 s and fully from 0.1 s on.
        // One jerky frame counts for little, and holding the pointer still before letting go lets
        // the speed die down.
        velocity_ = velocity_ + (frameVelocity - velocity_) * std::min(1.0f, dt * 10);
    } else if (!dragging_ && velocity_ != Vector2{} && dt > 0) {
        if (!inertia) {
            velocity_ = {};
        } else {
            // Raising to the power of dt makes the slowdown independent of frame rate: at 0.135,
            // half a second keeps about 0.37, and two such halves keep 0.135. The clamp stops a
            // rate above 1 from speeding the content up.
            const float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            velocity_ *= keep;
            // Decay by a factor only creeps toward zero, so anything under one unit a second
            // counts as stopped.
            if (std::abs(velocity_.x) < 1) {
                velocity_.x = 0;
            }
            if (std::abs(velocity_.y) < 1) {
                velocity_.y = 0;
            }
            const Vector2 step = velocity_ * dt;
            // Velocity is in the content parent's units; moveContent takes the viewport's.
            const RectTransform* parent = content->parentRect();
            const RectTransform* view = viewRect();
            const Vector2 ps = parent ? parent->worldScale() : Vector2{1, 1};
            const Vector2 vs = view ? view->worldScale() : Vector2{1, 1};
            auto safe = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
            const Vector2 viewStep{safe(step.x * ps.x, vs.x), safe(step.y * ps.y, vs.y)};
            // Has to be asked before the move: moveContent applies this same correction, and
            // afterwards no overshoot would be left to show that an edge was hit.
            const Vector2 offset = calculateOffset(viewStep);
            moveContent(viewStep);
            // Stopped by an edge: no speed left on that axis.
            if (offset.x != 0) {
                velocity_.x = 0;
            }
            if (offset.y != 0) {
                velocity_.y = 0;
            }
        }
    }
    // Taken after the coasting step, so that the next frame measures only what moved since.
    previousPosition_ = contentPosition();
    notifyIfMoved();
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    const RectTransform* view = viewRect();
    if (event.button != InputButton::Left || !view || !content) {
        return;
    }
    velocity_ = {};
    dragging_ = true;
    // From where it was pressed, so that the content keeps under the finger past the drag threshold.
    pointerStart_ = view->screenToLocal(event.pressPosition);
    // Kept in the viewport's space like pointerStart_, so that OnDrag can add the two directly.
    contentStart_ = contentBounds().position();
}

void ScrollRect::OnDrag(PointerEventData& event) {
    const RectTransform* view = viewRect();
    if (!dragging_ || event.button != InputButton::Left || !view) {
        return;
    }
    const Vector2 pointerDelta = view->screenToLocal(event.position) - pointerStart_;
    // Measured from the start of the drag, not from the last event, so clamping adds no drift: a
    // pointer that went 50 past an edge must come back those 50 before the content follows.
    setContentPositionInView(contentStart_ + pointerDelta);
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
    if (event.button == InputButton::Left) {
        // velocity_ is left as it is, for LateUpdate to coast on.
        dragging_ = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& event) {
    // During a drag the next OnDrag would place the content from the drag's start and undo the
    // wheel's move.
    if (!content || dragging_) {
        return;
    }
    Vector2 turn = event.scrollDelta;
    // A list that scrolls one way only takes either turn of the wheel along that way.
    if (vertical && !horizontal && std::abs(turn.x) > std::abs(turn.y)) {
        turn = {0, -turn.x};
    } else if (horizontal && !vertical && std::abs(turn.y) > std::abs(turn.x)) {
        turn = {-turn.y, 0};
    }
    // Away from the user shows what is above (or to the left): the content moves down (or right).
    velocity_ = {};
    // A turn of (0, 1) at sensitivity 40 moves the content by -40 in y. In a sideways list it has
    // become (-1, 0) above and moves the content by +40 in x.
    moveContent(Vector2{-turn.x, -turn.y} * scrollSensitivity);
    event.Use();
}

}  // namespace eng
