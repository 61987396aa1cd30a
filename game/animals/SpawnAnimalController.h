#pragma once

#include "game/world/SpawnController.h"

class EventAnimalDespawn;
class EventAnimalSpawn;

// The region's creature spawner: hides the creatures the animal manager lists as killed when a game
// is loaded, and shows them dying and coming back as the manager says.
class SpawnAnimalController : public SpawnController {
    ENGINE_COMPONENT(SpawnAnimalController)
public:
    static void reflect(eng::Reflector& r);

    // Published as the region's creature spawner when content names none.
    void Awake() override;

    void AddListener() override;
    void RemoveListener() override;
    void Load() override;
    void ShowDespawed() override;
    // The animal manager releases the creatures due by the player's play time.
    void CheckSpawn() override;
    bool isDespawned(int objectUniqueId) override;

private:
    void OnSpawn(EventAnimalSpawn& e);
    void OnDespawn(EventAnimalDespawn& e);
};
