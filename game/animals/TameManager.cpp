#include "game/animals/TameManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCSound.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PetController.h"
#include "game/core/Events.h"
#include "game/player/MyPlayer.h"
#include "game/world/PullObjects.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(TameManager, eng::Component)

namespace {

// A pose never written (all four parts 0) is no rotation at all.
eng::Quaternion facing(const eng::Quaternion& q) {
    if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) {
        return eng::Quaternion::identity();
    }
    return q.normalized();
}

}  // namespace

void TameManager::reflect(eng::Reflector& r) {
    r.field("Pet", &TameManager::Pet)
        .field("petController", &TameManager::petController)
        .method("AttackButtonClick", &TameManager::AttackButtonClick)
        .method("PetRemove", &TameManager::PetRemove);
}

void TameManager::Awake() {
    Events::instance().AddListener(this, &TameManager::OnTameNewPet);
    // A region whose root names no manager still has one for the HUD and the saves to reach.
    if (SceneIsland* island = SceneIsland::instance; island && !island->tameManager) {
        island->tameManager = this;
    }
}

void TameManager::OnDestroy() {
    Events::instance().RemoveListener(this, &TameManager::OnTameNewPet);
    // The body is a child of this object and goes with it.
    Pet = nullptr;
    petController = nullptr;
}

void TameManager::AttackButtonClick() {
    PetController* brain = petController.get();
    if (!brain) {
        return;
    }
    if (brain->componentManager && brain->componentManager->snd) {
        brain->componentManager->snd->Attack();
    }
    brain->isBusy = true;
    if (AnimalAnimator* anim = brain->animator()) {
        anim->SetAttack();
        anim->UpdateAnimator();
    }
}

void TameManager::PetRemove() {
    if (eng::GameObject* body = Pet.get()) {
        PullObjects::Return(body, true);
    }
    Pet = nullptr;
    petController = nullptr;
}

void TameManager::OnTameNewPet(EventTameNewPet&) {
    // Every call makes a fresh body: the old one goes first, so two never stand side by side.
    PetRemove();
    const PlayerPet& pet = MyPlayer::instance().pet;
    if (pet.id == 0 || !pet.template_) {
        return;
    }
    const std::string& species = pet.template_->name;
    eng::GameObject* body = PullObjects::Get(species);
    if (!body) {
        // Nothing to show, follow or ride: the pet buttons see no body and stay hidden.
        eng::Log::warning("TameManager: no pet model \"prefab/Dinos/" + species + "\"; the pet " + species +
                          " is not shown");
        return;
    }
    AnimalComponentManager* parts = body->GetComponent<AnimalComponentManager>();
    if (!parts) {
        eng::Log::warning("TameManager: the pet model " + species +
                          " has no AnimalComponentManager; the pet is not shown");
        PullObjects::Return(body, true);
        return;
    }
    body->transform()->SetParent(transform());
    body->transform()->setPosition(pet.position);
    body->transform()->setRotation(facing(pet.rotation));
    PetController* brain = parts->SetPet();
    if (SceneIsland* island = SceneIsland::instance) {
        brain->player = island->player;
    }
    Pet = body;
    petController = brain;
    body->SetActive(true);
}
