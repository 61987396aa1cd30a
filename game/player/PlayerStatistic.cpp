/*
 * Updates the play counters, reaching the shared tables through one helper that fills in an empty
 * table when the pointer is null.
 */
#include "game/player/PlayerStatistic.h"

namespace {

template <class Table>
Table& table(std::shared_ptr<Table>& shared) {
    if (!shared) {
        shared = std::make_shared<Table>();
    }
    return *shared;
}

}  // namespace

void PlayerStatistic::AddDeads() {
    ++Deads;
    // Damage is summed per life, so a death starts the sum again from 0.
    GetDamage = 0;
}

void PlayerStatistic::AddDamage(float dmg) {
    GetDamage += dmg;
}

void PlayerStatistic::AddKills(int type) {
    ++Kills;
    ++table(KillsDict)[type];
}

void PlayerStatistic::AddResources(int type) {
    ++table(ResourcesDict)[type];
}

void PlayerStatistic::AddCraftItem(const std::string& /*name*/, int count) {
    CraftItem += count;
}

void PlayerStatistic::AddCreateDict(const std::string& name, int /*count*/) {
    if (name.empty()) {
        return;
    }
    ++table(CreateDict)[name];
}
