/*
 * Adds flight to what a wild creature may do when left in peace. The base class calls
 * SelectRandomAction() once the previous action is over, and SetFly() then hands over by enabling
 * the flight driver.
 */
#include "game/animals/NPCFlyAnimalController.h"

#include "game/animals/CreatureRandom.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/NPCTemplate.h"

ENGINE_REGISTER_COMPONENT(NPCFlyAnimalController, NPCAnimalController)

void NPCFlyAnimalController::reflect(eng::Reflector& r) {
    r.field("FlySpeed", &NPCFlyAnimalController::FlySpeed);
}

void NPCFlyAnimalController::SetTemplate(std::shared_ptr<NPCTemplate> s) {
    NPCAnimalController::SetTemplate(std::move(s));
    if (template_) {
        FlySpeed = template_->stats.fly_speed;
    }
}

void NPCFlyAnimalController::SelectRandomAction() {
    // The upper bound is excluded, so 1 to 4 come up: 1 rests, 3 flies, and 2 and 4 walk, which
    // makes walking twice as likely as either.
    switch (creatureRandom().nextInt(1, 5)) {
        case 1:
            SetIdle();
            break;
        case 3:
            SetFly();
            break;
        default:
            WalkAround();
            break;
    }
}

void NPCFlyAnimalController::SetFly() {
    AnimalFlying* flight = componentManager ? componentManager->animalFlying() : nullptr;
    if (!flight) {
        flight = GetComponent<AnimalFlying>();
    }
    if (flight) {
        flight->setEnabled(true);
    }
    // No driver, or one that found no route to fly: it stays on the ground and thinks again later.
    if (!flight || !flight->enabled()) {
        SetIdle();
    }
}
