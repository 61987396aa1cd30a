#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class EventTameNewPet;
class EventItemUpdateCount;
class EventItemUpdateDurability;
class EventItemDelete;
class EventItemEqip;
class EventCompleteQuest;
class EventClaimQuest;
class EventOfferBuy;
class EventTamePetDie;
class EventTamePetResurrect;
class EventUpdateBalance;
class SaveManager;

// Saves the game when something worth keeping happens; sits beside the region's save manager.
// Frequent events (item counts, wear, equipment) save at most once per MIN_TIME seconds; rare ones
// save at once. A save never runs inside the raise of its event: it is done once at the end of the
// frame, after the operation that raised it has finished. A wallet change made inside a save generation
// is not saved again: that generation commits it with what it paid for or granted.
class AutoSave : public eng::Component {
    ENGINE_COMPONENT(AutoSave)
public:
    static void reflect(eng::Reflector& r);

    // The least time between two throttled saves, in seconds.
    static constexpr double MIN_TIME = 30.0;

    // Performs the saves; when not set in the scene, the save manager on the same object.
    eng::Ref<SaveManager> saveManager;

    // Arms autosave; called by the save manager at the end of every load and new game.
    void Load();

    // The monotonic clock the throttle runs on (seconds); the engine's real-time clock unless a test
    // sets another. Reset with the engine.
    static void setClockForTests(std::function<double()> clock);

    // Clock reading of the last save made or armed; a throttled event is remembered while it is
    // inside the window that started there.
    double lastSave() const { return lastSave_; }
    bool isInit() const { return isInit_; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class Pending { None = 0, Records = 1, Game = 2 };

    void OnTameNewPet(EventTameNewPet&) { throttledSave(); }
    void OnItemUpdateCount(EventItemUpdateCount&) { throttledSave(); }
    void OnItemUpdateDurability(EventItemUpdateDurability&) { throttledSave(); }
    void OnItemDelete(EventItemDelete&) { throttledSave(); }
    void OnItemEqip(EventItemEqip&) { throttledSave(); }
    void OnCompleteQuest(EventCompleteQuest&) { saveNow(); }
    void OnClaimQuest(EventClaimQuest&) { saveNow(); }
    void OnOfferBuy(EventOfferBuy&);
    void OnTamePetDie(EventTamePetDie&) { saveNow(); }
    void OnTamePetResurrect(EventTamePetResurrect&) { saveNow(); }
    void OnUpdateBalance(EventUpdateBalance&);

    void registerListeners();
    void unregisterListeners();
    void throttledSave();
    void saveNow();
    // Asks for a save of at least `kind` at the end of this frame.
    void request(Pending kind);
    eng::Routine FlushAtEndOfFrame();
    void flush();
    SaveManager* manager();
    static double now();

    double lastSave_ = 0;
    bool isInit_ = false;
    bool registered_ = false;
    // A throttled event fell inside the window; it is saved once when the window ends.
    bool dropped_ = false;
    Pending pending_ = Pending::None;
    eng::RoutineHandle flushRoutine_;
};
