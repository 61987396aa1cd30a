#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/world/UniqueObject.h"
#include "game/world/UniqueObjectType.h"

class EventUpdateWorldCell;

// Owns the unique objects of one kind in the region and turns requests by unique id (events, the loaded
// despawn list, the periodic check) into calls on them. Lookups are linear scans in list order: the
// first live object with the id is the one addressed.
class SpawnController : public eng::Component {
    ENGINE_COMPONENT(SpawnController)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float WAIT_TIME = 5.0f;  // game seconds between checks

    UniqueObjectType spawnControllerType = UniqueObjectType::Unique;
    std::vector<eng::Ref<UniqueObject>> objects;

    void Awake() override;
    void OnDestroy() override;

    virtual void AddListener() {}
    virtual void RemoveListener() {}
    // After a slot has been loaded or a new game set up: hide what is despawned.
    virtual void Load() {}
    virtual void ShowDespawed() {}
    // Every WAIT_TIME seconds of game time, the first one WAIT_TIME after creation.
    virtual void CheckSpawn() {}
    virtual std::vector<UniqueObject*> GetChildren(const std::vector<UniqueObject*>& /*list*/) { return {}; }
    virtual bool isDespawned(int /*objectUniqueId*/) { return false; }

    UniqueObject* GetObjectsById(int objectUniqueId) const;

protected:
    void HideStatickObject(int id);
    void ShowStatickObject(int id);
    void SpawnStatickObject(int id);
    void DespawnStatickObject(UniqueObject* obj);

private:
    eng::Routine CheckRoutine();
    void ActionUpdateObjectsList(EventUpdateWorldCell& e);
};
