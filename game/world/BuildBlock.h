#pragma once

#include "game/world/UniqueObject.h"

// A placed building piece; its unique id is the building id. Only what the chests read so far.
class BuildBlock : public UniqueObject {
    ENGINE_COMPONENT(BuildBlock)
public:
    static void reflect(eng::Reflector& r);
};
