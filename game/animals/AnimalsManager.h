#pragma once

#include <vector>

#include "game/world/ResourceDespawed.h"

// The bookkeeping of the wild creatures. For now: the killed creatures waiting to return, by unique
// id and the play time of their return.
class AnimalsManager {
public:
    std::vector<ResourceDespawed> GetDespawed() const;
    void SetDespawed(const std::vector<ResourceDespawed>& list);

private:
    std::vector<ResourceDespawed> despawnResource;
};
