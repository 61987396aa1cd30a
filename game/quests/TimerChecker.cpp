#include "game/quests/TimerChecker.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/fx/Observables.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveManager.h"
#include "game/quests/QuestSave.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Timer::TimerChecker, eng::Component, "TimerChecker")

namespace Veldrin::Timer {

namespace {

constexpr std::size_t kSlots = SaveController::kSlotCount;

eng::Ref<TimerChecker>& live() {
    static eng::Ref<TimerChecker> checker;
    return checker;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { live() = {}; }), true);

}  // namespace

void TimerChecker::reflect(eng::Reflector& r) {
    r.method("AddGameStartTimer", &TimerChecker::AddGameStartTimer);
    r.method("Save", &TimerChecker::Save);
}

TimerChecker* TimerChecker::instance() {
    return live().get();
}

void TimerChecker::Awake() {
    live() = eng::Ref<TimerChecker>(this);
}

void TimerChecker::Start() {
    // A new game started before this first frame may have loaded them already.
    if (!Timers) {
        LoarTimers();
    }
    eng::Observables::Interval(1, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) { Tick(); })
        .AddTo(this)
        .AddTo(_subscriptions);
    // A game running in a slot without its game-start timer would never start a quest.
    const SaveManager* manager = SaveManager::instance();
    if (manager && manager->isLoaded() && slotTimers() &&
        !CheckInitStartTimer(SaveController::CurrentSlot())) {
        AddGameStartTimer();
    }
}

void TimerChecker::OnApplicationPause(bool /*paused*/) {
    Save();
}

void TimerChecker::OnApplicationQuit() {
    // With the quest state and the log of the same moment, in the quit's one commit.
    Veldrin::Incendent::QuestSave::CommitAtQuit();
    _subscriptions.Dispose();
}

void TimerChecker::Tick() {
    if (std::vector<TimerDataModel>* timers = slotTimers()) {
        for (TimerDataModel& timer : *timers) {
            timer.Ticks += 1.0f;
        }
    }
}

std::vector<TimerDataModel>* TimerChecker::slotTimers() {
    const int slot = SaveController::CurrentSlot();
    if (slot < 0 || slot >= static_cast<int>(kSlots)) {
        return nullptr;
    }
    if (!Timers) {
        LoarTimers();
    }
    return &(*Timers->Timers)[static_cast<std::size_t>(slot)];
}

void TimerChecker::LoarTimers() {
    Timers = ParseObjects::instance().TimerCollection();
    if (!Timers) {
        Timers = std::make_shared<TimerCollection>();
    }
    if (!Timers->Timers) {
        Timers->Timers.emplace();
    }
    // A hand-edited file may hold fewer slots; the missing ones start empty.
    if (Timers->Timers->size() < kSlots) {
        Timers->Timers->resize(kSlots);
    }
    if (Timers->GamestartTimers.size() < kSlots) {
        Timers->GamestartTimers.resize(kSlots);
    }
}

void TimerChecker::Save() {
    if (Timers) {
        ParseObjects::instance().TimerCollection(Timers);
    }
}

plat::Guid TimerChecker::AddTimer() {
    std::vector<TimerDataModel>* timers = slotTimers();
    if (!timers) {
        eng::Log::warning("TimerChecker: no timer made: no save slot is being played (slot " +
                          std::to_string(SaveController::CurrentSlot()) + ")");
        return {};
    }
    TimerDataModel timer;
    timer.StartTime = MyNetworkTime::Instance().GetTimeUTC();
    timer.Guid = plat::Guid::newGuid();
    timers->push_back(timer);
    return timer.Guid;
}

TimerDataModel* TimerChecker::GetTimer(const plat::Guid& guid) {
    std::vector<TimerDataModel>* timers = slotTimers();
    if (!timers) {
        return nullptr;
    }
    auto it =
        std::find_if(timers->begin(), timers->end(), [&](const TimerDataModel& t) { return t.Guid == guid; });
    return it == timers->end() ? nullptr : &*it;
}

void TimerChecker::RemoveTimer(const plat::Guid& guid) {
    if (TimerDataModel* timer = GetTimer(guid)) {
        std::vector<TimerDataModel>& timers = *slotTimers();
        timers.erase(timers.begin() + (timer - timers.data()));
    }
}

void TimerChecker::ZeroTimer(const plat::Guid& guid) {
    if (TimerDataModel* timer = GetTimer(guid)) {
        timer->Ticks = 0;
    }
}

std::optional<bool> TimerChecker::CheckTimer(const plat::Guid& guid, float limit) {
    const TimerDataModel* timer = GetTimer(guid);
    if (!timer) {
        return std::nullopt;
    }
    return limit < timer->Ticks;
}

// A timer the state file knows but the timers file lost (the two are written at different moments)
// reads as not yet started: the whole time is left and nothing has run, so no quest fails for it.
float TimerChecker::LeftTime(const plat::Guid& guid, float limit) {
    const TimerDataModel* timer = GetTimer(guid);
    return timer ? limit - timer->Ticks : limit;
}

float TimerChecker::ProceedTimer(const plat::Guid& guid) {
    const TimerDataModel* timer = GetTimer(guid);
    return timer ? timer->Ticks : 0.0f;
}

void TimerChecker::AddGameStartTimer() {
    if (!slotTimers()) {
        eng::Log::warning("TimerChecker: no game-start timer: no save slot is being played");
        return;
    }
    const auto slot = static_cast<std::size_t>(SaveController::CurrentSlot());
    RemoveTimer(Timers->GamestartTimers[slot]);
    Timers->GamestartTimers[slot] = AddTimer();
}

bool TimerChecker::CheckInitStartTimer(int /*slot*/) {
    if (!slotTimers()) {
        return false;
    }
    // A timer read without its id must not pass for the missing game-start timer.
    const plat::Guid& id = Timers->GamestartTimers[static_cast<std::size_t>(SaveController::CurrentSlot())];
    return !id.isEmpty() && GetTimer(id) != nullptr;
}

}  // namespace Veldrin::Timer
