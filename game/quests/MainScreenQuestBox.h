#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"
#include "game/quests/MainScreenQuestScroll.h"
#include "game/quests/QuestIndicatorState.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace Veldrin::Incendent {

class Incendent;
class MenuQuestContainer;
class TimerAlarm;

// One small quest button of the HUD strip: the quest's icon with its state, or its countdown with
// the alarm light. A tap opens the quest window on that quest, or the popup that sells what it waits
// for.
class MainScreenQuestBox : public eng::Component {
    ENGINE_COMPONENT(MainScreenQuestBox)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> QuestImage;
    eng::Ref<eng::Image> Indicator;
    eng::Ref<eng::GameObject> TimerBack;
    eng::Ref<eng::Text> TimerText;
    eng::Ref<TimerAlarm> Alarm;

    int Index = 0;
    std::shared_ptr<::Veldrin::Incendent::Incendent> Incendent;
    eng::Ref<MainScreenQuestScroll> Scroll;

    eng::ReactiveProperty<std::string> ImagePath;
    eng::ReactiveProperty<QuestIndicatorState> IndicatorState{QuestIndicatorState::Null};
    eng::ReactiveProperty<bool> Selected{false};
    eng::ReactiveProperty<std::string> Name;

    // Binds the button to a strip entry; its state is shown afresh even when unchanged.
    void Bind(const MainScreenQuestScroll::QuestModel& model, MainScreenQuestScroll* scroll);
    // Opens the quest window and, three frames later, selects this button's quest there.
    void ShowIncendent(std::shared_ptr<::Veldrin::Incendent::Incendent> incendent);
    void ProcessIndicators(QuestIndicatorState state);
    // The tap: a popup for a quest that sells a repeat or extra time, else the window on the quest.
    void Tap();

    // The countdown of the shown state; none unless the state is Time.
    bool counting() const { return !_countdown.IsDisposed(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnPointerClick(eng::PointerEventData& event) override;

private:
    MenuQuestContainer* container() const;
    void showSprite(eng::Image* image, const std::string& path);
    void tick();

    eng::Disposable _countdown;
    eng::CompositeDisposable _disposables;
};

}  // namespace Veldrin::Incendent
