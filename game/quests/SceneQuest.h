#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EventUILoaded;

namespace Veldrin::Incendent {

class AtomicActionChecker;
class IncendentChecker;
class IncendentInstaller;
class MenuQuestContainer;
class PanelQuest;

// The quest scene's root. The engine waits, inactive, until the game's interface has loaded.
class SceneQuest : public eng::Component {
    ENGINE_COMPONENT(SceneQuest)
public:
    static void reflect(eng::Reflector& r);

    static inline SceneQuest* Instance = nullptr;

    // Its object is activated when the interface has loaded.
    eng::Ref<IncendentChecker> Checker;
    // Set in the scene; not read.
    eng::Ref<AtomicActionChecker> LogChecker;
    eng::Ref<IncendentInstaller> _installer;
    eng::Ref<MenuQuestContainer> MenuQuest;
    eng::Ref<PanelQuest> Panel;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnUILoaded(EventUILoaded& e);
};

}  // namespace Veldrin::Incendent
