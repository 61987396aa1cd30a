/*
 * Keeps a list of unique objects of one kind and acts on them by id. Awake starts the check loop,
 * lets the derived class subscribe through AddListener and then subscribes to world cell updates,
 * and OnDestroy undoes the subscriptions in reverse order. Cell updates grow and shrink the list,
 * while derived classes supply the despawn records and the periodic check.
 */
#include "game/world/SpawnController.h"

#include <algorithm>

#include "game/core/Events.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(SpawnController, eng::Component)

void SpawnController::reflect(eng::Reflector& r) {
    r.field("spawnControllerType", &SpawnController::spawnControllerType)
        .field("objects", &SpawnController::objects);
}

void SpawnController::Awake() {
    StartCoroutine(CheckRoutine());
    AddListener();
    Events::instance().AddListener(this, &SpawnController::ActionUpdateObjectsList);
}

void SpawnController::OnDestroy() {
    Events::instance().RemoveListener(this, &SpawnController::ActionUpdateObjectsList);
    RemoveListener();
}

eng::Routine SpawnController::CheckRoutine() {
    for (;;) {
        co_await eng::WaitForSeconds{WAIT_TIME};
        CheckSpawn();
    }
}

UniqueObject* SpawnController::GetObjectsById(int objectUniqueId) const {
    for (const eng::Ref<UniqueObject>& object : objects) {
        if (UniqueObject* live = object.get(); live && live->uniqueId == objectUniqueId) {
            return live;
        }
    }
    return nullptr;
}

void SpawnController::HideStatickObject(int id) {
    if (UniqueObject* object = GetObjectsById(id)) {
        object->Hide();
    }
}

void SpawnController::ShowStatickObject(int id) {
    if (UniqueObject* object = GetObjectsById(id)) {
        object->Show();
    }
}

void SpawnController::SpawnStatickObject(int id) {
    if (UniqueObject* object = GetObjectsById(id)) {
        object->SpawnObject();
    }
}

void SpawnController::DespawnStatickObject(UniqueObject* obj) {
    if (obj) {
        obj->DespawnObject();
    }
}

void SpawnController::ActionUpdateObjectsList(EventUpdateWorldCell& e) {
    // The event carries the kind it concerns; other kinds are left to their own controllers.
    if (e.type != spawnControllerType) {
        return;
    }
    if (e.isLoad) {
        for (UniqueObject* object : e.listObj) {
            if (!object) {
                continue;
            }
            // The object is listed before it is hidden, because HideStatickObject finds it through
            // this list.
            objects.emplace_back(object);
            if (isDespawned(object->uniqueId)) {
                HideStatickObject(object->uniqueId);
            }
        }
        return;
    }
    for (UniqueObject* object : e.listObj) {
        if (!object) {
            continue;
        }
        const int id = object->uniqueId;
        // Removal goes by id, not by pointer, so duplicates of the id leave together. Entries
        // whose object has died have no id to compare and do not match.
        std::erase_if(objects, [id](const eng::Ref<UniqueObject>& listed) {
            const UniqueObject* live = listed.get();
            return live && live->uniqueId == id;
        });
    }
}
