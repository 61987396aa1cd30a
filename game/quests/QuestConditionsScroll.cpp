/*
 * Shows a quest's actions as a recycling list. UpdateQuests stores the models in adapterParams,
 * and the adapter on the same object reads them back by index, making cells from ItemPrefab and
 * having bind copy a model into each ConditionBox. UpdateQuests leaves the adapter alone until
 * Start's three-frame wait has set _initialized; models that come earlier wait in adapterParams.
 */
#include "game/quests/QuestConditionsScroll.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/quests/Action.h"
#include "game/quests/ConditionBox.h"
#include "game/quests/QuestInfoPanel.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::QuestConditionsScroll, eng::Component,
                                "QuestConditionsScroll")
ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::QuestConditionsScroll::MyScrollRectAdapter,
                                eng::RecyclingListAdapter, "QuestConditionsScroll.MyScrollRectAdapter")

namespace Veldrin::Incendent {

namespace {

// A cell's object and its ConditionBox.
struct ConditionViewsHolder : eng::ListViewHolder {
    eng::Ref<ConditionBox> box;
};

}  // namespace

void QuestConditionsScroll::reflect(eng::Reflector& r) {
    r.field("ItemPrefab", &QuestConditionsScroll::ItemPrefab)
        .field("countText", &QuestConditionsScroll::countText)
        .field("QuestPanel", &QuestConditionsScroll::QuestPanel)
        .method("test", &QuestConditionsScroll::test)
        .method("test2", &QuestConditionsScroll::test2);
}

void QuestConditionsScroll::Awake() {
    // An adapter already on the object is kept, and one is added only when there is none. Either
    // way it needs the reference back to this list, from which it takes the cell size, the
    // template and the models.
    MyScrollRectAdapter* adapter = gameObject()->GetComponent<MyScrollRectAdapter>();
    if (!adapter) {
        adapter = gameObject()->AddComponent<MyScrollRectAdapter>();
    }
    adapter->Scroll = eng::Ref<QuestConditionsScroll>(this);
    _Adapter = eng::Ref<MyScrollRectAdapter>(adapter);
}

void QuestConditionsScroll::Start() {
    // The layout settles over the first frames; the list is filled once it has.
    eng::Observables::TimerFrame(3)
        .Subscribe([this](std::int64_t) {
            // Set before the panel is called, because an UpdateQuests made during that call
            // reaches the adapter only when the flag is true.
            _initialized = true;
            if (QuestInfoPanel* panel = QuestPanel.get()) {
                panel->UpdateConditionScroll();
            } else if (MyScrollRectAdapter* adapter = _Adapter.get()) {
                // With no panel to supply models, the list shows those already stored.
                adapter->ResetItems(static_cast<int>(adapterParams.data.size()));
            }
        })
        .AddTo(this)
        .AddTo(_subscriptions);
}

void QuestConditionsScroll::OnDestroy() {
    _subscriptions.Dispose();
}

void QuestConditionsScroll::UpdateQuests(std::vector<ConditionModel> models) {
    // The same actions again (the panel's refresh each second): the rows shown take the new counts where
    // they stand, so that a list the player scrolled stays where it is.
    const bool same =
        std::equal(models.begin(), models.end(), adapterParams.data.begin(), adapterParams.data.end(),
                   [](const ConditionModel& a, const ConditionModel& b) { return a.Action == b.Action; });
    // The comparison has to come before this move, which replaces the old rows it reads. It covers
    // the lengths too, so three actions against four are not the same.
    adapterParams.data = std::move(models);
    if (MyScrollRectAdapter* adapter = _Adapter.get(); adapter && _initialized) {
        // Equal actions are not enough for a refresh. Four models stored before the list was
        // initialized leave the adapter with 0 items, and when the same four come again it needs a
        // reset to get its rows.
        if (same && adapter->GetItemsCount() == static_cast<int>(adapterParams.data.size())) {
            adapter->Refresh();
        } else {
            adapter->ResetItems(static_cast<int>(adapterParams.data.size()));
        }
    }
}

void QuestConditionsScroll::ScrollTo(int position, float) {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        // Positions count from 1 and items from 0, so position 1 goes to item 0. The second
        // argument has no effect.
        adapter->ScrollTo(position - 1);
    }
}

void QuestConditionsScroll::test() {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->SmoothScrollTo(122345, 1);
    }
}

void QuestConditionsScroll::test2() {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->NotifyViewSizeChanged();
    }
}

