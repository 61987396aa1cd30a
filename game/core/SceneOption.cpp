#include "game/core/SceneOption.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/animals/PanelPet.h"
#include "game/core/PanelOption.h"
#include "game/core/PanelSettings.h"

ENGINE_REGISTER_COMPONENT(SceneOption, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneOption::instance = nullptr; }), true);

void setActive(eng::GameObject* object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}
}  // namespace

void SceneOption::reflect(eng::Reflector& r) {
    r.field("panelOption", &SceneOption::panelOption)
        .field("panelSettings", &SceneOption::panelSettings)
        .field("panelPet", &SceneOption::panelPet)
        .field("panelInventory", &SceneOption::panelInventory);
}

void SceneOption::Awake() {
    instance = this;
    if (panelOption) {
        panelOption->Init();
    }
    if (panelSettings) {
        panelSettings->Init();
    }
    setActive(panelOption ? panelOption->gameObject() : nullptr, true);
    setActive(panelInventory.get(), true);
    StartCoroutine(CloseAfterSetUp());
}

eng::Routine SceneOption::CloseAfterSetUp() {
    co_await eng::WaitForEndOfFrame{};
    co_await eng::WaitForEndOfFrame{};
    setActive(panelInventory.get(), false);
    setActive(panelOption ? panelOption->gameObject() : nullptr, false);
}

SceneOption::~SceneOption() {
    if (instance == this) {
        instance = nullptr;
    }
}
