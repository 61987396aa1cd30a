#include "game/animals/PetTimerChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/Observables.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PetRessurectionTimer.h"
#include "game/core/Events.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/quests/QuestSave.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PetTimerChecker, eng::Component,
                                "PetTimerChecker")

namespace Veldrin::Interface::Game::Pet {

namespace {

using Veldrin::Save::PetResurrectionTimersCollection;

constexpr std::size_t kSlots = SaveController::kSlotCount;

// No time server answers with a moment before this: an end earlier than it was counted from the
// clock's "unknown" reading, and only its length means anything.
const plat::DateTime kClockKnownSince{2000, 1, 1, 0, 0, 0, 0, plat::DateTimeKind::Utc};

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { PetTimerChecker::instance = nullptr; }), true);

// Three lists, whatever the file held: a hand-edited or older file may have more or fewer.
void threeLists(PetResurrectionTimersCollection& timers) {
    if (!timers.Timers) {
        timers.Timers.emplace();
    }
    const std::size_t had = timers.Timers->size();
    if (had != kSlots && had != 0) {
        eng::Log::warning("PetTimerChecker: the timers file holds " + std::to_string(had) +
                          " slot lists, not " + std::to_string(kSlots) +
                          (had > kSlots ? "; the extra ones are dropped" : "; the missing ones start empty"));
    }
    timers.Timers->resize(kSlots);
}

std::vector<PetRessurectionTimer>* slotList(PetResurrectionTimersCollection* timers) {
    const int slot = SaveController::CurrentSlot();
    if (!timers || !timers->Timers || slot < 0 || slot >= static_cast<int>(kSlots)) {
        return nullptr;
    }
    return &(*timers->Timers)[static_cast<std::size_t>(slot)];
}

std::shared_ptr<NPCTemplate> species(const std::string& name) {
    const auto npcs = ParseObjects::instance().npcs();
    return npcs ? npcs->GetTemplateByName(name) : nullptr;
}

plat::TimeSpan waitOf(const NPCTemplate& t) {
    return plat::TimeSpan{static_cast<std::int64_t>(
        std::llround(static_cast<double>(std::max(t.tame.ResTime, 0.0f)) * plat::TimeSpan::ticksPerSecond))};
}

std::optional<plat::TimeSpan> waitOf(const std::string& name) {
    const std::shared_ptr<NPCTemplate> t = species(name);
    return t ? std::optional(waitOf(*t)) : std::nullopt;
}

// The whole waiting time of a species' countdown; none for a species the definitions lack.
std::optional<plat::TimeSpan> waitOf(const std::string& name);

// A timer started before the clock was known gets its end once it is: its whole waiting time from
// that first known moment, so no pet comes back early, nor for free. A stored length outside 0 to the
// species' waiting time (a hand-edited file) is its whole waiting time. True when it had to.
bool settle(PetRessurectionTimer& timer, const plat::DateTime& now) {
    if (timer.EndTime >= kClockKnownSince) {
        return false;
    }
    plat::TimeSpan length = timer.EndTime - NISTDate::UTC_TIME;
    if (const auto wait = waitOf(timer.DinoName); wait && (length < plat::TimeSpan{} || *wait < length)) {
        eng::Log::warning("PetTimerChecker: the countdown of " + timer.DinoName +
                          " was stored with a length its species does not have; it waits its whole time");
        length = *wait;
    }
    timer.EndTime = now + length;
    return true;
}

// A settled end is within the waiting time already, so only an end that needed no settling is bounded.
// An end further off than the species' whole waiting time (a hand-edited file, or a clock that ran
// ahead when it was written) comes nearer, to that time from now. True when it had to.
bool bound(PetRessurectionTimer& timer, const plat::DateTime& now) {
    const auto wait = waitOf(timer.DinoName);
    if (!wait || timer.EndTime <= now + *wait + plat::TimeSpan::fromSeconds(1)) {
        return false;
    }
    eng::Log::warning("PetTimerChecker: the countdown of " + timer.DinoName + " ended at " +
                      timer.EndTime.toXmlString() + ", further off than its species waits; it ends " +
                      (now + *wait).toXmlString());
    timer.EndTime = now + *wait;
    return true;
}

