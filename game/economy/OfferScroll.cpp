/*
 * Shows the window's offers as a list of recycled entries. The list owns the entry data and the
 * adapter only points at it: UpdateOffers swaps the data and changes the count, and the adapter
 * then binds entries from it. The adapter gets that pointer a few frames after Start; a count
 * change before then is ignored, though the data is kept. Drags go the other way, sampled and
 * turned into flashing of the window's next and previous buttons.
 */
#include "game/economy/OfferScroll.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/Observables.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/economy/OfferBox.h"
#include "game/economy/PanelOfferBuy.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::OfferScroll, eng::Component, "OfferScroll")
ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::OfferScroll::MyScrollRectAdapter,
                                eng::RecyclingListAdapter, "OfferScrollAdapter")

namespace Veldrin::Interface::Game::Offer {

namespace {
// The adapter waits for the scroll view to lay itself out.
constexpr int kInitFrames = 3;
// Drags are sampled, so that the buttons' flashing does not flicker with every pointer move.
constexpr int kDragSampleFrames = 5;
}  // namespace

// --- The entry view ---

void OfferScroll::OfferViewsHolder::CollectViews() {
    box = root ? root->GetComponent<OfferBox>() : nullptr;
}

// --- The adapter ---

void OfferScroll::MyScrollRectAdapter::reflect(eng::Reflector&) {}

void OfferScroll::MyScrollRectAdapter::Init(MyParams* params) {
    params_ = params;
}

// A measure of 0 means that nothing has been measured yet, which is why makeView stores positive
// sizes only.
float OfferScroll::MyScrollRectAdapter::templateSize() const {
    return measured_ > 0 ? measured_ : defaultItemSize;
}

void OfferScroll::MyScrollRectAdapter::ChangeItemCountTo(int count) {
    if (!params_) {
        return;
    }
    count = std::max(count, 0);
    if (static_cast<int>(sizes.size()) != count) {
        sizes.assign(static_cast<std::size_t>(count), 0.0f);
    }
    // On the first fill this is the default size, say 100. If ResetItems then makes an entry that
    // measures 160, the comparison below sees 160 against 100 and the list is laid out again.
    // Later fills start from 160 and need one pass.
    const float before = templateSize();
    std::fill(sizes.begin(), sizes.end(), before);
    ResetItems(count);
    if (templateSize() != before) {
        // The first entry made has measured the template: place them all again at its size.
        std::fill(sizes.begin(), sizes.end(), templateSize());
        ResetItems(count);
    }
}

float OfferScroll::MyScrollRectAdapter::GetItemHeight(int index) const {
    return index >= 0 && index < static_cast<int>(sizes.size()) ? sizes[static_cast<std::size_t>(index)]
                                                                : templateSize();
}

float OfferScroll::MyScrollRectAdapter::GetItemWidth(int index) const {
    return GetItemHeight(index);
}

float OfferScroll::MyScrollRectAdapter::GetItemSize(int index) {
    return GetItemHeight(index);
}

// The holder is returned even when makeView could not build its entry; InitOrUpdateItemViewHolder
// tries again when the holder is next bound.
std::unique_ptr<eng::ListViewHolder> OfferScroll::MyScrollRectAdapter::CreateViewsHolder(int) {
    auto holder = std::make_unique<OfferViewsHolder>();
    makeView(*holder);
    return holder;
}

void OfferScroll::MyScrollRectAdapter::UpdateViewsHolder(eng::ListViewHolder& holder) {
    if (auto* entry = dynamic_cast<OfferViewsHolder*>(&holder)) {
        InitOrUpdateItemViewHolder(*entry);
    }
}

void OfferScroll::MyScrollRectAdapter::makeView(OfferViewsHolder& holder) {
    const eng::ScrollRect* view = scrollRect ? scrollRect.get() : GetComponent<eng::ScrollRect>();
    eng::RectTransform* content = view ? view->content.get() : nullptr;
    if (!params_ || params_->ItemPrefab.empty() || !content) {
        eng::Log::warning(gameObject()->path() + ": the offer list needs an entry template and a content");
        return;
    }
    eng::GameObject* made = eng::Instantiate(params_->ItemPrefab, content->transform());
    if (!made) {
        return;
    }
    made->SetActive(true);
    holder.root = made;
    holder.CollectViews();
    if (!holder.box) {
        eng::Log::warning(gameObject()->path() + ": the offer entry template has no OfferBox");
    }
    // The length is taken along the scroll axis: the entry's height in a vertical list, its width
    // otherwise. It is measured again for each entry made, and the latest positive value counts.
    const eng::RectTransform* rect = eng::rectOf(made);
    const float size = rect ? (orientation == eng::ListOrientation::Vertical ? rect->sizeDelta().y
                                                                             : rect->sizeDelta().x)
                            : 0.0f;
    if (size > 0) {
        measured_ = size;
    }
}

void OfferScroll::MyScrollRectAdapter::InitOrUpdateItemViewHolder(OfferViewsHolder& holder) {
    if (!params_) {
        return;
    }
    if (!holder.root) {
        makeView(holder);
    }
    // The box can still be missing after makeView, and the index may not fit the present data; the
    // entry is then left unbound.
    const int at = holder.itemIndex;
    if (!holder.box || at < 0 || at >= static_cast<int>(params_->data.size())) {
        return;
    }
    const OfferModel& model = params_->data[static_cast<std::size_t>(at)];
    holder.root->setName("[" + std::to_string(at) + "]");
    OfferBox& box = *holder.box;
    // The box is recycled and may still carry another offer. Its name, index and list are set
    // before joinList and the Selected change, so that whatever those two set off finds the new
    // offer's values.
    box.ImagePath.setValue(model.ImagePath);
    box.Looked.setValue(model.Looked);
    box.Name = model.Name;
    box.Index = model.Index;
    box.Scroll = Scroll;
    box.joinList();
    box.Selected.setValue(model.Selected);
}

// --- The list ---

void OfferScroll::reflect(eng::Reflector& r) {
    r.field("_Adapter", &OfferScroll::_Adapter)
        .field("OfferPanel", &OfferScroll::OfferPanel)
        .field("ItemPrefab", &OfferScroll::ItemPrefab)
        .method("test", &OfferScroll::test)
        .method("test2", &OfferScroll::test2);
}

void OfferScroll::Awake() {
    adapterParams.ItemPrefab = ItemPrefab;
    if (!_Adapter) {
        _Adapter = GetComponent<MyScrollRectAdapter>();
    }
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->Scroll = this;
    } else {
        eng::Log::warning(gameObject()->path() + ": the offer list has no adapter");
    }
}

