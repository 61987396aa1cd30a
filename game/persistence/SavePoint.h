#pragma once

#include "engine/core/Component.h"

// Marks a placed piece tagged "House" as a bed: the interaction panel offers to register it.
class SavePoint : public eng::Component {
    ENGINE_COMPONENT(SavePoint)
public:
    static void reflect(eng::Reflector&) {}
};
