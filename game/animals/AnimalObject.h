#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/world/UniqueObject.h"

class AnimalController;
class AnimalFlying;
class NPCTemplate;

// A wild creature's world identity: its species (typeId, an npc_id of the catalogue), its unique id in
// the region and its brain. It dies through the brain, leaves after the species' despawn delay and comes
// back where it died when the animal manager releases it.
class AnimalObject : public UniqueObject {
    ENGINE_COMPONENT(AnimalObject)
public:
    static void reflect(eng::Reflector& r);

    // Without a species the creature would be an unkillable target: it leaves the world.
    static constexpr float kUnknownDespawnDelay = 1.0f;
    // How far below a flyer killed in the air its return place on the ground is looked for.
    static constexpr float kAirDrop = 100.0f;

    std::shared_ptr<NPCTemplate> template_;  // resolved when the component starts
    eng::Ref<AnimalController> animalController;

    // The flight driver of a flying species, found when the component starts; null for the others.
    AnimalFlying* flight() const;

    void Start() override;

    // Back where it died, unless a building stands there: then it hides and waits another respawn time.
    void SpawnObject() override;
    // Colliders off, out of the air, the brain dies, then gone after the species' despawn delay.
    void DespawnObject() override;
    void DespawnObjectAfter(float seconds) override;
    void Show() override;
    void Despawn();

private:
    eng::Ref<AnimalFlying> flight_;
    eng::Routine DespawnLater(float seconds);
    // The pending despawn, the dying brain and a swimmer's sinking are undone.
    void Revive();
    void BackToWhereItDied();

    eng::Vector3 diedAt_;
    bool hasDiedAt_ = false;
};