void OfferScroll::Start() {
    DelayedInit();
    _endDragTrigger.AsObservable().SampleFrame(1).Subscribe([](const DragSample&) {}).AddTo(subscriptions_);
    _dragTrigger.AsObservable()
        .SampleFrame(kDragSampleFrames)
        .Subscribe([this](const DragSample& sample) { onDragSample(sample); })
        .AddTo(subscriptions_);
}

void OfferScroll::OnDestroy() {
    subscriptions_.Dispose();
    // The adapter holds a bare pointer to adapterParams, a member of this list; clearing it keeps
    // a later count change from reading a destroyed object.
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->Init(nullptr);
    }
}

void OfferScroll::DelayedInit() {
    eng::Observables::TimerFrame(kInitFrames)
        .Subscribe([this](std::int64_t) {
            // The parameters must go in before the window fills the list, because
            // ChangeItemCountTo returns at once without them.
            if (MyScrollRectAdapter* adapter = _Adapter.get()) {
                adapter->Init(&adapterParams);
            }
            if (PanelOfferBuy* window = OfferPanel.get()) {
                window->UpdateOfferScroll();
            } else if (MyScrollRectAdapter* adapter = _Adapter.get()) {
                // Without a window, entries handed to UpdateOffers during the wait are shown now,
                // since their count change had no effect then.
                adapter->ChangeItemCountTo(static_cast<int>(adapterParams.data.size()));
            }
        })
        .AddTo(subscriptions_);
}

void OfferScroll::UpdateOffers(std::vector<OfferModel> models) {
    // The data is replaced before the count changes, because entries bound during the reset read
    // it through the adapter's pointer.
    adapterParams.data.clear();
    adapterParams.data = std::move(models);
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->ChangeItemCountTo(static_cast<int>(adapterParams.data.size()));
    }
}

void OfferScroll::ScrollTo(int index, float) {
    // The first offer asks for the entry before it: the list's start.
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->ScrollTo(std::max(index - 1, 0));
    }
}

void OfferScroll::test() {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        const int last = std::max(adapter->GetItemsCount() - 1, 0);
        adapter->SmoothScrollTo(std::min(122345, last), 1.0f);
    }
}

void OfferScroll::test2() {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->NotifyViewSizeChanged();
    }
}

void OfferScroll::OnDrag(eng::PointerEventData& event) {
    _dragTrigger.SetValueAndForceNotify(DragSample{true, event.delta.y});
}

void OfferScroll::OnEndDrag(eng::PointerEventData& event) {
    _endDragTrigger.SetValueAndForceNotify(DragSample{false, event.delta.y});
    // The end of the drag also goes through the drag source, so that the sampled handler sees a
    // last value with dragging false and stops both buttons.
    _dragTrigger.SetValueAndForceNotify(DragSample{false, 0});
}

// A positive vertical delta flashes the next button and stops the previous one; while dragging, a
// delta of 0 or less does the reverse.
void OfferScroll::onDragSample(const DragSample& sample) {
    PanelOfferBuy* window = OfferPanel.get();
    if (!window) {
        return;
    }
    if (!sample.dragging) {
        window->ScrollNextButtonStopFlash();
        window->ScrollPrevButtonStopFlash();
    } else if (sample.deltaY > 0) {
        window->ScrollNextButtonFlashing();
        window->ScrollPrevButtonStopFlash();
    } else {
        window->ScrollPrevButtonFlashing();
        window->ScrollNextButtonStopFlash();
    }
}

}  // namespace Veldrin::Interface::Game::Offer
