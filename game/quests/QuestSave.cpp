#include "game/quests/QuestSave.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/CurrentIncendentsCollection.h"
#include "game/quests/TimerChecker.h"
#include "game/quests/TimerCollection.h"

namespace Veldrin::Incendent {

namespace {

void emptySlot(std::optional<std::vector<IncendentSlotList>>& lists, int slot) {
    if (lists && slot >= 0 && slot < static_cast<int>(lists->size())) {
        (*lists)[static_cast<std::size_t>(slot)].Clear();
    }
}

}  // namespace

void QuestSave::Commit() {
    SaveGeneration generation;
    ParseObjects& registry = ParseObjects::instance();
    registry.CurrentUserIncendents(registry.CurrentUserIncendents());
    if (Veldrin::Timer::TimerChecker* timers = Veldrin::Timer::TimerChecker::instance();
        timers && timers->Timers) {
        timers->Save();
    } else {
        registry.TimerCollection(registry.TimerCollection());
    }
    if (AtomicActionChecker* checker = AtomicActionChecker::Instance; checker && checker->Log) {
        checker->SaveLog();
    } else {
        registry.ActionsLog(registry.ActionsLog());
    }
    registry.CurrentBalance(registry.CurrentBalance());
    // Before a region has loaded or started its game, the model in memory is the menu's.
    if (const SaveManager* manager = SaveManager::instance(); manager && manager->isLoaded()) {
        MyPlayer::instance().SaveInventory();
    }
}

void QuestSave::StartOver(int slot) {
    ParseObjects& registry = ParseObjects::instance();
    const std::shared_ptr<CurrentIncendentsCollection> state = registry.CurrentUserIncendents();
    emptySlot(state->Started, slot);
    emptySlot(state->Completed, slot);
    emptySlot(state->Failed, slot);
    AtomicActionChecker::ClearLog(slot);
    registry.incendent(nullptr);
    Commit();
}

}  // namespace Veldrin::Incendent
