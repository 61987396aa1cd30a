/*
 * Carries the data of animal and pet events from whoever raises them to the listeners, with one
 * type per event. Pet records share ownership of the species, which therefore lives at least as
 * long as the record, while spawn and despawn pass only an id.
 */
#pragma once

#include <memory>
#include <utility>

#include "game/animals/NPCTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/world/UniqueObject.h"

// Event records of the animals and the tamed pet.

class EventPetAttacked : public WorldEvents {
public:
    EventPetAttacked() = default;
    // Stores the bare pointer without owning it, so a listener must not keep it.
    explicit EventPetAttacked(UniqueObject* u_obj) : u_obj(u_obj) {}
    UniqueObject* u_obj = nullptr;  // the attacker of the active pet; valid during the raise
};

class EventTameNewPet : public WorldEvents {};

// Has no data of its own; a listener has to read the hit points elsewhere.
class EventTamePetUpdateHP : public WorldEvents {};

class EventTamePetDie : public WorldEvents {
public:
    EventTamePetDie() = default;
    explicit EventTamePetDie(std::shared_ptr<NPCTemplate> template_) : Template(std::move(template_)) {}
    std::shared_ptr<NPCTemplate> Template;  // the pet's species
};

class EventTamePetRemove : public WorldEvents {
public:
    // Leaves Template null, so listeners should test it.
    EventTamePetRemove() = default;
    explicit EventTamePetRemove(std::shared_ptr<NPCTemplate> template_) : Template(std::move(template_)) {}
    std::shared_ptr<NPCTemplate> Template;
};

class EventTamePetResurrect : public WorldEvents {
public:
    EventTamePetResurrect() = default;
    explicit EventTamePetResurrect(std::shared_ptr<NPCTemplate> template_) : Template(std::move(template_)) {}
    std::shared_ptr<NPCTemplate> Template;
};

class EventAnimalSpawn : public WorldEvents {
public:
    EventAnimalSpawn() = default;
    explicit EventAnimalSpawn(int objectUniqueId) : objectUniqueId(objectUniqueId) {}
    int objectUniqueId = 0;
};

class EventAnimalDespawn : public WorldEvents {
public:
    EventAnimalDespawn() = default;
    explicit EventAnimalDespawn(int objectUniqueId) : objectUniqueId(objectUniqueId) {}
    int objectUniqueId = 0;
};
