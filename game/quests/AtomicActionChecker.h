#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Disposable.h"
#include "game/quests/AtomicAction.h"
#include "game/quests/AtomicActionsLog.h"

namespace eng {
class DiContainer;
}

namespace Veldrin::Incendent {

class IncendentChecker;

// Holds the action log of the quest scene and takes the records the game reports. The log is the
// registry's own object; it is saved every 30 minutes of game time and at quit.
class AtomicActionChecker : public eng::Component {
    ENGINE_COMPONENT(AtomicActionChecker)
public:
    static void reflect(eng::Reflector& r);

    // The live checker, and the quest engine it was given.
    static inline AtomicActionChecker* Instance = nullptr;
    static inline IncendentChecker* incendentChecker = nullptr;

    // Seconds of game time between two saves of the log.
    static constexpr float kSaveInterval = 30.0f * 60.0f;

    std::shared_ptr<AtomicActionsLog> Log;

    // Appends a complete record to the current slot's list of the live log. Records reported before
    // the log is loaded wait and go in, in order, when it loads; none is lost. Never saves.
    static void AddAction(std::shared_ptr<AtomicAction> record);
    // A record of kind T at the player's position (x, z) and the network time, for AddAction.
    template <class T>
    static std::shared_ptr<T> Make() {
        auto record = std::make_shared<T>();
        stamp(*record);
        return record;
    }

    // The records reported while no log was loaded, oldest first.
    static std::vector<std::shared_ptr<AtomicAction>>& Pending();
    // The current slot's list of the live log; null when there is none or the slot is outside 0-2.
    static std::vector<std::shared_ptr<AtomicAction>>* CurrentSlotList();
    // Moves the waiting records into the live log's current slot (when there is one).
    static void FlushPending();

    // The container's call when the quest scene is set up: this is the live checker of that engine.
    void Init(IncendentChecker* checker);
    void inject(eng::DiContainer& container);
    // Log := the registry's log, then the waiting records go in.
    void LoadActions();
    // Hands the log to the registry, which writes its file at once.
    void SaveLog();
    // Empties the slot's list of the registry's log (a new game in that slot); a slot outside 0-2 is
    // refused with a line.
    static void ClearLog(int slot);

    void Start() override;
    void OnApplicationQuit() override;
    ~AtomicActionChecker() override;

private:
    static void stamp(AtomicAction& record);

    eng::CompositeDisposable _subscriptions;
};

}  // namespace Veldrin::Incendent
