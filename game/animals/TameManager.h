#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class EventTameNewPet;
class PetController;

// Owns the active pet's body in the region: takes a model of the species from the pool when a pet is
// called or restored, switches it to the pet brain, and gives it back when the pet goes.
class TameManager : public eng::Component {
    ENGINE_COMPONENT(TameManager)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::GameObject> Pet;
    eng::Ref<PetController> petController;

    // The ridden pet's attack: its sound, the busy flag and the attack trigger.
    void AttackButtonClick();
    // The pet body goes back to the pool; nothing when there is none.
    void PetRemove();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnTameNewPet(EventTameNewPet& e);
};
