/*
 * Shows a long list through a small set of item objects that are rebound as the view moves.
 * ResetItems asks for every item's size, keeps the running starts in starts_ and makes the content
 * as long as the list. updateVisible then searches starts_ for the range in view and moves holders
 * between visible_ and pool_ to cover it. Scroll events, programmed scrolling and LateUpdate all
 * end there, so it is the place where items are placed and bound. Offsets run from the content's
 * start along the list, whatever the orientation.
 */
#include "engine/ui/RecyclingListAdapter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(RecyclingListAdapter, Component)

RectTransform* ListViewHolder::rect() const {
    return rectOf(root.get());
}

void RecyclingListAdapter::reflect(Reflector& r) {
    r.field("scrollRect", &RecyclingListAdapter::scrollRect)
        .field("itemTemplate", &RecyclingListAdapter::itemTemplate)
        .field("orientation", &RecyclingListAdapter::orientation)
        .field("spacing", &RecyclingListAdapter::spacing)
        .field("paddingStart", &RecyclingListAdapter::paddingStart)
        .field("paddingEnd", &RecyclingListAdapter::paddingEnd)
        .field("defaultItemSize", &RecyclingListAdapter::defaultItemSize);
}

ScrollRect* RecyclingListAdapter::scroll() const {
    return scrollRect ? scrollRect.get() : GetComponent<ScrollRect>();
}

RectTransform* RecyclingListAdapter::contentRect() const {
    const ScrollRect* s = scroll();
    return s ? s->content.get() : nullptr;
}

// Only listens to the scroll view here; no holder is made until ResetItems gives a count above
// zero.
void RecyclingListAdapter::Start() {
    if (ScrollRect* s = scroll()) {
        s->onValueChanged.AddListener(this, &RecyclingListAdapter::onScrolled);
    } else {
        Log::warning(gameObject()->path() + ": a recycling list without a scroll view shows nothing");
    }
}

float RecyclingListAdapter::viewLength() const {
    const ScrollRect* s = scroll();
    if (!s) {
        return 0;
    }
    const Rect v = s->viewBounds();
    return orientation == ListOrientation::Vertical ? v.height : v.width;
}

// Out of range gives 0, so an empty list can be scrolled to "item 0" without reading starts_.
float RecyclingListAdapter::itemStart(int index) const {
    return index >= 0 && index < count_ ? starts_[static_cast<std::size_t>(index)] : 0;
}

float RecyclingListAdapter::itemSize(int index) const {
    return index >= 0 && index < count_ ? sizes_[static_cast<std::size_t>(index)] : 0;
}

// Spacing goes between items, not after the last. With paddingStart 10, spacing 5 and three items
// of 100, starts_ becomes 10, 115, 220, 320; the extra last entry is the end of the list, to which
// contentLength adds paddingEnd.
void RecyclingListAdapter::recomputeSizes() {
    sizes_.resize(static_cast<std::size_t>(count_));
    starts_.resize(static_cast<std::size_t>(count_) + 1);
    float at = paddingStart;
    for (int i = 0; i < count_; ++i) {
        float size = GetItemSize(i);
        // Written as a negation so that NaN, which fails every comparison, is caught along with
        // negative sizes. The starts must not decrease, or the binary searches in updateVisible
        // stop working.
        if (!(size >= 0) || std::isinf(size)) {
            size = 0;  // a broken size must not break the search over starts
        }
        sizes_[static_cast<std::size_t>(i)] = size;
        starts_[static_cast<std::size_t>(i)] = at;
        at += size + (i + 1 < count_ ? spacing : 0);
    }
    starts_[static_cast<std::size_t>(count_)] = at;
    sizeContent();
}

void RecyclingListAdapter::sizeContent() {
    RectTransform* content = contentRect();
    if (!content) {
        return;
    }
    // The content spans the view across and is as long as the list, from the view's start.
    if (orientation == ListOrientation::Vertical) {
        content->setAnchorMin({0, 1});
        content->setAnchorMax({1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, contentLength()});
    } else {
        content->setAnchorMin({0, 0});
        content->setAnchorMax({0, 1});
        content->setPivot({0, 0.5f});
        content->setSizeDelta({contentLength(), 0});
    }
}

// World y points up, so a vertical list scrolls on as the content's top edge rises above the
// view's: a content top 40 above the view's top is an offset of 40. Dragging past the start gives
// a negative offset.
float RecyclingListAdapter::scrollOffset() const {
    const ScrollRect* s = scroll();
    if (!s || !contentRect()) {
        return 0;
    }
    const Rect v = s->viewBounds();
    const Rect c = s->contentBounds();
    return orientation == ListOrientation::Vertical ? c.yMax() - v.yMax() : v.xMin() - c.xMin();
}