std::string twoDigits(std::int64_t n) {
    return n <= 9 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

void PetTimerChecker::reflect(eng::Reflector& r) {
    r.method("Save", &PetTimerChecker::Save).method("CheckTimers", &PetTimerChecker::CheckTimers);
}

void PetTimerChecker::Awake() {
    instance = this;
    ownScene_ = gameObject() ? gameObject()->scene() : nullptr;
    unloadCallback_ = eng::Engine::instance().scenes().sceneUnloaded.add(
        [this](eng::Scene& scene) { OnSceneUnloaded(scene); });
    LoarTimers();
    // Real time: the pets come back while the game is paused behind a window too.
    eng::Observables::Interval(1, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) { CheckTimers(); })
        .AddTo(this)
        .AddTo(interval_);
}

void PetTimerChecker::OnEnable() {
    Events::instance().AddListener(this, &PetTimerChecker::OnTamePetDie);
}

void PetTimerChecker::OnDisable() {
    Events::instance().RemoveListener(this, &PetTimerChecker::OnTamePetDie);
}

void PetTimerChecker::OnDestroy() {
    stopChecking();
    if (instance == this) {
        instance = nullptr;
    }
}

void PetTimerChecker::OnApplicationPause(bool /*paused*/) {
    Save();
}

void PetTimerChecker::OnApplicationQuit() {
    // Every change of the timers is written when it is made; the quit's one commit holds them with the
    // pets (the game's full save).
    Veldrin::Incendent::QuestSave::CommitAtQuit();
    interval_.Dispose();
}

void PetTimerChecker::OnSceneUnloaded(eng::Scene& scene) {
    // A region or another UI scene going leaves the pets' countdowns running.
    if (&scene == ownScene_) {
        stopChecking();
    }
}

void PetTimerChecker::stopChecking() {
    interval_.Dispose();
    if (unloadCallback_ != 0 && eng::Engine::exists()) {
        eng::Engine::instance().scenes().sceneUnloaded.remove(unloadCallback_);
    }
    unloadCallback_ = 0;
}

void PetTimerChecker::OnTamePetDie(EventTamePetDie& e) {
    if (AddTimer(e.Template)) {
        Save();
    }
}

void PetTimerChecker::LoarTimers() {
    Timers = ParseObjects::instance().TimerResPetCollection();
    if (!Timers) {
        Timers = std::make_shared<PetResurrectionTimersCollection>();
    }
    threeLists(*Timers);
}

void PetTimerChecker::Save() {
    if (Timers) {
        ParseObjects::instance().TimerResPetCollection(Timers);
    }
}

void PetTimerChecker::ClearSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(kSlots)) {
        eng::Log::warning("PetTimerChecker: no timers cleared for slot " + std::to_string(slot) +
                          ", which does not exist");
        return;
    }
    ParseObjects& registry = ParseObjects::instance();
    std::shared_ptr<PetResurrectionTimersCollection> timers =
        instance && instance->Timers ? instance->Timers : registry.TimerResPetCollection();
    if (!timers) {
        timers = std::make_shared<PetResurrectionTimersCollection>();
    }
    threeLists(*timers);
    (*timers->Timers)[static_cast<std::size_t>(slot)].clear();
    registry.TimerResPetCollection(timers);
}

