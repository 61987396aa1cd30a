#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "game/quests/QuestIndicatorState.h"

namespace eng {
class GameObject;
}

namespace Veldrin::Incendent {

class Incendent;
class MyScrollRectAdapter;
class PanelQuest;
class QuestBox;

// The quest window's list: one recycled cell per presented quest, in the window's order.
class QuestMainScroll : public eng::Component {
    ENGINE_COMPONENT(QuestMainScroll)
public:
    // One list entry, built by the window.
    struct QuestModel {
        std::string Name;
        std::string ImagePath;
        std::string Caption;
        int Index = -1;
        std::vector<std::string> RewardImages;
        float Progress = 0;
        std::shared_ptr<::Veldrin::Incendent::Incendent> Incendent;
        QuestIndicatorState IndicatorState = QuestIndicatorState::Null;
    };
    static void reflect(eng::Reflector& r);

    // The cell template: an inactive object copied for each shown cell.
    eng::Ref<eng::GameObject> ItemPrefab;
    // The entries shown.
    std::vector<QuestModel> data;
    eng::Ref<MyScrollRectAdapter> _Adapter;
    eng::Ref<PanelQuest> QuestPanel;
    // The live cells, in the order they started.
    std::vector<QuestBox*> QuestBoxesList;

    // Takes the new entries and tells the adapter their count, which rebinds the shown cells.
    void UpdateQuests(std::vector<QuestModel> models);
    // Brings the entry before `position` to the top; the list's start for the first.
    void ScrollTo(int position, float duration = 0, std::function<void()> done = {});

    void Awake() override;
    void Start() override;
    void OnBeginDrag(eng::PointerEventData& event) override;
    void OnEndDrag(eng::PointerEventData& event) override;

private:
    void setDragging(bool dragging);

    eng::Disposable ready_;
};

}  // namespace Veldrin::Incendent
