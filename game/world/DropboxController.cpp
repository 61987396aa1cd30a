/*
 * Removes the loot bag's object when a destroy event carries its id, and listens only while the
 * component is enabled.
 */
#include "game/world/DropboxController.h"

#include "engine/core/GameObject.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(DropboxController, eng::Component)

void DropboxController::reflect(eng::Reflector& r) {
    r.field("id", &DropboxController::id);
}

void DropboxController::OnEnable() {
    Events::instance().AddListener(this, &DropboxController::OnDestroyBox);
}

void DropboxController::OnDisable() {
    Events::instance().RemoveListener(this, &DropboxController::OnDestroyBox);
}

void DropboxController::OnDestroyBox(EventDropItemDestroy& e) {
    // The event goes out to listeners in general, so bags with other ids ignore it here.
    if (e.id == id) {
        eng::Destroy(gameObject());
    }
}
