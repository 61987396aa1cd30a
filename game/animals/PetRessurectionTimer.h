#pragma once

#include <string>

#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

// A dead pet waiting to come back.
class PetRessurectionTimer {
public:
    plat::DateTime EndTime;  // network time at which the pet comes back
    std::string DinoName;    // the creature definition's name

    static constexpr const char* xmlType = "pet_ressurection_timer";
    static void xml(plat::XmlMap<PetRessurectionTimer>& m) {
        m.attribute("start_time", &PetRessurectionTimer::EndTime);
        m.attribute("dino_name", &PetRessurectionTimer::DinoName);
    }
};
