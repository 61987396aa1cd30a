/*
 * Applies the player's resource records to the resource objects on the list. Spawn and despawn
 * events name an object by id, and a spawn event carries back whether the object stayed hidden.
 * Load hides and ShowDespawed shows the objects of the same despawned records, and CheckSpawn,
 * driven by the base class's loop, hands the play time to the records' own check. Start strips the
 * list of entries that cannot be used.
 */
#include "game/world/SpawnResourceController.h"

#include <algorithm>
#include <string>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/MyDebug.h"
#include "game/core/ParseObjects.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/ResourceObject.h"
#include "game/world/ResourcesCollection.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(SpawnResourceController, SpawnController)

void SpawnResourceController::reflect(eng::Reflector& r) {
    r.method("FillObjects", &SpawnResourceController::FillObjects);
}

void SpawnResourceController::Start() {
    CheckObjects();
}

void SpawnResourceController::AddListener() {
    Events::instance().AddListener(this, &SpawnResourceController::OnSpawn);
    Events::instance().AddListener(this, &SpawnResourceController::OnDespawn);
}

void SpawnResourceController::RemoveListener() {
    Events::instance().RemoveListener(this, &SpawnResourceController::OnSpawn);
    Events::instance().RemoveListener(this, &SpawnResourceController::OnDespawn);
}

void SpawnResourceController::OnSpawn(EventResourceSpawn& e) {
    UniqueObject* object = GetObjectsById(e.objectUniqueId);
    // An id that is not on the list leaves `refused` as the sender set it.
    if (!object) {
        return;
    }
    object->SpawnObject();
    // Still hidden: a building stands on it, and its record must stay for the next check.
    e.refused = object->thisState == UniqueObject::ResourceState::RESPAWN;
}

void SpawnResourceController::OnDespawn(EventResourceDespawn& e) {
    DespawnStatickObject(GetObjectsById(e.objectUniqueId));
}

void SpawnResourceController::CheckSpawn() {
    MyPlayer& player = MyPlayer::instance();
    player.resources.CheckResources(player.statistic ? player.statistic->time : 0);
}

void SpawnResourceController::Load() {
    // Each record costs one scan of the list, and a record whose object is not listed is passed
    // over silently.
    for (const ResourceDespawed& record : MyPlayer::instance().resources.GetDespawed()) {
        HideStatickObject(record.id);
    }
}

void SpawnResourceController::ShowDespawed() {
    for (const ResourceDespawed& record : MyPlayer::instance().resources.GetDespawed()) {
        ShowStatickObject(record.id);
    }
}

bool SpawnResourceController::isDespawned(int objectUniqueId) {
    return !MyPlayer::instance().resources.isNotDespawned(objectUniqueId);
}

void SpawnResourceController::FillObjects() {
    // The old list is dropped first, so running this twice does not list an object twice.
    objects.clear();
    for (ResourceObject* object : eng::FindObjectsOfType<ResourceObject>(true)) {
        objects.emplace_back(object);
    }
    MyDebug::Log(std::to_string(objects.size()) + " objects");
}

void SpawnResourceController::CheckObjects() {
    const std::shared_ptr<ResourcesCollection> resources = ParseObjects::instance().resources();
    const std::string where = "SpawnResourceController \"" + gameObject()->name() + "\": ";
    // Counts entries as they are visited, so the log names positions in the list as it was before
    // removals. It is captured by reference and so keeps its count even if the algorithm copies
    // the predicate.
    std::size_t index = 0;
    std::erase_if(objects, [&](const eng::Ref<UniqueObject>& listed) {
        const std::size_t at = index++;
        const UniqueObject* object = listed.get();
        if (!object) {
            eng::Log::warning(where + "entry " + std::to_string(at) + " is missing (skipped)");
            return true;
        }
        // Without a resource collection no type can be confirmed, so every remaining entry is
        // logged and dropped.
        if (!resources || !resources->GetResource(object->typeId)) {
            eng::Log::warning(where + "object \"" + object->gameObject()->name() + "\" (unique id " +
                              std::to_string(object->uniqueId) + ") names unknown resource " +
                              std::to_string(object->typeId) + " (skipped)");
            return true;
        }
        return false;
    });
}
