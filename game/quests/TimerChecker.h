#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Disposable.h"
#include "game/quests/TimerCollection.h"
#include "game/quests/TimerDataModel.h"
#include "platform/text/Guid.h"

namespace Veldrin::Timer {

// Keeps the play-time stopwatches of the current save slot: every second of real time (menus that
// stop the game's clock included) while the application runs, each timer of that slot gains 1.0;
// the other slots' timers stay as they are. The timers are saved on every pause notification and
// at quit. Each slot also has one game-start timer, which gates the start of quests.
class TimerChecker : public eng::Component {
    ENGINE_COMPONENT(TimerChecker)
public:
    static void reflect(eng::Reflector& r);

    // The live checker, or null.
    static TimerChecker* instance();

    // Appends a new timer at 0 to the slot's list and returns its id; the empty id, with a log line,
    // when no slot is being played.
    plat::Guid AddTimer();
    // Removes the first timer with the id; nothing when there is none.
    void RemoveTimer(const plat::Guid& guid);
    // The first timer of the slot with the id, or null.
    TimerDataModel* GetTimer(const plat::Guid& guid);
    void ZeroTimer(const plat::Guid& guid);
    // True once the timer has counted past `limit` seconds (equal is not past); nothing when no timer
    // of the slot has the id.
    std::optional<bool> CheckTimer(const plat::Guid& guid, float limit);
    // `limit` minus the timer's count.
    float LeftTime(const plat::Guid& guid, float limit);
    // The timer's count.
    float ProceedTimer(const plat::Guid& guid);
    // Starts the slot's game-start timer again at 0, dropping the one it had.
    void AddGameStartTimer();
    // Whether the current slot has its game-start timer; `slot` is not used.
    bool CheckInitStartTimer(int slot);
    // Takes the registry's timers; fills in what a file without them lacks.
    void LoarTimers();
    // Hands the timers to the registry, which writes the file at once.
    void Save();

    std::shared_ptr<TimerCollection> Timers;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // The current slot's list; null when no slot 0 to 2 is being played.
    std::vector<TimerDataModel>* slotTimers();
    void Tick();

    eng::CompositeDisposable _subscriptions;
};

}  // namespace Veldrin::Timer