void RecyclingListAdapter::setScrollOffset(float offset) {
    ScrollRect* s = scroll();
    if (!s) {
        return;
    }
    // With a content of 320, a view of 120 and an offset of 50, room is 200 and t is 0.25. A list
    // shorter than its view has no room and stays at its start, which also avoids dividing by
    // zero.
    const float room = contentLength() - viewLength();
    const float t = room > 0 ? std::clamp(offset / room, 0.0f, 1.0f) : 0.0f;
    if (orientation == ListOrientation::Vertical) {
        // The vertical position counts from the bottom, 1 being the top, so the 0.25 above becomes
        // 0.75.
        s->setVerticalNormalizedPosition(1 - t);
    } else {
        s->setHorizontalNormalizedPosition(t);
    }
    updateVisible(false);
}

void RecyclingListAdapter::ResetItems(int count) {
    const int previous = count_;
    count_ = std::max(0, count);
    // Stops a running smooth scroll without calling its callback; its target was computed from the
    // old sizes.
    smooth_.active = false;
    recomputeSizes();
    if (previous != count_) {
        OnItemCountChanged(previous, count_);
    }
    // The new content size must be laid out before scrollOffset reads the bounds below.
    UISystem::instance().layoutIfDirty();
    // A shorter list may end above where the view was.
    setScrollOffset(scrollOffset());
    // setScrollOffset binds only the holders that are new to the view. Those that stayed may now
    // stand for other data or sizes, so they are placed and bound again here.
    updateVisible(true);
}

// The index is not used: one changed size shifts the start of each item after it, so all sizes are
// asked again.
void RecyclingListAdapter::ItemSizeChanged(int) {
    recomputeSizes();
    updateVisible(true);
}

void RecyclingListAdapter::NotifyViewSizeChanged() {
    UISystem::instance().layoutIfDirty();
    setScrollOffset(scrollOffset());
    updateVisible(false);
}

void RecyclingListAdapter::Refresh() {
    updateVisible(true);
}

ListViewHolder* RecyclingListAdapter::holderFor(int index) const {
    for (const auto& h : visible_) {
        if (h->itemIndex == index) {
            return h.get();
        }
    }
    return nullptr;
}

GameObject* RecyclingListAdapter::instantiateItem() {
    RectTransform* content = contentRect();
    if (!content || itemTemplate.empty()) {
        Log::warning(gameObject()->path() + ": a recycling list needs a content and an item template");
        return nullptr;
    }
    return Instantiate(itemTemplate, content->transform());
}

// An override has to set root, since updateVisible ends its pass on a holder without one. The
// index is only the first item the holder will serve; it is bound to others later.
std::unique_ptr<ListViewHolder> RecyclingListAdapter::CreateViewsHolder(int) {
    GameObject* item = instantiateItem();
    if (!item) {
        return nullptr;
    }
    auto holder = std::make_unique<ListViewHolder>();
    holder->root = item;
    return holder;
}

// Overwrites the template's own anchors, pivot and position, stretching the item across the
// content. A vertical item hangs from the content's top, so a start of 115 becomes y = -115.
void RecyclingListAdapter::place(ListViewHolder& holder) {
    RectTransform* rt = holder.rect();
    if (!rt) {
        return;
    }
    const float start = itemStart(holder.itemIndex);
    const float size = itemSize(holder.itemIndex);
    if (orientation == ListOrientation::Vertical) {
        rt->setAnchorMin({0, 1});
        rt->setAnchorMax({1, 1});
        rt->setPivot({0.5f, 1});
        rt->setSizeDelta({0, size});
        rt->setAnchoredPosition({0, -start});
    } else {
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 1});
        rt->setPivot({0, 0.5f});
        rt->setSizeDelta({size, 0});
        rt->setAnchoredPosition({start, 0});
    }
}

