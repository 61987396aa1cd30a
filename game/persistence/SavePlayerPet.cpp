#include "game/persistence/SavePlayerPet.h"

#include "game/animals/NPCCollection.h"
#include "game/animals/PlayerPet.h"
#include "game/core/ParseObjects.h"

SavePlayerPet::SavePlayerPet(const PlayerPet& pet)
    : id(pet.id),
      color(pet.color),
      // The save flow copies the live pet object's pose into the pet state before it takes this
      // snapshot, so the stored pose is the current one.
      position(pet.position),
      rotation(pet.rotation),
      type(pet.type),
      HP(pet.HP),
      isRiding(pet.isRiding) {}

std::shared_ptr<PlayerPet> SavePlayerPet::GetPet() const {
    auto pet = std::make_shared<PlayerPet>();
    pet->position = position;
    pet->rotation = rotation;
    pet->type = type;
    pet->id = id;
    pet->color = color;
    pet->HP = HP;
    pet->isRiding = isRiding;
    if (id != 0) {
        std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
        pet->template_ = npcs ? npcs->GetTemplateById(id) : nullptr;
    }
    return pet;
}
