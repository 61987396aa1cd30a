#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Runs work handed over from any thread on the main thread: a process-wide queue drained every 0.1 s of
// real time by the one live component. Also where focus and quit notifications enter the game.
class DoOnMainThread : public eng::Component {
    ENGINE_COMPONENT(DoOnMainThread)
public:
    using Action = std::function<void()>;

    // Any thread. A null action is reported at once and skipped when its turn comes.
    static void AddAction(Action action);
    // Any thread: drops everything queued.
    static void Clear();
    // Any thread: how many actions wait.
    static std::size_t PendingCount();

    static constexpr float kDrainInterval = 0.1f;

    static void reflect(eng::Reflector&) {}
    void Awake() override;
    void OnEnable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    eng::Routine Drain();
    // One pass: runs the queue until it is empty or an action throws.
    static void RunPass();

    bool duplicate_ = false;
};