// Without rebindAll, holders whose item is still in range are left untouched, which keeps the call
// cheap enough for each frame and scroll event. With it they are placed and bound again too.
void RecyclingListAdapter::updateVisible(bool rebindAll) {
    if (count_ == 0 || !contentRect()) {
        for (auto& h : visible_) {
            if (h->root) {
                h->root->SetActive(false);
            }
            h->itemIndex = -1;
            pool_.push_back(std::move(h));
        }
        visible_.clear();
        return;
    }
    const float offset = std::max(0.0f, scrollOffset());
    const float end = offset + viewLength();
    // The first item that ends after the view's start, the last that starts before its end.
    auto endsAfter = std::upper_bound(starts_.begin() + 1, starts_.end(), offset);
    // The clamps keep one item in range when the view lies wholly in the padding or beyond the
    // list's end.
    const int first = std::clamp(static_cast<int>(endsAfter - starts_.begin()) - 1, 0, count_ - 1);
    auto startsAfter = std::lower_bound(starts_.begin(), starts_.end() - 1, end);
    const int last = std::clamp(static_cast<int>(startsAfter - starts_.begin()) - 1, first, count_ - 1);

    // Holders of items that left the view go to the pool.
    std::vector<std::unique_ptr<ListViewHolder>> keep;
    for (auto& h : visible_) {
        if (h->itemIndex >= first && h->itemIndex <= last && h->root) {
            keep.push_back(std::move(h));
        } else if (h->root) {
            pool_.push_back(std::move(h));
        }
    }
    visible_ = std::move(keep);
    // Drops holders whose object is gone, so that the code below can use a pooled root without
    // checking it.
    std::erase_if(pool_, [](const std::unique_ptr<ListViewHolder>& h) { return !h->root; });
    for (auto& h : visible_) {
        if (rebindAll) {
            place(*h);
            UpdateViewsHolder(*h);
        }
    }
    for (int i = first; i <= last; ++i) {
        if (holderFor(i)) {
            continue;
        }
        std::unique_ptr<ListViewHolder> h;
        if (!pool_.empty()) {
            h = std::move(pool_.back());
            pool_.pop_back();
        } else {
            h = CreateViewsHolder(i);
            if (!h || !h->root) {
                return;
            }
            ++created_;
            // Runs once per holder, after its root exists and before its first binding; reused
            // holders skip it.
            h->CollectViews();
        }
        h->itemIndex = i;
        if (!h->root->activeSelf()) {
            h->root->SetActive(true);
        }
        place(*h);
        UpdateViewsHolder(*h);
        // Newcomers are appended, so visible_ is not sorted by item index; holderFor searches it
        // instead.
        visible_.push_back(std::move(h));
    }
    // Switched off last, so a holder that leaves one item and takes another in the same pass is
    // not turned off and on again.
    for (auto& h : pool_) {
        if (h->root->activeSelf()) {
            h->root->SetActive(false);
        }
        h->itemIndex = -1;
    }
}

void RecyclingListAdapter::ScrollTo(int index) {
    smooth_.active = false;
    // The inner max keeps the clamp's bounds in order when the list is empty.
    setScrollOffset(itemStart(std::clamp(index, 0, std::max(0, count_ - 1))));
}

void RecyclingListAdapter::SmoothScrollTo(int index, float duration, std::function<void()> done) {
    // Jumps and reports at once; this also keeps a zero duration out of the division in Update.
    if (duration <= 0) {
        ScrollTo(index);
        if (done) {
            done();
        }
        return;
    }
    const float room = std::max(0.0f, contentLength() - viewLength());
    // The target is cut to what can be reached, so the easing does not run on past the list's end.
    // Replacing smooth_ drops the callback of a scroll still under way.
    smooth_ = {true, scrollOffset(), std::clamp(itemStart(std::clamp(index, 0, std::max(0, count_ - 1))), 0.0f, room),
               0, duration, std::move(done)};
    if (ScrollRect* s = scroll()) {
        s->StopMovement();
    }
}

void RecyclingListAdapter::Update() {
    if (!smooth_.active) {
        return;
    }
    // Real time: a list in a paused game's menu still scrolls.
    smooth_.elapsed += Time::unscaledDeltaTime();
    const float t = std::min(1.0f, smooth_.elapsed / smooth_.duration);
    // Smoothstep, slow at both ends: t = 0.25 gives 0.156, 0.5 gives 0.5 and 1 gives exactly 1.
    const float eased = t * t * (3 - 2 * t);
    setScrollOffset(smooth_.from + (smooth_.to - smooth_.from) * eased);
    if (t >= 1) {
        smooth_.active = false;
        // Cleared and moved out before the call, so the callback may start another smooth scroll
        // without destroying the function being run.
        if (auto done = std::move(smooth_.done)) {
            done();
        }
    }
}

// Picks up changes of the view or content that came with no scroll event.
void RecyclingListAdapter::LateUpdate() {
    updateVisible(false);
}

void RecyclingListAdapter::onScrolled(Vector2) {
    updateVisible(false);
}

}  // namespace eng
