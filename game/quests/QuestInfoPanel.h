#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace Veldrin::Timer {
class TimerChecker;
}

namespace Veldrin::Incendent {

class Action;
class Incendent;
class IncendentChecker;
class PanelQuest;

// The quest window's detail panel: the selected quest's picture, texts, rewards, progress or countdown,
// the claim, and the list of its actions with their paid skips.
class QuestInfoPanel : public eng::Component {
    ENGINE_COMPONENT(QuestInfoPanel)
public:
    static void reflect(eng::Reflector& r);

    // The quest shown; null while none is.
    std::shared_ptr<Incendent> CurrentIncendent;

    void Init(IncendentChecker* engine, PanelQuest* window, Veldrin::Timer::TimerChecker* timers);
    void Show(std::shared_ptr<Incendent> quest);
    void Hide();
    void UpdateInfo();
    void UpdatePercentage();
    void UpdateConditionScroll();
    // Pays to skip one action of the shown quest, then rebuilds the action list.
    void SkipAction(Action& action);
};

}  // namespace Veldrin::Incendent
