/*
 * Tracks the enabled canvases and canvas groups and decides when layout runs. Changes only set a
 * dirty flag; the render hook or a direct layoutIfDirty call then does one pass for all of them.
 * Two generation counters let callers see that cached lookups are stale. The lists hold raw
 * pointers, so a canvas or group must be removed before it is destroyed.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace eng {

UISystem& UISystem::instance() {
    static UISystem* system = [] {
        static UISystem s;
        Engine::addResetHook([] { s.reset(); });
        return &s;
    }();
    return *system;
}

void UISystem::reset() {
    canvases_.clear();
    dirty_ = true;
    // Raised, not set back to its first value, so a lookup cached before the reset cannot pass for
    // current.
    ++structureGeneration_;
    lastScreenWidth_ = lastScreenHeight_ = -1;
    attached_.reset();
    groups_.clear();
    groupsInteractable_.clear();
    ++groupsGeneration_;
    groupsCheckedFrame_ = -1;
}

void UISystem::addGroup(CanvasGroup* group) {
    if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) {
        groups_.push_back(group);
        // Runs parallel to groups_: the same index holds the interactable value last seen for that
        // group.
        groupsInteractable_.push_back(group->interactable);
    }
    ++groupsGeneration_;
}

void UISystem::removeGroup(CanvasGroup* group) {
    if (auto it = std::find(groups_.begin(), groups_.end(), group); it != groups_.end()) {
        // The index comes from the iterator, so this erase must precede the one that invalidates
        // it.
        groupsInteractable_.erase(groupsInteractable_.begin() + (it - groups_.begin()));
        groups_.erase(it);
    }
    ++groupsGeneration_;
}

std::uint64_t UISystem::groupsGeneration() {
    const std::int64_t frame = Time::frameCount();
    // A flip made after the first call in frame 10 is noticed by the first call in a later frame.
    // Two groups flipping raise the counter by two; callers need only compare for a difference.
    if (frame != groupsCheckedFrame_) {
        groupsCheckedFrame_ = frame;
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            if (groups_[i]->interactable != groupsInteractable_[i]) {
                groupsInteractable_[i] = groups_[i]->interactable;
                ++groupsGeneration_;
            }
        }
    }
    return groupsGeneration_;
}

void UISystem::attachToEngine() {
    // Does nothing while an earlier hook lives, so addCanvas can call this each time; without an
    // engine, a later call tries again.
    if (!Engine::exists() || !attached_.expired()) {
        return;
    }
    // The hook holds the token: when its engine goes, a new engine gets a hook of its own.
    auto token = std::make_shared<int>(0);
    attached_ = token;
    Engine::instance().addPhaseHook(FramePhase::Render, [token] { UISystem::instance().layoutIfDirty(); });
}

void UISystem::layoutIfDirty() {
    if (Engine::exists()) {
        const Device& device = Engine::instance().device();
        // The stored size starts at -1, so the first check with an engine marks layout dirty.
        if (device.screenWidth() != lastScreenWidth_ || device.screenHeight() != lastScreenHeight_) {
            lastScreenWidth_ = device.screenWidth();
            lastScreenHeight_ = device.screenHeight();
            dirty_ = true;
        }
    }
    if (dirty_) {
        layoutAll();
    }
}

void UISystem::layoutAll() {
    // A copy: a layout hook may enable a canvas.
    std::vector<Canvas*> roots = canvases_;
    for (Canvas* canvas : roots) {
        if (canvas->isRootCanvas()) {
            LayoutRebuilder::rebuild(*canvas->gameObject());
        }
    }
    // After the pass: the sizes it set are its own results, not changes that need another pass.
    dirty_ = false;
}

void UISystem::addCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
    }
    structureChanged();
    attachToEngine();
}

void UISystem::removeCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    structureChanged();
}

std::vector<Canvas*> UISystem::canvasesInDrawingOrder() const {
    std::vector<Canvas*> out = canvases_;
    // Stable, so equal orders keep their place: A, B, C with orders 1, 0, 1 come out as B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->effectiveSortingOrder() < b->effectiveSortingOrder(); });
    return out;
}

}  // namespace eng
