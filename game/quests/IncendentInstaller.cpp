/*
 * Makes the quest scene's components available for injection. The references are exposed to the
 * engine by name, and the installer then binds each of them in the container as an existing
 * instance; it creates none itself.
 */
#include "game/quests/IncendentInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/quests/AddTimePanel.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestInfoPanel.h"
#include "game/quests/RepeatPanel.h"
#include "game/quests/TimerChecker.h"

// Registers the component under a plain name without its namespaces, separate from the C++ class
// name.
ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::IncendentInstaller, eng::MonoInstaller,
                                "IncendentInstaller")

namespace Veldrin::Incendent {

// The strings are the names the fields are known by outside the code, so renaming one has to be
// matched in the scene data.
void IncendentInstaller::reflect(eng::Reflector& r) {
    r.field("_incendentChecker", &IncendentInstaller::_incendentChecker)
        .field("_atomicChecker", &IncendentInstaller::_atomicChecker)
        .field("_questInfoPanel", &IncendentInstaller::_questInfoPanel)
        .field("_panelQuest", &IncendentInstaller::_panelQuest)
        .field("_timerChecker", &IncendentInstaller::_timerChecker)
        .field("_menuQuestContainer", &IncendentInstaller::_menuQuestContainer)
        .field("_repeatPanel", &IncendentInstaller::_repeatPanel)
        .field("_addTimePanel", &IncendentInstaller::_addTimePanel);
}

// A new reference needs a line here as well as in reflect.
void IncendentInstaller::InstallBindings(eng::DiContainer& container) {
    container.BindInstance(_incendentChecker);
    container.BindInstance(_atomicChecker);
    container.BindInstance(_questInfoPanel);
    container.BindInstance(_panelQuest);
    container.BindInstance(_timerChecker);
    container.BindInstance(_menuQuestContainer);
    container.BindInstance(_repeatPanel);
    container.BindInstance(_addTimePanel);
}

}  // namespace Veldrin::Incendent
