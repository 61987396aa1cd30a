/*
 * Gathers the separate stores of game progress into one commit. Commit does the writing; the quit
 * and focus-loss entries guard it with a mark of engine and frame, so that several hooks of one
 * event write once. StartOver empties a slot's records first and then commits the emptied state.
 */
#include "game/quests/QuestSave.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/ParseObjects.h"
#include "game/economy/OfferChecker.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/CurrentIncendentsCollection.h"
#include "game/quests/TimerChecker.h"
#include "game/quests/TimerCollection.h"

namespace Veldrin::Incendent {

namespace {

// The device event (a quit, a focus loss) whose commit is made: its engine and frame.
struct QuitMark {
    const eng::Engine* engine = nullptr;
    std::int64_t frame = -1;
};

QuitMark& lastQuit() {
    static QuitMark mark;
    return mark;
}

QuitMark& lastFocusLoss() {
    static QuitMark mark;
    return mark;
}

// Registered during static initialisation. The marks are function statics, built on first use, so
// the hook does not depend on initialisation order.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   lastQuit() = {};
                                                   lastFocusLoss() = {};
                                               }),
                                               true);

// True for the first hook of this frame's event: every hook of one event is called in one frame.
bool firstOfThisFrame(QuitMark& mark) {
    const eng::Engine* engine = eng::Engine::exists() ? &eng::Engine::instance() : nullptr;
    const std::int64_t frame = eng::Time::frameCount();
    // The engine is compared as well as the frame, so an equal frame number under another engine
    // is a new event. Two hooks in frame 120 give true, then false.
    if (mark.engine == engine && mark.frame == frame) {
        return false;
    }
    mark = {engine, frame};
    return true;
}

void emptySlot(std::optional<std::vector<IncendentSlotList>>& lists, int slot) {
    // A missing list or a slot out of range is passed over; the list is not extended.
    if (lists && slot >= 0 && slot < static_cast<int>(lists->size())) {
        (*lists)[static_cast<std::size_t>(slot)].Clear();
    }
}

}  // namespace

void QuestSave::Commit() {
    // Opened before the first write and held to the end of the function, so that all the writes
    // below join one commit.
    SaveGeneration generation;
    ParseObjects& registry = ParseObjects::instance();
    // Handing the registry its own current value is what makes it write that record.
    registry.CurrentUserIncendents(registry.CurrentUserIncendents());
    // Live timers save themselves; without them the registry's copy is written, so the record is
    // part of the commit either way. The action log below follows the same pattern.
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
    MyPlayer::instance().SaveAllInGame();
    // The offers' state too: a quit or a focus loss is one commit.
    if (Veldrin::Interface::Game::Offer::OfferChecker* offers = Veldrin::Interface::Game::Offer::OfferChecker::Instance) {
        offers->SaveAllOffers();
    }
}

void QuestSave::CommitAtQuit() {
    if (firstOfThisFrame(lastQuit())) {
        Commit();
    }
}

void QuestSave::CommitAtFocusLoss(const std::function<void()>& commit) {
    // Focus loss has its own mark, so a quit in the same frame does not suppress this commit.
    if (firstOfThisFrame(lastFocusLoss()) && commit) {
        commit();
    }
}

void QuestSave::StartOver(int slot) {
    ParseObjects& registry = ParseObjects::instance();
    const std::shared_ptr<CurrentIncendentsCollection> state = registry.CurrentUserIncendents();
    emptySlot(state->Started, slot);
    emptySlot(state->Completed, slot);
    emptySlot(state->Failed, slot);
    AtomicActionChecker::ClearLog(slot);
    // Drops the loaded definitions, so the next use reads them again.
    registry.incendent(nullptr);
    Commit();
}

}  // namespace Veldrin::Incendent
