#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/animals/AnimalController.h"

class AnimalObject;
class EventAttackUniqueObject;
class EventPlayerDie;
class EventPlayerTeleport;

// The brain of a wild creature: each physics step it wanders around its home point, bites, chases or
// flees, by its behaviour kind, its medium and the player's.
class NPCAnimalController : public AnimalController {
    ENGINE_COMPONENT(NPCAnimalController)
public:
    static void reflect(eng::Reflector& r);

    eng::Vector3 SpawnPoint;
    eng::Ref<AnimalObject> animalObject;
    bool inDanger = false;
    bool inBattle = false;
    bool lastInDanger = false;

    void SetTemplate(std::shared_ptr<NPCTemplate> species) override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void WalkFromTarget(eng::Vector3 spawnPoint, int uniqueId) override;
    bool SetAttack() override;
    void OnAttack() override;
    void SetDie() override;

    void UpdateSpawnPoint();
    // Off beyond `maxDistance` (straight line); nearer, on, unless it is dead.
    void SetActiveByDistance(eng::Vector3 playerPosition, float maxDistance);
    virtual void SelectRandomAction();

    // A target worth sensing and biting: active, a living player, or a pet while one is out.
    static bool IsLiveTarget(const eng::Transform* target);

protected:
    void RandomAction();
    // The walking gait at walk speed to a random point of the home area.
    void WalkAround();
    // The target is the player character and it is in or on the water.
    bool TargetInWater() const;
    int uniqueIdOrZero() const;
    void OnHit(EventAttackUniqueObject& e);
    void OnPlayerDie(EventPlayerDie& e);
    void OnPlayerTeleport(EventPlayerTeleport& e);

    bool spawnPointSet_ = false;
};
