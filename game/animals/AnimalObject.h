#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "game/world/UniqueObject.h"

class NPCTemplate;

// A wild creature's world identity: its species (typeId, an npc_id of the catalogue) and its unique id
// in the region. The creatures have no brains yet, so it stands still: a target that dies by losing
// its colliders and leaves after the species' despawn delay.
class AnimalObject : public UniqueObject {
    ENGINE_COMPONENT(AnimalObject)
public:
    static void reflect(eng::Reflector& r);

    // Without a species the creature would be an unkillable target: it leaves the world.
    static constexpr float kUnknownDespawnDelay = 1.0f;

    std::shared_ptr<NPCTemplate> template_;  // resolved when the component starts

    void Start() override;

    // Back where it was hidden, unless a building stands there.
    void SpawnObject() override;
    // Colliders off, then gone after the species' despawn delay.
    void DespawnObject() override;
    void DespawnObjectAfter(float seconds) override;
    void Show() override;
    void Despawn();

private:
    eng::Routine DespawnLater(float seconds);
};
