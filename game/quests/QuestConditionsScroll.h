#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/ui/RecyclingListAdapter.h"
#include "game/core/Currency.h"
#include "game/quests/CheckConditionVisualState.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace Veldrin::Incendent {

class Action;
class ConditionBox;
class QuestInfoPanel;

// The detail panel's list of the shown quest's actions, one recycled cell per action, in the order
// and with the data the panel prepared.
class QuestConditionsScroll : public eng::Component {
    ENGINE_COMPONENT(QuestConditionsScroll)
public:
    // What one action's cell shows.
    struct ConditionModel {
        std::string ImagePath;
        int Index = 0;
        CheckConditionVisualState CheckState = CheckConditionVisualState::None;
        // A text key.
        std::string MainText;
        std::string ConditionCount;
        int Cost = 0;
        ::Currency Currency = ::Currency::GOLD;
        std::shared_ptr<::Veldrin::Incendent::Action> Action;
    };

    // The models shown.
    struct MyParams {
        std::vector<ConditionModel> data;
    };

    // The list's adapter over the recycling scroll view: every cell is as tall (or wide) as the
    // template.
    class MyScrollRectAdapter : public eng::RecyclingListAdapter {
        ENGINE_COMPONENT(MyScrollRectAdapter)
    public:
        eng::Ref<QuestConditionsScroll> Scroll;
        std::vector<float> sizes;

    protected:
        void OnItemCountChanged(int previous, int count) override;
        float GetItemSize(int index) override;
        std::unique_ptr<eng::ListViewHolder> CreateViewsHolder(int index) override;
        void UpdateViewsHolder(eng::ListViewHolder& holder) override;
    };

    static void reflect(eng::Reflector& r);

    MyParams adapterParams;
    // The cell template, an inactive object of the list's own.
    eng::Ref<eng::GameObject> ItemPrefab;
    // Read nowhere.
    eng::Ref<eng::Text> countText;
    eng::Ref<MyScrollRectAdapter> _Adapter;
    eng::Ref<QuestInfoPanel> QuestPanel;
    // Live cells in the order they started.
    std::vector<eng::Ref<ConditionBox>> ConditionBoxesList;

    // Shows these models in place of the previous ones.
    void UpdateQuests(std::vector<ConditionModel> models);
    void ScrollTo(int position, float duration);
    void test();
    void test2();
    // Whether the adapter took its parameters (three frames after the list started).
    bool initialized() const { return _initialized; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    float itemSize() const;
    void bind(ConditionBox& box, const ConditionModel& model);

    bool _initialized = false;
    eng::CompositeDisposable _subscriptions;
};

}  // namespace Veldrin::Incendent
