#pragma once

#include "engine/core/Component.h"

// Marks a reward box's object in the reward panel's layout; it has no behaviour of its own.
class RewardItemBox : public eng::Component {
    ENGINE_COMPONENT(RewardItemBox)
public:
    static void reflect(eng::Reflector&) {}
};
