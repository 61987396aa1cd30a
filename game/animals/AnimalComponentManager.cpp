/*
 * Switches one animal model between two roles, wild and pet. SetPet and SetNPC each set the
 * saddle, the target tags, the model's own tag and which of the controllers are enabled. Both rely
 * on findWildBrain to pick the brain that suits the species, and on stopFlight to end a flight in
 * progress. Components are cached once found and disabled rather than removed, so a model can
 * change role repeatedly.
 */
#include "game/animals/AnimalComponentManager.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCFlyAnimalController.h"
#include "game/animals/NPCSound.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PetController.h"
#include "game/core/ParseObjects.h"

ENGINE_REGISTER_COMPONENT(AnimalComponentManager, eng::Component)

void AnimalComponentManager::reflect(eng::Reflector& r) {
    r.field("snd", &AnimalComponentManager::snd)
        .field("autoTarget", &AnimalComponentManager::autoTarget)
        .field("renderers", &AnimalComponentManager::renderers)
        .field("sedloObj", &AnimalComponentManager::sedloObj)
        .field("ridePositions", &AnimalComponentManager::ridePositions)
        .field("CameraOffset", &AnimalComponentManager::CameraOffset)
        .field("SwimWaterLine", &AnimalComponentManager::SwimWaterLine);
}

namespace {
// Accepts null, so a role change works on a model that lacks some of the components.
void enable(eng::Component* c, bool on) {
    if (c) {
        c->setEnabled(on);
    }
}

// The walking brain proper: a flying brain is a walking one too, so the exact kind is asked for.
NPCAnimalController* walkingBrain(const eng::GameObject& model) {
    for (NPCAnimalController* brain : model.GetComponents<NPCAnimalController>()) {
        if (!dynamic_cast<NPCFlyAnimalController*>(brain)) {
            return brain;
        }
    }
    return nullptr;
}
}  // namespace

void AnimalComponentManager::showSaddle(bool on) {
    if (eng::GameObject* saddle = sedloObj.get()) {
        saddle->SetActive(on);
    }
}

// Replaces the finder's whole tag list; without a finder the tags are dropped.
void AnimalComponentManager::setTargets(std::vector<std::string> tags) {
    if (AnimalsAutoTarget* finder = autoTarget.get()) {
        finder->Targets = std::move(tags);
    }
}

void AnimalComponentManager::stopFlight() {
    AnimalFlying* flight = _animalFlying.get();
    if (!flight) {
        return;
    }
    // Abort has to come before the component is disabled below, and a flight component that is
    // already off is not aborted.
    if (flight->enabled()) {
        // Mid-air: land at once so the agent and the animation driver are back on.
        flight->Abort();
    }
    flight->setEnabled(false);
}

// The template held by the AnimalObject wins over a lookup by typeId. Null means there is no
// AnimalObject, no collection or no template found for the id.
const NPCTemplate* AnimalComponentManager::modelSpecies() const {
    const AnimalObject* identity = GetComponent<AnimalObject>();
    if (!identity) {
        return nullptr;
    }
    if (identity->template_) {
        return identity->template_.get();
    }
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    // Kept in species_ so that the raw pointer returned stays valid after the local shared
    // pointers go; the next lookup may replace it.
    species_ = npcs ? npcs->GetTemplateById(identity->typeId) : nullptr;
    return species_.get();
}

// Picks the flying brain for a species that can fly and a strictly walking one otherwise, then
// falls back to whatever brain the model has. For example, a walking species whose model carries
// only a flying brain gets nothing from walkingBrain and takes that flying brain in the fallback.
// _npcController stays null when the model has none.
void AnimalComponentManager::findWildBrain() {
    eng::GameObject* model = gameObject();
    const NPCTemplate* species = modelSpecies();
    if (species && species->tame.can_fly) {
        _npcController = GetComponent<NPCFlyAnimalController>();
        _animalFlying = GetComponent<AnimalFlying>();
    } else {
        _npcController = walkingBrain(*model);
    }
    if (!_npcController) {
        // A model whose brain does not match its species still gets the one it carries.
        _npcController = GetComponent<NPCAnimalController>();
    }
    // Looked up for walking species too, since stopFlight must be able to switch off a flight
    // component whatever the species.
    if (!_animalFlying) {
        _animalFlying = GetComponent<AnimalFlying>();
    }
    if (NPCAnimalController* brain = _npcController.get()) {
        brain->componentManager = this;
    }
}

