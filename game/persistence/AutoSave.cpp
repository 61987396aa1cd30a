#include "game/persistence/AutoSave.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/core/MyDebug.h"
#include "game/core/WorldEvents.h"
#include "game/economy/EconomyEventRecords.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(AutoSave, eng::Component)

namespace {

std::function<double()>& testClock() {
    static std::function<double()> clock;
    return clock;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { testClock() = {}; }), true);

}  // namespace

void AutoSave::reflect(eng::Reflector& r) {
    r.field("saveManager", &AutoSave::saveManager);
    r.method("Load", &AutoSave::Load);
}

void AutoSave::setClockForTests(std::function<double()> clock) {
    testClock() = std::move(clock);
}

double AutoSave::now() {
    // Real time since start-up: a change of the wall clock neither blocks saves nor lets a burst
    // through.
    return testClock() ? testClock()() : eng::Time::realtimeAsDouble();
}

void AutoSave::Load() {
    lastSave_ = now();
    dropped_ = false;
    isInit_ = true;
    registerListeners();
}

void AutoSave::registerListeners() {
    if (registered_) {
        return;
    }
    registered_ = true;
    // Quest records exist but no quest engine raises them yet; they are heard all the same.
    Events& events = Events::instance();
    events.AddListener(this, &AutoSave::OnTameNewPet);
    events.AddListener(this, &AutoSave::OnItemUpdateCount);
    events.AddListener(this, &AutoSave::OnItemUpdateDurability);
    events.AddListener(this, &AutoSave::OnItemDelete);
    events.AddListener(this, &AutoSave::OnItemEqip);
    events.AddListener(this, &AutoSave::OnCompleteQuest);
    events.AddListener(this, &AutoSave::OnClaimQuest);
    events.AddListener(this, &AutoSave::OnOfferBuy);
    events.AddListener(this, &AutoSave::OnTamePetDie);
    events.AddListener(this, &AutoSave::OnTamePetResurrect);
    events.AddListener(this, &AutoSave::OnUpdateBalance);
}

void AutoSave::unregisterListeners() {
    if (!registered_) {
        return;
    }
    registered_ = false;
    Events& events = Events::instance();
    events.RemoveListener(this, &AutoSave::OnTameNewPet);
    events.RemoveListener(this, &AutoSave::OnItemUpdateCount);
    events.RemoveListener(this, &AutoSave::OnItemUpdateDurability);
    events.RemoveListener(this, &AutoSave::OnItemDelete);
    events.RemoveListener(this, &AutoSave::OnItemEqip);
    events.RemoveListener(this, &AutoSave::OnCompleteQuest);
    events.RemoveListener(this, &AutoSave::OnClaimQuest);
    events.RemoveListener(this, &AutoSave::OnOfferBuy);
    events.RemoveListener(this, &AutoSave::OnTamePetDie);
    events.RemoveListener(this, &AutoSave::OnTamePetResurrect);
    events.RemoveListener(this, &AutoSave::OnUpdateBalance);
}

void AutoSave::OnEnable() {
    // A disable drops the listeners; an armed autosave that comes back hears the events again.
    if (isInit_) {
        registerListeners();
    }
}

void AutoSave::OnDisable() {
    unregisterListeners();
    // The end-of-frame routine ends with the disable: what it would have saved is saved now, while
    // the region is still there.
    flushRoutine_ = {};
    if (pending_ != Pending::None && SceneIsland::instance) {
        flush();
    }
    pending_ = Pending::None;
}

void AutoSave::OnOfferBuy(EventOfferBuy&) {
    // The records only: the throttle window is left as it is.
    request(Pending::Records);
}

void AutoSave::OnUpdateBalance(EventUpdateBalance&) {
    // A change inside a save generation commits there with what it paid for or granted; a second
    // full save of the same things would only cost the frame.
    if (Veldrin::SaveGeneration::isOpen()) {
        return;
    }
    MyDebug::Log("Balance Save");
    saveNow();
}

void AutoSave::throttledSave() {
    if (MyPlayer::instance().inMenu()) {
        return;
    }
    const double t = now();
    if (t - lastSave_ >= MIN_TIME) {
        lastSave_ = t;
        dropped_ = false;
        request(Pending::Game);
    } else {
        dropped_ = true;
    }
}

void AutoSave::saveNow() {
    lastSave_ = now();
    dropped_ = false;
    request(Pending::Game);
}

void AutoSave::Update() {
    // An event the window dropped is saved once when the window ends, unless a menu stops play then.
    if (!dropped_ || now() - lastSave_ < MIN_TIME || MyPlayer::instance().inMenu()) {
        return;
    }
    lastSave_ = now();
    dropped_ = false;
    request(Pending::Game);
}

void AutoSave::request(Pending kind) {
    if (static_cast<int>(kind) > static_cast<int>(pending_)) {
        pending_ = kind;
    }
    if (!flushRoutine_ || flushRoutine_.done()) {
        flushRoutine_ = StartCoroutine(FlushAtEndOfFrame());
    }
}

eng::Routine AutoSave::FlushAtEndOfFrame() {
    co_await eng::WaitForEndOfFrame{};
    flush();
}

void AutoSave::flush() {
    const Pending kind = std::exchange(pending_, Pending::None);
    SaveManager* target = manager();
    if (kind == Pending::None) {
        return;
    }
    if (!target) {
        eng::Log::warning("AutoSave on \"" + gameObject()->name() +
                          "\": no save manager, the save is skipped");
        return;
    }
    if (kind == Pending::Game) {
        target->SaveGame();
    } else {
        target->SaveSceneData();
    }
}

SaveManager* AutoSave::manager() {
    if (!saveManager) {
        saveManager = eng::Ref<SaveManager>(gameObject()->GetComponent<SaveManager>());
    }
    return saveManager.get();
}
