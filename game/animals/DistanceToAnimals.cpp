/*
 * On every physics step, walks the current island's creature list and hands each eligible wild
 * brain this object's position and the distance limit; the brain does the switching. The
 * subscription is made once in Start and tied to this component.
 */
#include "game/animals/DistanceToAnimals.h"

#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Observables.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(DistanceToAnimals, eng::Component)

void DistanceToAnimals::reflect(eng::Reflector& r) {
    r.field("MaxDistanse", &DistanceToAnimals::MaxDistanse);
}

void DistanceToAnimals::Start() {
    eng::Observables::EveryFixedUpdate()
        .Subscribe([this](const std::int64_t&) { UpdateIndicator(); })
        .AddTo(this);
}

void DistanceToAnimals::UpdateIndicator() {
    // Looked up anew each step, so nothing stale is held when the island changes; without an
    // island or spawner the step does nothing.
    const SceneIsland* island = SceneIsland::instance;
    SpawnAnimalController* spawner = island ? island->spawnAnimalController.get() : nullptr;
    if (!spawner) {
        return;
    }
    const eng::Vector3 here = transform()->position();
    for (const eng::Ref<UniqueObject>& listed : spawner->objects) {
        auto* animal = dynamic_cast<AnimalObject*>(listed.get());
        // The cast gives null for an emptied reference too. The species is filled in by the
        // creature's own Start, so one that has not started yet is also passed over.
        if (!animal || animal->thisState == UniqueObject::ResourceState::RESPAWN || !animal->template_) {
            continue;
        }
        // A flyer in the air runs no brain anyway; switched off there it would hang in the sky, and
        // switched on again it would take off from where it hung.
        if (const AnimalFlying* flight = animal->flight(); flight && flight->enabled()) {
            continue;
        }
        if (auto* brain = dynamic_cast<NPCAnimalController*>(animal->animalController.get())) {
            brain->SetActiveByDistance(here, MaxDistanse);
        }
    }
}
