#include "game/world/Gate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/SceneLoading.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(Gate, eng::Component)

void Gate::reflect(eng::Reflector& r) {
    r.field("NextScene", &Gate::NextScene);
}

void Gate::OnColliderEnter(const eng::Component* other) {
    if (!other || !other->gameObject() || !other->CompareTag("Player") || NextScene.empty()) {
        return;
    }
    SaveManager* saveManager = SceneIsland::instance ? SceneIsland::instance->saveManager.get() : nullptr;
    SceneLoading* loading = SceneLoading::instance();
    if (!saveManager || !loading) {
        // A switch without the save would reload the slot over what the player did since the last one.
        eng::Log::error(std::string("Gate to \"") + NextScene + "\": no " +
                        (saveManager ? "loading screen" : "save manager in this region") +
                        "; the player stays here");
        return;
    }
    MyPlayer::instance().pet.PetRemove();
    saveManager->SaveSceneData();
    loading->LoadScene(NextScene, SceneLoading::spawnMode::GATE);
}
