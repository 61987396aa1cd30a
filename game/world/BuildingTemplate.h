#pragma once

#include "game/persistence/SerializableVector3.h"

namespace Veldrin::Building {

// One placed building piece.
class BuildingTemplate {
public:
    int buildingUniqueId = 0;
    int buildingId = 0;  // item id of the piece
    int childId = 0;     // object the piece was placed on
    SerializableVector3 pos;
    int heading = 0;
    int currentHp = 0;  // starts at the item's durability
};

}  // namespace Veldrin::Building
