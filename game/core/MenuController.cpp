#include "game/core/MenuController.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(MenuController, eng::Component)

void MenuController::reflect(eng::Reflector&) {}

void MenuController::Start() {
    eng::SceneManager& scenes = eng::Engine::instance().scenes();
    for (const char* name : kMenuScenes) {
        scenes.LoadSceneAsync(name, eng::LoadSceneMode::Additive);
    }
    sceneLoadedId_ = scenes.sceneLoaded.add(
        [this](eng::Scene& scene, eng::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void MenuController::OnDestroy() {
    stopListening();
}

// The menu window and its scene context live in "UI_Menu": announcing any earlier arrival would
// show the loading screen away before there is a menu to see, and the menu would never show. The
// shared panels of "UI_Other" (the daily reward among them) hear it too, so both must be there.
void MenuController::OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode) {
    const eng::SceneManager& scenes = eng::Engine::instance().scenes();
    const std::string_view menu = kMenuScenes[0];
    const std::string_view shared = kMenuScenes[1];
    if ((scene.name() != menu && scene.name() != shared) || !scenes.IsLoaded(menu) || !scenes.IsLoaded(shared)) {
        return;
    }
    stopListening();
    WorldEvents::UIIsLoaded();
}

void MenuController::stopListening() {
    if (sceneLoadedId_ != 0 && eng::Engine::exists()) {
        eng::Engine::instance().scenes().sceneLoaded.remove(sceneLoadedId_);
    }
    sceneLoadedId_ = 0;
}