PetRessurectionTimer* PetTimerChecker::AddTimer(const std::shared_ptr<NPCTemplate>& species) {
    if (!species) {
        return nullptr;
    }
    std::vector<PetRessurectionTimer>* timers = slotList(Timers.get());
    if (!timers) {
        eng::Log::warning("PetTimerChecker: no timer for " + species->name +
                          ": no save slot is being played");
        return nullptr;
    }
    auto kept = std::find_if(timers->begin(), timers->end(),
                             [&](const PetRessurectionTimer& t) { return t.DinoName == species->name; });
    if (kept != timers->end()) {
        return &*kept;
    }
    PetRessurectionTimer timer;
    timer.EndTime = MyNetworkTime::Instance().GetTimeUTC() + waitOf(*species);
    timer.DinoName = species->name;
    timers->push_back(std::move(timer));
    return &timers->back();
}

void PetTimerChecker::DeleteTimer(const std::string& dinoName) {
    if (std::vector<PetRessurectionTimer>* timers = slotList(Timers.get())) {
        std::erase_if(*timers, [&](const PetRessurectionTimer& t) { return t.DinoName == dinoName; });
    }
}

plat::TimeSpan PetTimerChecker::LeftTime(const std::shared_ptr<NPCTemplate>& species) {
    // Only a dead pet waits: asking about a living one must not start it a countdown that kills it.
    if (!species || !MyPlayer::instance().petCollection.isDie(species->name)) {
        return {};
    }
    const std::size_t had = slotList(Timers.get()) ? slotList(Timers.get())->size() : 0;
    PetRessurectionTimer* timer = AddTimer(species);
    if (!timer) {
        return {};
    }
    const MyNetworkTime& clock = MyNetworkTime::Instance();
    const plat::DateTime now = clock.GetTimeUTC();
    const bool settled = clock.isNetworkTime && (settle(*timer, now) || bound(*timer, now));
    const plat::TimeSpan left = timer->EndTime - now;
    if (settled || slotList(Timers.get())->size() != had) {
        Save();
    }
    return left;
}

void PetTimerChecker::CheckTimers() {
    std::vector<PetRessurectionTimer>* timers = slotList(Timers.get());
    if (!timers) {
        return;
    }
    // Until the slot's records are in, the tamed table is not the slot's: a due timer would find its
    // species untamed and go without bringing it back.
    if (const SaveManager* manager = SaveManager::instance(); manager && !manager->isLoaded()) {
        return;
    }
    const MyNetworkTime& clock = MyNetworkTime::Instance();
    const bool known = clock.isNetworkTime;
    const plat::DateTime now = clock.GetTimeUTC();
    PlayerPetCollection& pets = MyPlayer::instance().petCollection;
    std::vector<std::string> due;
    bool settled = false;
    for (PetRessurectionTimer& timer : *timers) {
        if (known && (settle(timer, now) || bound(timer, now))) {
            settled = true;
        }
        if (known && now > timer.EndTime) {
            due.push_back(timer.DinoName);
        } else if (pets.GetHP(timer.DinoName) > 0) {
            pets.SetHP(timer.DinoName, 0);  // a running timer keeps its species dead
        }
    }
    if (due.empty()) {
        if (settled) {
            Save();
        }
        return;
    }
    // Off the list before the pets come back, so that what hears the revival finds no timer; the
    // revival and the emptier list are written in one commit.
    SaveGeneration generation;
    std::erase_if(*timers, [&](const PetRessurectionTimer& t) {
        return std::find(due.begin(), due.end(), t.DinoName) != due.end();
    });
    for (const std::string& name : due) {
        const std::shared_ptr<NPCTemplate> t = species(name);
        if (!t) {
            eng::Log::warning("PetTimerChecker: the timer of " + name +
                              ", a species the definitions lack, ran out");
        } else if (!pets.isTame(name)) {
            eng::Log::warning("PetTimerChecker: the timer of " + name + ", which is not tamed, ran out");
        } else {
            pets.Resurrect(t);
        }
    }
    Save();
}

std::string PetTimerChecker::TimerFormat(plat::TimeSpan span) {
    const std::int64_t seconds = std::max<std::int64_t>(0, span.ticks / plat::TimeSpan::ticksPerSecond);
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

}  // namespace Veldrin::Interface::Game::Pet
