/*
 * Collects the player's logged actions and keeps them in the current save slot's list. AddAction
 * puts a record into a static queue and flushes it at once; while no checker has a loaded log, the
 * records wait there until LoadActions flushes them. A game-time interval then hands the log to
 * ParseObjects, and quitting commits it together with the quest state.
 */
#include "game/quests/AtomicActionChecker.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/fx/Observables.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/QuestSave.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(Veldrin::Incendent::AtomicActionChecker, eng::Component)

namespace Veldrin::Incendent {

namespace {
// The queue is static and outlives any checker, so a reset has to empty it explicitly.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { AtomicActionChecker::Pending().clear(); }), true);
[[maybe_unused]] const bool injectable = eng::Injection::Register<AtomicActionChecker>();
}  // namespace

void AtomicActionChecker::inject(eng::DiContainer& container) {
    container.Call(*this, &AtomicActionChecker::Init);
}

void AtomicActionChecker::reflect(eng::Reflector& r) {
    r.method("SaveLog", &AtomicActionChecker::SaveLog);
}

// Takes Instance over even if another checker holds it, whereas Start claims it only when it is
// empty.
void AtomicActionChecker::Init(IncendentChecker* checker) {
    Instance = this;
    incendentChecker = checker;
}

void AtomicActionChecker::Start() {
    // A scene set up without the container still keeps the records.
    if (!Instance) {
        Instance = this;
    }
    LoadActions();
    // Tied to both the component and _subscriptions, so the callback, which captures this, ends
    // with whichever goes first.
    eng::Observables::Interval(kSaveInterval, eng::TimeKind::Game)
        .Subscribe([this](std::int64_t) { SaveLog(); })
        .AddTo(this)
        .AddTo(_subscriptions);
}

void AtomicActionChecker::OnApplicationQuit() {
    // With the quest state and the timers of the same moment, in the quit's one commit.
    QuestSave::CommitAtQuit();
    _subscriptions.Dispose();
}

// Flushing goes through Instance's log, so only the current instance does it after loading.
void AtomicActionChecker::LoadActions() {
    Log = ParseObjects::instance().ActionsLog();
    if (Instance == this) {
        FlushPending();
    }
}

void AtomicActionChecker::SaveLog() {
    if (Log) {
        ParseObjects::instance().ActionsLog(Log);
    }
}

// Works on the log held by ParseObjects and needs no live checker. A slot that is out of range or
// has no list is reported and left alone.
void AtomicActionChecker::ClearLog(int slot) {
    const std::shared_ptr<AtomicActionsLog> log = ParseObjects::instance().ActionsLog();
    if (!log || !log->AtomicActionsSlot || slot < 0 || slot >= SaveController::kSlotCount ||
        static_cast<int>(log->AtomicActionsSlot->size()) <= slot) {
        eng::Log::warning("AtomicActionChecker::ClearLog: no list for slot " + std::to_string(slot) +
                          "; nothing cleared");
        return;
    }
    (*log->AtomicActionsSlot)[static_cast<std::size_t>(slot)].clear();
}

// A checker that has already been replaced must not clear its successor's Instance.
AtomicActionChecker::~AtomicActionChecker() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::vector<std::shared_ptr<AtomicAction>>& AtomicActionChecker::Pending() {
    static std::vector<std::shared_ptr<AtomicAction>> pending;
    return pending;
}

// Null means there is nowhere to write yet: no instance, no loaded log, or no list for the slot.
std::vector<std::shared_ptr<AtomicAction>>* AtomicActionChecker::CurrentSlotList() {
    const int slot = SaveController::CurrentSlot();
    if (!Instance || !Instance->Log || !Instance->Log->AtomicActionsSlot || slot < 0 || slot > 2 ||
        static_cast<int>(Instance->Log->AtomicActionsSlot->size()) <= slot) {
        return nullptr;
    }
    return &(*Instance->Log->AtomicActionsSlot)[static_cast<std::size_t>(slot)];
}

// Without a list the queue stays untouched for a later attempt. The slot is read here, so waiting
// records go to the slot current at the flush.
void AtomicActionChecker::FlushPending() {
    std::vector<std::shared_ptr<AtomicAction>>* list = CurrentSlotList();
    if (!list) {
        return;
    }
    for (auto& record : Pending()) {
        list->push_back(std::move(record));
    }
    Pending().clear();
}

void AtomicActionChecker::AddAction(std::shared_ptr<AtomicAction> record) {
    if (!record) {
        return;
    }
    // Queuing first keeps order: records that were already waiting enter the list before this one.
    Pending().push_back(std::move(record));
    FlushPending();
}

// Drops the height: a player at (3, 10, 7) is logged as (3, 7). Without an island or player the
// position keeps its previous value.
void AtomicActionChecker::stamp(AtomicAction& record) {
    record.Time = MyNetworkTime::Instance().GetTimeUTC();
    if (SceneIsland* island = SceneIsland::instance) {
        if (eng::GameObject* player = island->player.get()) {
            const eng::Vector3 p = player->transform()->position();
            record.Position = {p.x, p.z};
        }
    }
}

}  // namespace Veldrin::Incendent
