/*
 * Publishes the scene's quest root through Instance and switches the quest engine's object on when
 * the interface-loaded event arrives. Awake sets the pointer, OnEnable and OnDisable bracket the
 * listening, and an event sent while the component is disabled does not start the engine.
 */
#include "game/quests/SceneQuest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentInstaller.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::SceneQuest, eng::Component, "SceneQuest")

namespace Veldrin::Incendent {

namespace {
// The static pointer would outlast a reset of the engine; the comma expression registers the hook
// during static initialization.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneQuest::Instance = nullptr; }), true);
}  // namespace

void SceneQuest::reflect(eng::Reflector& r) {
    r.field("Checker", &SceneQuest::Checker)
        .field("LogChecker", &SceneQuest::LogChecker)
        .field("_installer", &SceneQuest::_installer)
        .field("MenuQuest", &SceneQuest::MenuQuest)
        .field("Panel", &SceneQuest::Panel);
}

void SceneQuest::Awake() {
    Instance = this;
}

void SceneQuest::OnEnable() {
    Events::instance().AddListener(this, &SceneQuest::OnUILoaded);
}

void SceneQuest::OnDisable() {
    Events::instance().RemoveListener(this, &SceneQuest::OnUILoaded);
}

void SceneQuest::OnDestroy() {
    // A later SceneQuest may have taken Instance over, and its pointer must stay.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SceneQuest::OnUILoaded(EventUILoaded&) {
    if (IncendentChecker* checker = Checker.get()) {
        checker->gameObject()->SetActive(true);
    } else {
        eng::Log::warning("SceneQuest: no quest engine is set, so no quest will run");
    }
}

}  // namespace Veldrin::Incendent
