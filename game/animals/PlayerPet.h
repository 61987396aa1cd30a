#pragma once

#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/animals/NPCColorEnum.h"
#include "game/animals/PlayerPetType.h"

class NPCTemplate;
class UniqueObject;

// The player's active pet: which species, its hit points, its command, colour and pose, and whether
// the player rides it. `id` 0 means no active pet.
class PlayerPet {
public:
    int id = 0;  // npc_id of the species
    // The species name given to the last call of a pet; not saved.
    std::string name;
    float HP = 0;
    PlayerPetType type = PlayerPetType::GUARD;
    // Where the pet object is to appear; the save flow refreshes both from the live object.
    eng::Vector3 position;
    eng::Quaternion rotation{0, 0, 0, 0};
    bool isRiding = false;
    NPCColorEnum color = NPCColorEnum::NORMAL;
    std::shared_ptr<NPCTemplate> template_;  // null while id is 0

    // Changes the hit points within [0, MAX_HP], mirrors them into the tamed species' entry and kills
    // the pet at 0. Nothing changes while the developer stat freeze is on or no species is set.
    void AddHP(float amount);
    // A pet is active: the current region allows pets and a species is set.
    bool IsInit() const;
    // After a save was read into the record: resolves the species from the id and announces it, in a
    // region that allows pets.
    void Load();
    // The species' full hit points; 0 without a species.
    float MAX_HP() const;
    // Reports the death, then dismisses the pet; the tamed entry keeps HP 0.
    void PetDie();
    // Clears the pet before a save is loaded: no removal event, no death.
    void PetDieClose();
    // Dismisses the pet at once; the tamed entry keeps its hit points.
    void PetRemove();
    void NowPetRemove() { PetRemove(); }
    // Makes the named species the active pet at that pose, after dismissing any other. A species the
    // player's medium does not allow is refused with a toast, and leaves no active pet; so is one
    // without hit points, before anything changes.
    void SetPet(const std::string& petName, NPCColorEnum petColor, float hp, eng::Vector3 at,
                eng::Quaternion facing);
    // A creature hit the pet: at least 1 hit point goes, then the hit is reported with its attacker.
    void Attacked(UniqueObject* attacker, float damage);
    // The medium rule of a call: the species may be where the player is now (submerged, at the
    // surface or on land; on land when there is no avatar).
    static bool MayBeWhereThePlayerIs(const NPCTemplate& species);

private:
    void clear();
};
