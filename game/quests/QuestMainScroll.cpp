/*
 * Holds the quest list's models and drives the adapter that displays them. Awake links the two,
 * Start waits for a timer before the first fill and then has the window refresh the list, and
 * UpdateQuests replaces the models at any later time. Drags are reported to the quest engine as a
 * flag.
 */
#include "game/quests/QuestMainScroll.h"

#include "engine/core/GameObject.h"
#include "engine/fx/Observables.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MyScrollRectAdapter.h"
#include "game/quests/PanelQuest.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::QuestMainScroll, eng::Component, "QuestMainScroll")

namespace Veldrin::Incendent {

namespace {
// The adapter starts on the frame after the list, once the scroll view has laid itself out.
constexpr float kReadyDelay = 3e-7f;
}  // namespace

void QuestMainScroll::reflect(eng::Reflector& r) {
    r.field("ItemPrefab", &QuestMainScroll::ItemPrefab)
        .field("_Adapter", &QuestMainScroll::_Adapter)
        .field("QuestPanel", &QuestMainScroll::QuestPanel);
}

void QuestMainScroll::Awake() {
    if (!_Adapter) {
        _Adapter = GetComponent<MyScrollRectAdapter>();
    }
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        // The adapter gets a way back to this list, which owns the models.
        adapter->Scroll = this;
    }
}

void QuestMainScroll::Start() {
    ready_ = eng::Observables::Timer(kReadyDelay, eng::TimeKind::Real)
                 .Subscribe([this](std::int64_t) {
                     if (MyScrollRectAdapter* adapter = _Adapter.get()) {
                         // Models stored before the timer fires are counted here, so an early
                         // UpdateQuests is not lost.
                         adapter->ResetItems(static_cast<int>(data.size()));
                     }
                     if (PanelQuest* window = QuestPanel.get()) {
                         window->UpdateQuestScroll();
                     }
                 })
                 .AddTo(this);
}

void QuestMainScroll::UpdateQuests(std::vector<QuestModel> models) {
    // The models are replaced before the reset, so the adapter's new count matches them.
    data = std::move(models);
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        adapter->ResetItems(static_cast<int>(data.size()));
    }
}

void QuestMainScroll::ScrollTo(int position, float, std::function<void()>) {
    if (MyScrollRectAdapter* adapter = _Adapter.get()) {
        // Positions count from one and the adapter's items from zero: position 1 scrolls to item
        // 0.
        adapter->ScrollTo(position - 1);
    }
}

void QuestMainScroll::setDragging(bool dragging) {
    const PanelQuest* window = QuestPanel.get();
    // Without a window or its engine reference, the drag is simply not reported.
    if (window && window->IncendentChecker) {
        window->IncendentChecker->InDrag = dragging;
    }
}

void QuestMainScroll::OnBeginDrag(eng::PointerEventData&) {
    setDragging(true);
}

void QuestMainScroll::OnEndDrag(eng::PointerEventData&) {
    setDragging(false);
}

}  // namespace Veldrin::Incendent
