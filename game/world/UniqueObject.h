#pragma once

#include "engine/core/Component.h"

// Base of persistent world objects: the definition id and the id unique to the placed object.
class UniqueObject : public eng::Component {
    ENGINE_COMPONENT(UniqueObject)
public:
    int typeId = 0;
    int uniqueId = 0;

    static void reflect(eng::Reflector& r);
};
