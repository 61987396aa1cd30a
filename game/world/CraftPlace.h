#pragma once

#include <string>

#include "engine/core/Component.h"

// A craft station of a placed piece tagged "House". Its window arrives with crafting; opening it
// announces the station's type.
class CraftPlace : public eng::Component {
    ENGINE_COMPONENT(CraftPlace)
public:
    static void reflect(eng::Reflector& r);

    // "Firecamp", "Bonfire", "Tannery", "Smeltery", "Sawmill".
    std::string type;

    void Open();
};
