#pragma once

#include "game/animals/NPCColorEnum.h"
#include "game/animals/PlayerPetType.h"
#include "game/persistence/SerializableQuaternion.h"
#include "game/persistence/SerializableVector3.h"
#include "platform/xml/XmlSerializer.h"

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
