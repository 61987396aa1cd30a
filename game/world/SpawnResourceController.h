#pragma once

#include "game/world/SpawnController.h"

class EventResourceDespawn;
class EventResourceSpawn;

// The region's resource spawner: applies the resource manager's decisions to the resource objects by
// unique id (hide what is despawned after a load, fade out what despawns, show what comes back) and
// runs the 5 s respawn check on the play clock.
class SpawnResourceController : public SpawnController {
    ENGINE_COMPONENT(SpawnResourceController)
public:
    static void reflect(eng::Reflector& r);

    void Start() override;

    void AddListener() override;
    void RemoveListener() override;
    void Load() override;
    void ShowDespawed() override;
    void CheckSpawn() override;
    bool isDespawned(int objectUniqueId) override;

    // Level design: every resource object of the loaded scenes becomes the list.
    void FillObjects();

private:
    void OnSpawn(EventResourceSpawn& e);
    void OnDespawn(EventResourceDespawn& e);
    // Drops listed objects that are missing or name no resource definition, each with a log line.
    void CheckObjects();
};
