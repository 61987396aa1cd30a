#pragma once

#include "engine/math/Random.h"

// The creatures' own random source: their draws follow the frame rate, so they stay off the global one.
inline eng::Random& creatureRandom() {
    return eng::Random::stream(0);
}
