#include "game/animals/AnimalObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/ParseObjects.h"

ENGINE_REGISTER_COMPONENT(AnimalObject, UniqueObject)

void AnimalObject::reflect(eng::Reflector&) {}

void AnimalObject::Start() {
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    template_ = npcs ? npcs->GetTemplateById(typeId) : nullptr;
    if (!template_) {
        eng::Log::error(std::to_string(typeId) + " " + gameObject()->name());
        Despawn();
    }
}

void AnimalObject::SpawnObject() {
    if (CheckOnBuilding()) {
        Hide();
        return;
    }
    thisState = ResourceState::ACTIVE;
    UniqueObject::SpawnObject();
    SetCollider(true);
}

void AnimalObject::Show() {
    if (CheckOnBuilding()) {
        Hide();
        return;
    }
    UniqueObject::Show();
}

void AnimalObject::DespawnObject() {
    SetCollider(false);
    DespawnObjectAfter(template_ ? static_cast<float>(template_->properties.despawn_delay)
                                 : kUnknownDespawnDelay);
}

void AnimalObject::DespawnObjectAfter(float seconds) {
    StopAllCoroutines();
    StartCoroutine(DespawnLater(seconds));
}

void AnimalObject::Despawn() {
    gameObject()->SetActive(false);
}

eng::Routine AnimalObject::DespawnLater(float seconds) {
    co_await eng::WaitForSeconds{seconds};
    Despawn();
}