// Makes the model a pet, adding the pet controller and the body if they are absent. The returned
// controller is already enabled and linked back to this manager.
PetController* AnimalComponentManager::SetPet() {
    eng::GameObject* model = gameObject();
    showSaddle(true);
    setTargets({"Animals"});
    model->setTag("PlayerPet");

    if (!_petController) {
        _petController = GetComponent<PetController>();
    }
    if (!_petController) {
        _petController = model->AddComponent<PetController>();
    }
    PetController* pet = _petController.get();
    pet->componentManager = this;

    if (!_characterController) {
        _characterController = GetComponent<eng::CharacterController>();
    }
    // Only a newly added body is sized from the agent; one already on the model keeps its own
    // dimensions.
    if (!_characterController) {
        eng::CharacterController* body = model->AddComponent<eng::CharacterController>();
        if (const auto* agent = GetComponent<eng::NavMeshAgent>()) {
            body->radius = agent->radius;
            body->height = agent->height;
        }
        // Half the height up, so the capsule's bottom sits at the model's origin: a height of 2
        // puts the centre at y = 1.
        body->center = {0, body->height / 2, 0};
        _characterController = body;
    }

    enable(pet, true);
    enable(_characterController.get(), true);
    // A pet keeps no wild brain running beside its own, whether or not SetNPC ever ran.
    findWildBrain();
    // Needs findWildBrain to have run, as that fills the flight reference used here.
    stopFlight();
    enable(_npcController.get(), false);
    return pet;
}

// Returns the model to the wild role. The brain is searched for only when none is cached, and the
// result is null if the model carries none.
NPCAnimalController* AnimalComponentManager::SetNPC() {
    showSaddle(false);
    setTargets({"Player", "PlayerPet"});
    gameObject()->setTag("Animals");
    if (!_npcController) {
        findWildBrain();
    }
    enable(_npcController.get(), true);
    stopFlight();
    enable(_petController.get(), false);
    enable(_characterController.get(), false);
    return _npcController.get();
}

// Refills the sound, finder and renderer references from the hierarchy, inactive children
// included, replacing what the fields held. Renderers are taken from under the LODGroup when there
// is one, otherwise from the whole model.
void AnimalComponentManager::FindComponent() {
    eng::GameObject* model = gameObject();
    snd = model->GetComponentInChildren<NPCSound>(true);
    autoTarget = model->GetComponentInChildren<AnimalsAutoTarget>(true);
    const auto* lod = model->GetComponentInChildren<eng::LODGroup>(true);
    const eng::GameObject* under = lod ? lod->gameObject() : model;
    // Emptied first, so calling this again does not list a renderer twice.
    renderers.clear();
    for (eng::MeshRenderer* r : under->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        renderers.emplace_back(r);
    }
}

void AnimalComponentManager::DecreaseCharacterControllerRadius(float rate) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives;
    // infinity is refused because it would shrink the body to nothing.
    if (!(rate > 0) || !std::isfinite(rate)) {
        eng::Log::warning(gameObject()->path() + ": the pet body cannot shrink by " + std::to_string(rate));
        return;
    }
    eng::CharacterController* body = _characterController.get();
    const auto* agent = GetComponent<eng::NavMeshAgent>();
    if (!body || !agent) {
        return;
    }
    // Divides the agent's size, not the body's present one, so repeated calls do not add up. A
    // rate of 2 turns an agent radius of 0.5 and height of 2 into 0.25 and 1; a rate below 1
    // enlarges the body.
    body->radius = agent->radius / rate;
    body->height = agent->height / rate;
}

NPCAnimalController* AnimalComponentManager::npcController() const {
    return _npcController.get();
}
AnimalFlying* AnimalComponentManager::animalFlying() const {
    return _animalFlying.get();
}
PetController* AnimalComponentManager::petController() const {
    return _petController.get();
}
