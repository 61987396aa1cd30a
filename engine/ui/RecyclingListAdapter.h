#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {

class RectTransform;
class ScrollRect;

// One item's views in a recycling list: an object made from the item template once, then bound to
// whichever item scrolls into view.
class ListViewHolder {
public:
    virtual ~ListViewHolder() = default;
    Ref<GameObject> root;
    int itemIndex = -1;
    RectTransform* rect() const;
    // Finds the holder's views in its object, once, after it was made.
    virtual void CollectViews() {}
};

enum class ListOrientation { Vertical, Horizontal };

template <>
struct EnumNames<ListOrientation> {
    static constexpr std::pair<const char*, ListOrientation> entries[] = {{"Vertical", ListOrientation::Vertical},
                                                                          {"Horizontal", ListOrientation::Horizontal}};
};

// A long list in a scroll view that makes only the holders it shows: items that scroll out give their
// holder to those that scroll in. Items may have sizes of their own. A game class overrides the hooks:
// the size of an item, making a holder, binding a holder to its item, and hearing the count change.
// The scroll view's content is sized and its items placed by the adapter (no layout group there).
class RecyclingListAdapter : public Component {
    ENGINE_COMPONENT(RecyclingListAdapter)
public:
    static void reflect(Reflector& r);

    Ref<ScrollRect> scrollRect;  // the one on this object when not set
    std::string itemTemplate;    // a template path, for the default CreateViewsHolder
    ListOrientation orientation = ListOrientation::Vertical;
    float spacing = 0;
    float paddingStart = 0;
    float paddingEnd = 0;
    float defaultItemSize = 100;

    // The item count changed (or the items did): sizes are asked again and the shown holders rebound.
    void ResetItems(int count);
    int GetItemsCount() const { return count_; }
    // After one item's size changed, or the sizes of all.
    void ItemSizeChanged(int index);
    // After the viewport's size changed: more or fewer holders are needed.
    void NotifyViewSizeChanged();
    // Rebinds the shown holders to their items.
    void Refresh();

    // Brings an item's start to the view's start (as far as the list's end allows).
    void ScrollTo(int index);
    // The same over `duration` seconds of real time; `done` is called at the end (not if interrupted).
    void SmoothScrollTo(int index, float duration, std::function<void()> done = {});
    bool isSmoothScrolling() const { return smooth_.active; }

    // Where an item starts and how long it is along the list, in content units.
    float itemStart(int index) const;
    float itemSize(int index) const;
    float contentLength() const { return starts_.empty() ? 0 : starts_.back() + paddingEnd; }
    // How far the content is scrolled from its start, in content units.
    float scrollOffset() const;

    const std::vector<std::unique_ptr<ListViewHolder>>& visibleHolders() const { return visible_; }
    int createdHolderCount() const { return created_; }
    // The holder bound to an item, if it is shown.
    ListViewHolder* holderFor(int index) const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

protected:
    virtual void OnItemCountChanged(int /*previous*/, int /*count*/) {}
    virtual float GetItemSize(int /*index*/) { return defaultItemSize; }
    // Makes a holder from the item template; override to make holders of your own type.
    virtual std::unique_ptr<ListViewHolder> CreateViewsHolder(int index);
    virtual void UpdateViewsHolder(ListViewHolder& /*holder*/) {}

    // Makes the holder's object from the item template under the content.
    GameObject* instantiateItem();

private:
    ScrollRect* scroll() const;
    RectTransform* contentRect() const;
    float viewLength() const;
    void recomputeSizes();
    void sizeContent();
    void place(ListViewHolder& holder);
    void updateVisible(bool rebindAll);
    void setScrollOffset(float offset);
    void onScrolled(Vector2 position);

    int count_ = 0;
    std::vector<float> starts_;  // starts_[i]: item i's start; starts_[count]: the end of the last item
    std::vector<float> sizes_;
    std::vector<std::unique_ptr<ListViewHolder>> visible_;
    std::vector<std::unique_ptr<ListViewHolder>> pool_;
    int created_ = 0;
    struct Smooth {
        bool active = false;
        float from = 0, to = 0, elapsed = 0, duration = 0;
        std::function<void()> done;
    } smooth_;
};

}  // namespace eng
