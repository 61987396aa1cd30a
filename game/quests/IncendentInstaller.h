#pragma once

#include "engine/core/Ref.h"
#include "engine/di/Installer.h"

namespace Veldrin::Timer {
class TimerChecker;
}

namespace Veldrin::Incendent {

class AddTimePanel;
class AtomicActionChecker;
class IncendentChecker;
class MenuQuestContainer;
class PanelQuest;
class QuestInfoPanel;
class RepeatPanel;

// The quests' installer: binds the quest scene's engine, action log, timers and windows, set in the
// scene, for the components that are injected with them. The reward panel and the shop prompt come
// from the offer scene's context, the parent of the quest scene's.
class IncendentInstaller : public eng::MonoInstaller {
    ENGINE_COMPONENT(IncendentInstaller)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<IncendentChecker> _incendentChecker;
    eng::Ref<AtomicActionChecker> _atomicChecker;
    eng::Ref<QuestInfoPanel> _questInfoPanel;
    eng::Ref<PanelQuest> _panelQuest;
    eng::Ref<Veldrin::Timer::TimerChecker> _timerChecker;
    eng::Ref<MenuQuestContainer> _menuQuestContainer;
    // The paid popups the HUD strip's buttons and the window's cells open.
    eng::Ref<RepeatPanel> _repeatPanel;
    eng::Ref<AddTimePanel> _addTimePanel;

    void InstallBindings(eng::DiContainer& container) override;
};

}  // namespace Veldrin::Incendent
