#pragma once

#include <vector>

#include "game/animals/NPCColorEnum.h"
#include "platform/xml/XmlSerializer.h"

// One tamed species: its hit points and the colours bought for it, in the order bought.
class TamePetsInfo {
public:
    float HP = 0;
    std::vector<NPCColorEnum> buyColor;

    static constexpr const char* xmlType = "pet_info";
    static void xml(plat::XmlMap<TamePetsInfo>& m) {
        m.attribute("hp", &TamePetsInfo::HP);
        m.flatList("buy_color", &TamePetsInfo::buyColor);
    }
};
