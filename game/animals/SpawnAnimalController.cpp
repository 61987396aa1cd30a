/*
 * Keeps the region's creature objects in step with the player's list of despawned animals. Load
 * hides each listed object, and after that the spawn and despawn events change one object at a
 * time by its unique id. The list stays in MyPlayer and no copy is held here, so each query and
 * each pass reads its present state.
 */
#include "game/animals/SpawnAnimalController.h"

#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(SpawnAnimalController, SpawnController)

void SpawnAnimalController::reflect(eng::Reflector&) {}

void SpawnAnimalController::Awake() {
    SpawnController::Awake();
    // A spawner already set on the island is kept; this one only fills an empty slot.
    if (SceneIsland* island = SceneIsland::instance; island && !island->spawnAnimalController) {
        island->spawnAnimalController = this;
    }
}

void SpawnAnimalController::AddListener() {
    Events::instance().AddListener(this, &SpawnAnimalController::OnSpawn);
    Events::instance().AddListener(this, &SpawnAnimalController::OnDespawn);
}

// Must name the same handlers as AddListener, or one would stay registered for this object.
void SpawnAnimalController::RemoveListener() {
    Events::instance().RemoveListener(this, &SpawnAnimalController::OnSpawn);
    Events::instance().RemoveListener(this, &SpawnAnimalController::OnDespawn);
}

void SpawnAnimalController::OnSpawn(EventAnimalSpawn& e) {
    SpawnStatickObject(e.objectUniqueId);
}

void SpawnAnimalController::OnDespawn(EventAnimalDespawn& e) {
    DespawnStatickObject(GetObjectsById(e.objectUniqueId));
}

void SpawnAnimalController::Load() {
    for (const ResourceDespawed& record : MyPlayer::instance().animals.GetDespawed()) {
        HideStatickObject(record.id);
    }
}

void SpawnAnimalController::ShowDespawed() {
    for (const ResourceDespawed& record : MyPlayer::instance().animals.GetDespawed()) {
        ShowStatickObject(record.id);
    }
}

void SpawnAnimalController::CheckSpawn() {
    MyPlayer& player = MyPlayer::instance();
    player.animals.CheckSpawn(player.statistic->time);
}

bool SpawnAnimalController::isDespawned(int objectUniqueId) {
    // The manager answers the opposite question, hence the negation.
    return !MyPlayer::instance().animals.isNotDespawned(objectUniqueId);
}
