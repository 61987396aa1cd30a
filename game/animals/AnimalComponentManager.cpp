#include "game/animals/AnimalComponentManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/NPCSound.h"
#include "game/animals/PetController.h"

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

PetController* AnimalComponentManager::SetPet() { return _petController.get(); }
NPCAnimalController* AnimalComponentManager::SetNPC() { return _npcController.get(); }
void AnimalComponentManager::FindComponent() {}
void AnimalComponentManager::DecreaseCharacterControllerRadius(float) {}
NPCAnimalController* AnimalComponentManager::npcController() const { return _npcController.get(); }
AnimalFlying* AnimalComponentManager::animalFlying() const { return _animalFlying.get(); }
PetController* AnimalComponentManager::petController() const { return _petController.get(); }
