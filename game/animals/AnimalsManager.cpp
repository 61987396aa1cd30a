#include "game/animals/AnimalsManager.h"

std::vector<ResourceDespawed> AnimalsManager::GetDespawed() const {
    return despawnResource;
}

void AnimalsManager::SetDespawed(const std::vector<ResourceDespawed>& list) {
    despawnResource = list;
}
