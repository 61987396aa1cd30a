#include "game/core/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/SceneLoading.h"

ENGINE_REGISTER_COMPONENT(SceneLoader, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   SceneLoader::NextScene = SceneLoader::kMenuScene;
                                                   SceneLoader::LoadedInMenu = false;
                                               }),
                                               true);
}  // namespace

void SceneLoader::reflect(eng::Reflector&) {}

void SceneLoader::LoadThroughLoader(const std::string& nextScene) {
    NextScene = nextScene;
    eng::Engine::instance().scenes().LoadScene(kSceneName, eng::LoadSceneMode::Single);
}

void SceneLoader::Start() {
    if (SceneLoading* loading = SceneLoading::instance()) {
        loading->ShowLoadingScreen(true);
    } else {
        eng::Log::warning("SceneLoader: no loading screen in the loaded scenes; loading without it");
    }
    const std::string next = NextScene;
    eng::Engine::instance()
        .scenes()
        .LoadSceneAsync(next, eng::LoadSceneMode::Single)
        ->onCompleted([next](eng::AsyncOperation& op) {
            if (op.succeeded()) {
                return;
            }
            eng::Log::error("SceneLoader: cannot go on to \"" + next + "\": " + op.error());
            // A region that cannot be entered must not strand the player behind the loading screen:
            // the menu still offers the other world type and a new game. Without a menu there is
            // nowhere to go; the screen stays up.
            if (next != kMenuScene) {
                eng::Log::warning("SceneLoader: going back to the main menu");
                LoadThroughLoader(kMenuScene);
            }
        });
}