// Measures the template along the direction of the list: a cell 300 wide and 80 high counts 80 in
// a vertical list and 300 in a horizontal one. Without a template the adapter's default size is
// used, and without an adapter the list is taken as vertical.
float QuestConditionsScroll::itemSize() const {
    const eng::RectTransform* cell = ItemPrefab ? eng::rectOf(ItemPrefab.get()) : nullptr;
    MyScrollRectAdapter* adapter = _Adapter.get();
    if (!cell) {
        return adapter ? adapter->defaultItemSize : 0;
    }
    const bool vertical = !adapter || adapter->orientation == eng::ListOrientation::Vertical;
    return vertical ? cell->rect().height : cell->rect().width;
}

void QuestConditionsScroll::bind(ConditionBox& box, const ConditionModel& model) {
    box.gameObject()->setName("[" + model.MainText + "]");
    box.Currency.setValue(model.Currency);
    box.ImagePath.setValue(model.ImagePath);
    box.Index = model.Index;
    box.Scroll = eng::Ref<QuestConditionsScroll>(this);
    // Has to be in place before ShowState at the end, whose currency icon depends on it.
    box.Action = model.Action;
    box.CheckState.setValue(model.CheckState);
    box.ConditionCount.setValue(model.ConditionCount);
    box.Cost.setValue(model.Cost);
    box.MainText.setValue(model.MainText);
    // Also when the state is the one shown: the currency icon must follow the action bound.
    box.ShowState(model.CheckState);
}

// --- The adapter -----------------------------------------------------------------------------------

void QuestConditionsScroll::MyScrollRectAdapter::OnItemCountChanged(int, int count) {
    const QuestConditionsScroll* scroll = Scroll.get();
    // Rows share one size, measured once per change of count: five items with a cell of 80 give
    // five entries of 80. A negative count gives an empty list.
    sizes.assign(static_cast<std::size_t>(std::max(0, count)), scroll ? scroll->itemSize() : defaultItemSize);
}

float QuestConditionsScroll::MyScrollRectAdapter::GetItemSize(int index) {
    // An index outside the table, as before the first count is set, falls back to the template's
    // size.
    if (index >= 0 && index < static_cast<int>(sizes.size())) {
        return sizes[static_cast<std::size_t>(index)];
    }
    const QuestConditionsScroll* scroll = Scroll.get();
    return scroll ? scroll->itemSize() : defaultItemSize;
}

std::unique_ptr<eng::ListViewHolder> QuestConditionsScroll::MyScrollRectAdapter::CreateViewsHolder(int) {
    QuestConditionsScroll* scroll = Scroll.get();
    eng::ScrollRect* view = scrollRect ? scrollRect.get() : GetComponent<eng::ScrollRect>();
    eng::GameObject* templ = scroll ? scroll->ItemPrefab.get() : nullptr;
    if (!templ || !view || !view->content) {
        eng::Log::warning(gameObject()->path() + ": the action list needs a cell template and a content");
        return nullptr;
    }
    eng::GameObject* cell = eng::Instantiate(*templ, view->content->transform());
    cell->SetActive(true);
    auto holder = std::make_unique<ConditionViewsHolder>();
    holder->root = cell;
    holder->box = eng::Ref<ConditionBox>(cell->GetComponent<ConditionBox>());
    // The holder is returned all the same. UpdateViewsHolder skips a holder without a box, so such
    // a row keeps the look of the template.
    if (!holder->box) {
        eng::Log::warning(gameObject()->path() + ": the action list's cell template has no ConditionBox");
    }
    return holder;
}

void QuestConditionsScroll::MyScrollRectAdapter::UpdateViewsHolder(eng::ListViewHolder& holder) {
    QuestConditionsScroll* scroll = Scroll.get();
    // The cast relies on CreateViewsHolder, which makes holders of this one type.
    ConditionBox* box = static_cast<ConditionViewsHolder&>(holder).box.get();
    // UpdateQuests replaces the models before it resets the adapter, so a holder can still carry
    // an index past the end of a shorter list.
    if (!scroll || !box || holder.itemIndex < 0 ||
        holder.itemIndex >= static_cast<int>(scroll->adapterParams.data.size())) {
        return;
    }
    scroll->bind(*box, scroll->adapterParams.data[static_cast<std::size_t>(holder.itemIndex)]);
}

}  // namespace Veldrin::Incendent
