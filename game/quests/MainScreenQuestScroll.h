#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/ui/RecyclingListAdapter.h"
#include "game/quests/QuestIndicatorState.h"

namespace eng {
class Text;
class Transform;
}  // namespace eng

namespace Veldrin::Incendent {

class Incendent;
class MainScreenQuestBox;
class MenuQuestContainer;

// The HUD's strip of small quest buttons: a recycling list that makes a button per shown quest from
// its cell template and rebinds them as the strip scrolls.
class MainScreenQuestScroll : public eng::Component {
    ENGINE_COMPONENT(MainScreenQuestScroll)
public:
    // One entry of the strip.
    struct QuestModel {
        std::string Name;
        std::string ImagePath;  // the quest card's icon, under "icon/"
        int Index = 0;          // its place in the presented list
        bool Selected = false;
        std::shared_ptr<::Veldrin::Incendent::Incendent> Incendent;
        QuestIndicatorState IndicatorState = QuestIndicatorState::None;
    };

    struct MyParams {
        std::vector<QuestModel> data;
    };

    // The views of one button: the button of the holder's object.
    class QuestViewsHolder : public eng::ListViewHolder {
    public:
        eng::Ref<MainScreenQuestBox> box;
        void CollectViews() override;
    };

    // The strip's recycling list, on the strip's own object; its item template is the cell template
    // and its default item size the cell's length along the strip.
    class MyScrollRectAdapter : public eng::RecyclingListAdapter {
        ENGINE_COMPONENT(MyScrollRectAdapter)
    public:
        static void reflect(eng::Reflector& r);

        eng::Ref<MainScreenQuestScroll> Scroll;
        std::vector<float> sizes;

    protected:
        void OnItemCountChanged(int previous, int count) override;
        float GetItemSize(int index) override;
        std::unique_ptr<eng::ListViewHolder> CreateViewsHolder(int index) override;
        void UpdateViewsHolder(eng::ListViewHolder& holder) override;
    };

    static void reflect(eng::Reflector& r);

    MyParams adapterParams;
    eng::Ref<MyScrollRectAdapter> _Adapter;
    eng::Ref<MenuQuestContainer> QuestPanel;
    // The buttons that exist now, in the order they started.
    std::vector<eng::Ref<MainScreenQuestBox>> QuestBoxesList;
    // The button of the first quest, noted by the HUD container after a fold-out.
    eng::Ref<eng::Transform> AppleQuestBoxTransfom;
    eng::Ref<eng::Text> countText;

    // The strip shows these entries, and only these.
    void UpdateQuests(std::vector<QuestModel> quests);
    // Brings entry `number` (from 1) to the strip's start; the duration is not used.
    void ScrollTo(int number, float duration);
    // The first started button of the quest of that name; null when there is none.
    eng::Transform* FindQuestBoxTransforn(const std::string& questName) const;
    void test();
    void test2();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::CompositeDisposable _disposables;
};

}  // namespace Veldrin::Incendent
