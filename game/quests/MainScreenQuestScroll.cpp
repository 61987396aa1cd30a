/*
 * Keeps the entries of the HUD quest strip and connects them to a recycling list. UpdateQuests
 * replaces the entries and resets the adapter, which makes cells from its template and binds each
 * to the entry at its index. The adapter reads the entries through its Scroll reference, set in
 * Awake; without it no cell is bound. The first fill is requested from the HUD container, which
 * answers by calling UpdateQuests.
 */
#include "game/quests/MainScreenQuestScroll.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/ui/Text.h"
#include "game/quests/Incendent.h"
#include "game/quests/MainScreenQuestBox.h"
#include "game/quests/MenuQuestContainer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::MainScreenQuestScroll, eng::Component,
                                "MainScreenQuestScroll")
ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::MainScreenQuestScroll::MyScrollRectAdapter,
                                eng::RecyclingListAdapter, "MainScreenQuestScrollAdapter")

namespace Veldrin::Incendent {

void MainScreenQuestScroll::reflect(eng::Reflector& r) {
    r.field("_Adapter", &MainScreenQuestScroll::_Adapter)
        .field("QuestPanel", &MainScreenQuestScroll::QuestPanel)
        .field("countText", &MainScreenQuestScroll::countText)
        .method("test", &MainScreenQuestScroll::test)
        .method("test2", &MainScreenQuestScroll::test2);
}

void MainScreenQuestScroll::MyScrollRectAdapter::reflect(eng::Reflector& r) {
    r.field("Scroll", &MyScrollRectAdapter::Scroll);
}

void MainScreenQuestScroll::QuestViewsHolder::CollectViews() {
    // A cell without the component leaves box null, and UpdateViewsHolder then skips it.
    box = root ? root->GetComponent<MainScreenQuestBox>() : nullptr;
    if (!box && root) {
        eng::Log::warning(root->path() + ": a HUD quest cell without its MainScreenQuestBox");
    }
}

void MainScreenQuestScroll::MyScrollRectAdapter::OnItemCountChanged(int, int count) {
    // Every cell is as long as the template's cell.
    sizes.assign(static_cast<std::size_t>(std::max(0, count)), defaultItemSize);
}

// An index outside the table gets the same default length, so a query made before the table is
// filled still has a usable answer.
float MainScreenQuestScroll::MyScrollRectAdapter::GetItemSize(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < sizes.size()
               ? sizes[static_cast<std::size_t>(index)]
               : defaultItemSize;
}

std::unique_ptr<eng::ListViewHolder> MainScreenQuestScroll::MyScrollRectAdapter::CreateViewsHolder(int) {
    eng::GameObject* item = instantiateItem();
    if (!item) {
        return nullptr;
    }
    // Switches the copy on, in case the template itself is kept inactive.
    item->SetActive(true);
    auto holder = std::make_unique<QuestViewsHolder>();
    // Only root is set here; box stays null until CollectViews looks it up from root.
    holder->root = item;
    return holder;
}

void MainScreenQuestScroll::MyScrollRectAdapter::UpdateViewsHolder(eng::ListViewHolder& holder) {
    MainScreenQuestScroll* scroll = Scroll.get();
    // The cast relies on CreateViewsHolder making no other kind of holder.
    MainScreenQuestBox* box = static_cast<QuestViewsHolder&>(holder).box.get();
    // The index is checked against the current entries, as the list may have become shorter since
    // the holder got its index.
    if (!scroll || !box || holder.itemIndex < 0 ||
        static_cast<std::size_t>(holder.itemIndex) >= scroll->adapterParams.data.size()) {
        return;
    }
    const QuestModel& model = scroll->adapterParams.data[static_cast<std::size_t>(holder.itemIndex)];
    holder.root->setName("[" + model.Name + "]");
    box->Bind(model, scroll);
}

void MainScreenQuestScroll::Awake() {
    // An adapter wired in the scene comes first, then one already on this object; a new one is
    // added only if both are absent.
    if (!_Adapter) {
        _Adapter = GetComponent<MyScrollRectAdapter>();
    }
    if (!_Adapter) {
        _Adapter = gameObject()->AddComponent<MyScrollRectAdapter>();
    }
    _Adapter->Scroll = this;
}

void MainScreenQuestScroll::Start() {
    // Three frames for the strip to lay itself out, then the container fills it.
    eng::Observables::TimerFrame(3)
        .Subscribe([this](std::int64_t) {
            if (MenuQuestContainer* container = QuestPanel.get()) {
                container->UpdateQuestScroll();
            }
        })
        .AddTo(this)
        .AddTo(_disposables);
}

void MainScreenQuestScroll::UpdateQuests(std::vector<QuestModel> quests) {
    // The entries are stored before the reset, because the cells bound after it read them from
    // here.
    adapterParams.data = std::move(quests);
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->ResetItems(static_cast<int>(adapterParams.data.size()));
    }
}

void MainScreenQuestScroll::ScrollTo(int number, float) {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        // Entries count from 1 for callers and from 0 in the adapter: number 1 becomes index 0.
        adapter->ScrollTo(number - 1);
    }
}

eng::Transform* MainScreenQuestScroll::FindQuestBoxTransforn(const std::string& questName) const {
    // Searches the started buttons, not the entries, so a quest that is in the strip's data but
    // has no button at the moment gives null.
    for (const eng::Ref<MainScreenQuestBox>& box : QuestBoxesList) {
        if (box && box->Incendent && box->Incendent->Name == questName) {
            return box->transform();
        }
    }
    return nullptr;
}

void MainScreenQuestScroll::test() {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->SmoothScrollTo(122345, 1);
    }
}

void MainScreenQuestScroll::test2() {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->NotifyViewSizeChanged();
    }
}

void MainScreenQuestScroll::OnDestroy() {
    _disposables.Dispose();
}

}  // namespace Veldrin::Incendent
