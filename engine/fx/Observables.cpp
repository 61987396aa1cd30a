/*
 * Builds the streams that run on frames and clocks. Each call only wraps a lambda in an
 * Observable; subscribing runs it, and it registers a tick with FxDriver under the subscription's
 * own state, so disposing that state is what ends the tick. Counters and due times are created
 * inside the lambda, so two subscribers to one stream never share them.
 */
#include "engine/fx/Observables.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

using detail::TickPhase;

double now(TimeKind time) {
    return time == TimeKind::Game ? Time::timeAsDouble() : Time::realtimeAsDouble();
}

// Frame times add up in float steps: a tick due within this much has come.
constexpr double kReach = 1e-6;

Observable<std::int64_t> everyFrame(TickPhase phase) {
    return Observable<std::int64_t>([phase](const Observer<std::int64_t>& o) {
        const std::int64_t subscribed = Time::frameCount();
        auto count = std::make_shared<std::int64_t>(0);
        detail::FxDriver::get().addTick(phase, o.state, [o, subscribed, count, phase] {
            // A tick added in frame 10 may still be run in frame 10, so the frame check holds the
            // first value until frame 11. Fixed steps skip the check and count from the first step
            // run.
            if (phase == TickPhase::Fixed || Time::frameCount() > subscribed) {
                o.next((*count)++);
            }
        });
    });
}

// period < 0: once. A period of 0 ticks once a frame, since catching up on it would never end.
Observable<std::int64_t> timer(float due, float period, TimeKind time) {
    return Observable<std::int64_t>([due, period, time](const Observer<std::int64_t>& o) {
        struct Clock {
            double next;
            std::int64_t count = 0;
        };
        auto clock = std::make_shared<Clock>(Clock{now(time) + due});
        detail::FxDriver::get().addTick(TickPhase::Update, o.state, [o, clock, period, time] {
            const double t = now(time);
            // A subscriber may dispose the stream from inside next, so liveness is tested again
            // before each owed tick.
            while (o.live() && t + kReach >= clock->next) {
                o.next(clock->count++);
                if (period < 0) {
                    o.complete();
                    return;
                }
                if (period == 0) {
                    return;  // the due time stays behind: once every frame from now on
                }
                // Stepping from the due time, not from t, keeps lateness from adding up: with a
                // period of 0.5 and next at 0.5, a frame at 1.6 emits three times and leaves next
                // at 2.0.
                clock->next += period;
            }
        });
    });
}

}  // namespace

Observable<std::int64_t> Observables::EveryUpdate() {
    return everyFrame(TickPhase::Update);
}

Observable<std::int64_t> Observables::EveryLateUpdate() {
    return everyFrame(TickPhase::Late);
}

Observable<std::int64_t> Observables::EveryFixedUpdate() {
    return everyFrame(TickPhase::Fixed);
}

Observable<std::int64_t> Observables::Interval(float period, TimeKind time) {
    // The negated test catches NaN too. A negative period must not reach timer, which would take
    // it as a one-shot.
    if (!(period > 0)) {
        return everyFrame(TickPhase::Update);
    }
    return timer(period, period, time);
}

Observable<std::int64_t> Observables::Timer(float due, TimeKind time) {
    return timer(detail::secondsOrZero(due, "Observables::Timer"), -1, time);
}

Observable<std::int64_t> Observables::Timer(float due, float period, TimeKind time) {
    due = detail::secondsOrZero(due, "Observables::Timer");
    if (!(period > 0)) {
        Log::warning("Observables::Timer: a period of " + std::to_string(period) +
                     " s; it ticks once a frame");
        period = 0;
    }
    return timer(due, period, time);
}

Observable<std::int64_t> Observables::TimerFrame(int frames) {
    frames = std::max(frames, 0);
    return Observable<std::int64_t>([frames](const Observer<std::int64_t>& o) {
        const std::int64_t due = Time::frameCount() + frames;
        detail::FxDriver::get().addTick(TickPhase::Update, o.state, [o, due] {
            if (Time::frameCount() >= due) {
                // The condition stays true in later frames; complete disposes the state, and that
                // keeps the 0 from being sent again.
                o.next(0);
                o.complete();
            }
        });
    });
}

}  // namespace eng
