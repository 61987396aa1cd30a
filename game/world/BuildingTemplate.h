#pragma once

#include "game/persistence/SerializableVector3.h"
#include "platform/xml/XmlSerializer.h"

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

    static constexpr const char* xmlType = "BuildingTemplate";
    static void xml(plat::XmlMap<BuildingTemplate>& m) {
        m.element("buildingUniqueId", &BuildingTemplate::buildingUniqueId);
        m.element("buildingId", &BuildingTemplate::buildingId);
        m.element("childId", &BuildingTemplate::childId);
        m.element("pos", &BuildingTemplate::pos);
        m.element("heading", &BuildingTemplate::heading);
        m.element("currentHp", &BuildingTemplate::currentHp);
    }
};

}  // namespace Veldrin::Building
