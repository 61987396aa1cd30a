#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"
#include "engine/ui/RecyclingListAdapter.h"

namespace Veldrin::Interface::Game::Offer {

class OfferBox;
class PanelOfferBuy;

// The offer window's vertical list of presented offers, one recycled entry per offer.
class OfferScroll : public eng::Component {
    ENGINE_COMPONENT(OfferScroll)
public:
    // One entry's data, built by the window.
    struct OfferModel {
        std::string ImagePath;
        bool Looked = false;
        std::string Name;
        bool Selected = false;
        int Index = 0;
        bool operator==(const OfferModel&) const = default;
    };

    // The adapter's parameters: the entry template (the path of a template whose root carries an
    // OfferBox) and the entries.
    struct MyParams {
        std::string ItemPrefab;
        std::vector<OfferModel> data;
    };

    // One shown entry: its root and its OfferBox.
    class OfferViewsHolder : public eng::ListViewHolder {
    public:
        OfferBox* box = nullptr;
        void CollectViews() override;
    };

    // The list's recycling adapter: every entry as long as the template, and an OfferBox bound to each
    // shown entry.
    class MyScrollRectAdapter : public eng::RecyclingListAdapter {
        ENGINE_COMPONENT(MyScrollRectAdapter)
    public:
        static void reflect(eng::Reflector& r);

        OfferScroll* Scroll = nullptr;
        std::vector<float> sizes;

        // Takes the list's parameters; until then a count change does nothing.
        void Init(MyParams* params);
        bool initialized() const { return params_ != nullptr; }
        void ChangeItemCountTo(int count);
        float GetItemHeight(int index) const;
        float GetItemWidth(int index) const;

    protected:
        float GetItemSize(int index) override;
        std::unique_ptr<eng::ListViewHolder> CreateViewsHolder(int index) override;
        void UpdateViewsHolder(eng::ListViewHolder& holder) override;

    private:
        void InitOrUpdateItemViewHolder(OfferViewsHolder& holder);
        // Makes the holder's entry from the template under the content; no root when it cannot.
        void makeView(OfferViewsHolder& holder);
        float templateSize() const;

        MyParams* params_ = nullptr;
        // Measured on the first entry made; the adapter's default size until then.
        float measured_ = 0;
    };

    static void reflect(eng::Reflector& r);

    // The entry template's path, which the adapter's parameters take when the list wakes.
    std::string ItemPrefab;
    MyParams adapterParams;
    eng::Ref<MyScrollRectAdapter> _Adapter;
    eng::Ref<PanelOfferBuy> OfferPanel;
    // The entries that exist, in the order they started; the scheduler and the window walk it to set
    // or clear the selection.
    std::vector<OfferBox*> OfferBoxesList;

    // Replaces the entries.
    void UpdateOffers(std::vector<OfferModel> models);
    // Brings the entry before `index` to the view's start; the first entry for index 0 or less. The
    // duration is not used.
    void ScrollTo(int index, float duration = 0);
    // Three frames after the list starts: the adapter takes its parameters and the window fills it.
    void DelayedInit();
    // Developer helpers, bound to nothing in the game.
    void test();
    void test2();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnDrag(eng::PointerEventData& event) override;
    void OnEndDrag(eng::PointerEventData& event) override;

private:
    // Drag samples: whether the pointer still drags, and the vertical move.
    struct DragSample {
        bool dragging = false;
        float deltaY = 0;
        bool operator==(const DragSample&) const = default;
    };
    void onDragSample(const DragSample& sample);

    // Hot sources the pointer hooks feed; the list samples them by frames.
    eng::ReactiveProperty<DragSample> _dragTrigger;
    eng::ReactiveProperty<DragSample> _endDragTrigger;
    eng::CompositeDisposable subscriptions_;
};

}  // namespace Veldrin::Interface::Game::Offer
