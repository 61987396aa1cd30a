/*
 * Declares the component through which a creature's brain reaches the shared parts of its model:
 * AnimalController takes its sounds from snd and passes the species' danger distance to
 * autoTarget. The wild brain, pet brain and flight are private references read through const
 * getters.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace eng {
class CharacterController;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace eng

class AnimalFlying;
class AnimalsAutoTarget;
class NPCAnimalController;
class NPCTemplate;
class NPCSound;
class PetController;

// Knows a creature model's parts (sound set, target finder, saddle, renderers, brains) and switches it
// between a wild creature and the player's pet.
class AnimalComponentManager : public eng::Component {
    ENGINE_COMPONENT(AnimalComponentManager)
public:
    static void reflect(eng::Reflector& r);

    // May be null; AnimalController then simply plays no sound.
    eng::Ref<NPCSound> snd;
    // AnimalController::SetTemplate sets its radius, so a species change has to go through there.
    eng::Ref<AnimalsAutoTarget> autoTarget;
    std::vector<eng::Ref<eng::MeshRenderer>> renderers;
    eng::Ref<eng::GameObject> sedloObj;
    eng::Ref<eng::Transform> ridePositions;
    eng::Vector3 CameraOffset{0, 2, -5};
    eng::Ref<eng::Transform> SwimWaterLine;

    PetController* SetPet();
    NPCAnimalController* SetNPC();
    void FindComponent();
    void DecreaseCharacterControllerRadius(float rate);

    NPCAnimalController* npcController() const;
    AnimalFlying* animalFlying() const;
    PetController* petController() const;

private:
    void showSaddle(bool on);
    void setTargets(std::vector<std::string> tags);
    void stopFlight();
    void findWildBrain();
    const NPCTemplate* modelSpecies() const;

    // Mutable so that a const method such as modelSpecies can store the species here.
    mutable std::shared_ptr<NPCTemplate> species_;
    eng::Ref<NPCAnimalController> _npcController;
    eng::Ref<AnimalFlying> _animalFlying;
    eng::Ref<PetController> _petController;
    eng::Ref<eng::CharacterController> _characterController;
};
