#pragma once

#include "game/animals/NPCAnimalController.h"

// The wild brain of a flying species: on the ground it walks as any wild creature and now and then
// takes off into a flight (the flight driver on the same model).
class NPCFlyAnimalController : public NPCAnimalController {
    ENGINE_COMPONENT(NPCFlyAnimalController)
public:
    static void reflect(eng::Reflector& r);

    float FlySpeed = 0;

    void SetTemplate(std::shared_ptr<NPCTemplate> species) override;
    void SelectRandomAction() override;
    void SetFly();
};
