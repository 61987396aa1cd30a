#include "game/world/Gate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/SceneLoading.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(Gate, eng::Component)

void Gate::reflect(eng::Reflector& r) {
    r.field("NextScene", &Gate::NextScene);
}

bool Gate::isPlayer(const eng::Collider* other) {
    // The body goes through a gate; the player's sensing volume reaching it does not.
    if (!other || !other->gameObject() || other->isTrigger) {
        return false;
    }
    if (other->CompareTag("Player")) {
        return true;
    }
    const eng::Rigidbody* body = other->attachedRigidbody();
    return body && body->CompareTag("Player");
}

void Gate::OnTriggerEnter(eng::Collider* other) {
    if (NextScene.empty() || !isPlayer(other)) {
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
    if (loading->IsLoading) {
        // Each of the avatar's colliders enters on its own; the first one has already set off.
        return;
    }
    MyPlayer::instance().pet.PetRemove();
    saveManager->SaveSceneData();
    loading->LoadScene(NextScene, SceneLoading::spawnMode::GATE);
}
