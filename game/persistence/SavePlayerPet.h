#pragma once

#include <memory>

#include "game/animals/NPCColorEnum.h"
#include "game/animals/PlayerPetType.h"
#include "game/persistence/SerializableQuaternion.h"
#include "game/persistence/SerializableVector3.h"
#include "platform/xml/XmlSerializer.h"

class PlayerPet;

// A snapshot of the active pet inside the miscellaneous-state record.
class SavePlayerPet {
public:
    int id = 1007;  // creature id of the species; 0 = no pet
    NPCColorEnum color = NPCColorEnum::NORMAL;
    SerializableVector3 position;
    SerializableQuaternion rotation;
    PlayerPetType type = PlayerPetType::GUARD;
    float HP = 0;
    bool isRiding = false;

    SavePlayerPet() = default;
    // The pet's id, hit points, command, pose, riding flag and colour.
    explicit SavePlayerPet(const PlayerPet& pet);
    // A new pet state with these fields; its species is looked up by id, none for id 0.
    std::shared_ptr<PlayerPet> GetPet() const;

    static constexpr const char* xmlType = "SavePlayerPet";
    static void xml(plat::XmlMap<SavePlayerPet>& m) {
        m.element("id", &SavePlayerPet::id);
        m.element("color", &SavePlayerPet::color);
        m.element("position", &SavePlayerPet::position);
        m.element("rotation", &SavePlayerPet::rotation);
        m.element("type", &SavePlayerPet::type);
        m.element("HP", &SavePlayerPet::HP);
        m.element("isRiding", &SavePlayerPet::isRiding);
    }
};
