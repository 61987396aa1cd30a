#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {
class Engine;
}

namespace eng::detail {

class DisposeState;
class TweenCore;

// Logs the exception being handled, naming what threw; out of line so that guards stay small.
[[gnu::cold, gnu::noinline]] void reportCallbackFailure(const char* what);

// A callback that throws is logged and the frame goes on, as with a component's hooks.
template <class Fn>
bool guarded(const char* what, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        reportCallbackFailure(what);
        return false;
    }
}

// A caller's time in seconds: a negative, infinite or NaN one is a mistake, warned of with `what`,
// and counts as 0.
float secondsOrZero(float seconds, const char* what);

// Where in the frame a stream's work runs: every fixed step, after the updates (with the tweens), or
// after LateUpdate.
enum class TickPhase { Fixed, Update, Late, Count };

// Runs the tweens and the frame-driven streams of the running engine from its frame hooks. There is
// one per process; it follows the engine: when the engine it ran on is gone, what it held goes too.
class FxDriver {
public:
    // The driver, hooked into the running engine (if there is one).
    static FxDriver& get();

    void addTween(std::shared_ptr<TweenCore> tween);
    // The tweens made here, in the order they were made, that `match` accepts: a kill by target asks
    // this of every tween there is, and holds just those it reaches.
    template <class Match, class Fn>
    void forEachTopTween(Match&& match, Fn&& fn) {
        const std::size_t count = tweens_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!match(static_cast<const TweenCore&>(*tweens_[i]))) {
                continue;
            }
            std::shared_ptr<TweenCore> t = tweens_[i];
            fn(*t);
        }
    }

    // Calls `run` at its phase of every frame until `state` is disposed; a tick added while its phase
    // runs starts with the next pass.
    void addTick(TickPhase phase, std::shared_ptr<DisposeState> state, std::function<void()> run);
    // Disposables tied to objects: held and checked once a frame, so that they end soon after their
    // owner, even those nothing else holds (an action to run when the owner goes).
    void watch(const std::shared_ptr<DisposeState>& state);

    // Drops every tween and stream without calling anything.
    void clear();

    // One pass of the tweens on the given frame times; the frame hooks call it.
    void stepTweens(float gameDelta, float realDelta);
    std::size_t tweenCount() const { return tweens_.size(); }

private:
    struct Tick {
        std::shared_ptr<DisposeState> state;
        std::function<void()> run;
    };

    FxDriver();
    void attach();
    void runTicks(TickPhase phase);
    void sweep();
    void frameUpdate();

    Engine* engine_ = nullptr;
    std::weak_ptr<int> token_;  // lives as long as the hooks registered with engine_
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<Tick>> ticks_[static_cast<int>(TickPhase::Count)];
    std::vector<std::shared_ptr<DisposeState>> watched_;
};

}  // namespace eng::detail
