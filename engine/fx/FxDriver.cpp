#include "engine/fx/FxDriver.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/TweenCore.h"

namespace eng::detail {

void reportCallbackFailure(const char* what) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string(what) + " threw: " + e.what());
    } catch (...) {
        Log::error(std::string(what) + " threw");
    }
}

float secondsOrZero(float seconds, const char* what) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::warning(std::string(what) + ": " + std::to_string(seconds) +
                     " is not a number of seconds; 0 is used");
        return 0;
    }
    return seconds;
}

FxDriver::FxDriver() {
    Engine::addResetHook([this] { clear(); });
}

FxDriver& FxDriver::get() {
    static FxDriver driver;
    driver.attach();
    return driver;
}

namespace {
// Made at start-up, so that its reset hook is in place before any reset runs.
[[maybe_unused]] const bool driverMade = (FxDriver::get(), true);
}  // namespace

void FxDriver::attach() {
    if (!Engine::exists()) {
        return;
    }
    Engine* engine = &Engine::instance();
    if (engine == engine_ && !token_.expired()) {
        return;
    }
    if (engine_ != nullptr) {
        clear();  // what ran on the engine before belongs to a world that is gone
    }
    engine_ = engine;
    auto token = std::make_shared<int>(0);
    token_ = token;
    // A hook of an engine this driver has since left does nothing.
    auto ours = [this, token] { return token_.lock() == token; };
    engine->addPhaseHook(FramePhase::FixedStep, [this, ours] {
        if (ours()) {
            runTicks(TickPhase::Fixed);
        }
    });
    engine->addPhaseHook(FramePhase::Tweens, [this, ours] {
        if (ours()) {
            frameUpdate();
        }
    });
    engine->addPhaseHook(FramePhase::LateUpdate, [this, ours] {
        if (ours()) {
            runTicks(TickPhase::Late);
        }
    });
}

void FxDriver::addTween(std::shared_ptr<TweenCore> tween) {
    tweens_.push_back(std::move(tween));
}

void FxDriver::addTick(TickPhase phase, std::shared_ptr<DisposeState> state, std::function<void()> run) {
    if (!state || state->disposed()) {
        return;
    }
    ticks_[static_cast<int>(phase)].push_back(std::make_shared<Tick>(Tick{std::move(state), std::move(run)}));
}

void FxDriver::watch(const std::shared_ptr<DisposeState>& state) {
    watched_.push_back(state);
}

void FxDriver::clear() {
    // Destructors of what the callbacks hold may reach back here: empty the lists first.
    auto tweens = std::move(tweens_);
    tweens_.clear();
    for (auto& list : ticks_) {
        auto ticks = std::move(list);
        list.clear();
        for (auto& tick : ticks) {
            tick->state->abandon();
        }
    }
    watched_.clear();
}

void FxDriver::frameUpdate() {
    sweep();
    stepTweens(Time::deltaTime(), Time::unscaledDeltaTime());
    runTicks(TickPhase::Update);
}

void FxDriver::stepTweens(float gameDelta, float realDelta) {
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> tween = tweens_[i];
        if (tween->killed || tween->nested || tween->paused) {
            continue;
        }
        if (tween->target.gone()) {
            tween->killed = true;  // no callbacks: they may well touch the destroyed object
            continue;
        }
        const double delta = tween->time == TimeKind::Game ? gameDelta : realDelta;
        if (!guarded("a tween", [&] { tween->advance(delta); })) {
            tween->killed = true;  // a setter that throws would throw every frame
        }
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

void FxDriver::runTicks(TickPhase phase) {
    auto& list = ticks_[static_cast<int>(phase)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tick> tick = list[i];
        if (tick->state->live()) {
            guarded("a stream", tick->run);
        }
    }
    std::erase_if(list, [](const std::shared_ptr<Tick>& t) { return t->state->disposed(); });
}

void FxDriver::sweep() {
    // Disposing runs actions, which may tie new disposables: sweep a list nobody else touches.
    std::vector<std::shared_ptr<DisposeState>> list = std::move(watched_);
    watched_.clear();
    std::erase_if(list, [](const std::shared_ptr<DisposeState>& state) { return !state->live(); });
    list.insert(list.end(), watched_.begin(), watched_.end());
    watched_ = std::move(list);
}

}  // namespace eng::detail
