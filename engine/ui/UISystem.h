#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Canvas;
class CanvasGroup;
class RectTransform;

// The UI's per-engine state: the enabled canvases and whether layout must run again. The layout pass
// runs in the engine's render phase when something changed (or the screen size did), and on demand.
// A drawing back end calls layoutIfDirty before it draws the UI (it costs nothing when clean), so
// that the order of render-phase hooks does not matter.
class UISystem {
public:
    static UISystem& instance();

    void markLayoutDirty() { dirty_ = true; }
    // Rects or canvases came or went: lookups cached on rects are made again.
    void structureChanged() {
        ++structureGeneration_;
        dirty_ = true;
    }
    std::uint64_t structureGeneration() const { return structureGeneration_; }
    bool layoutDirty() const { return dirty_; }
    // Runs the layout pass now when anything changed since the last one.
    void layoutIfDirty();
    // Runs the layout pass of every canvas now.
    void layoutAll();

    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Canvases in drawing order: sort order, then the order they were enabled in.
    std::vector<Canvas*> canvasesInDrawingOrder() const;

    void addGroup(CanvasGroup* group);
    void removeGroup(CanvasGroup* group);
    // Changes when a canvas group comes, goes or turns interactable on or off (checked once a frame),
    // so that selectables look again only then.
    std::uint64_t groupsGeneration();

    // Attaches the layout pass to the running engine once.
    void attachToEngine();

private:
    UISystem() = default;
    void reset();
    std::vector<Canvas*> canvases_;
    bool dirty_ = true;
    std::uint64_t structureGeneration_ = 1;
    int lastScreenWidth_ = -1;
    int lastScreenHeight_ = -1;
    std::weak_ptr<int> attached_;
    std::vector<CanvasGroup*> groups_;
    std::vector<bool> groupsInteractable_;
    std::uint64_t groupsGeneration_ = 1;
    std::int64_t groupsCheckedFrame_ = -1;  // alive while the engine that runs our hook lives
};

}  // namespace eng
