/*
 * Feeds the recycling quest list: one template cell, taken from the QuestMainScroll in Scroll, is
 * measured for the entry size and cloned for new holders. A holder is later filled from that
 * scroll's data by its item index, so the list only carries indices and the quests stay in
 * QuestMainScroll. Scroll has to be set before cells can be created or bound; without it, sizes
 * fall back to the adapter's default.
 */
#include "game/quests/MyScrollRectAdapter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/quests/QuestBox.h"
#include "game/quests/QuestMainScroll.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::MyScrollRectAdapter, eng::RecyclingListAdapter,
                                "MyScrollRectAdapter")

namespace Veldrin::Incendent {

void QuestViewsHolder::CollectViews() {
    box = root ? root->GetComponent<QuestBox>() : nullptr;
}

void MyScrollRectAdapter::reflect(eng::Reflector&) {}

// Takes the extent along the scrolling axis: the height for a vertical list, the width otherwise.
float MyScrollRectAdapter::templateSize() const {
    const eng::GameObject* cell = Scroll ? Scroll->ItemPrefab.get() : nullptr;
    const eng::RectTransform* rect = cell ? eng::rectOf(cell) : nullptr;
    if (!rect) {
        return defaultItemSize;
    }
    return orientation == eng::ListOrientation::Vertical ? rect->sizeDelta().y : rect->sizeDelta().x;
}

void MyScrollRectAdapter::OnItemCountChanged(int, int count) {
    // Each count change measures the template afresh and overwrites the old sizes, so going from 3
    // to 5 entries gives five equal values.
    sizes.assign(static_cast<std::size_t>(count), templateSize());
}

float MyScrollRectAdapter::GetItemSize(int index) {
    // Asked before the count change is told: every entry has the template's size.
    return index >= 0 && index < static_cast<int>(sizes.size()) ? sizes[static_cast<std::size_t>(index)]
                                                                : templateSize();
}

std::unique_ptr<eng::ListViewHolder> MyScrollRectAdapter::CreateViewsHolder(int) {
    eng::GameObject* cellTemplate = Scroll ? Scroll->ItemPrefab.get() : nullptr;
    const eng::ScrollRect* view = scrollRect ? scrollRect.get() : GetComponent<eng::ScrollRect>();
    eng::RectTransform* content = view ? view->content.get() : nullptr;
    if (!cellTemplate || !content) {
        eng::Log::warning(gameObject()->path() + ": the quest list needs a cell template and a content");
        return nullptr;
    }
    eng::GameObject* cell = eng::Instantiate(*cellTemplate, content->transform());
    cell->SetActive(true);
    auto holder = std::make_unique<QuestViewsHolder>();
    holder->root = cell;
    holder->CollectViews();
    // A cell without a QuestBox is still handed to the list; UpdateViewsHolder then leaves it
    // unfilled.
    if (!holder->box) {
        eng::Log::warning(gameObject()->path() + ": the quest cell template has no QuestBox");
    }
    return holder;
}

void MyScrollRectAdapter::UpdateViewsHolder(eng::ListViewHolder& holder) {
    auto* cell = dynamic_cast<QuestViewsHolder*>(&holder);
    if (!cell || !cell->box || !Scroll) {
        return;
    }
    const int at = holder.itemIndex;
    // The holder's index is checked against the data as it is now, which may be shorter than when
    // the index was given.
    if (at < 0 || at >= static_cast<int>(Scroll->data.size())) {
        return;
    }
    const QuestMainScroll::QuestModel& model = Scroll->data[static_cast<std::size_t>(at)];
    holder.root->setName("[" + model.Name + "]");
    cell->box->Bind(model, Scroll);
}

}  // namespace Veldrin::Incendent
