#pragma once

#include <cstdint>

#include "engine/fx/Observable.h"
#include "engine/fx/TimeKind.h"

namespace eng {

// Streams driven by the frame. Each emits a count from 0. The every-frame streams start with the frame
// after the subscription; a timer counts from the moment of its subscription and, when frames come
// late, emits every tick it owes in that frame, so that counts follow the clock and not the frame rate.
class Observables {
public:
    Observables() = delete;

    // After the components' updates (with the tweens), once a frame.
    static Observable<std::int64_t> EveryUpdate();
    // After the components' LateUpdate, once a frame.
    static Observable<std::int64_t> EveryLateUpdate();
    // Every fixed step (none while the game is paused).
    static Observable<std::int64_t> EveryFixedUpdate();
    // Every `period` seconds; a period of 0 or less emits once a frame.
    static Observable<std::int64_t> Interval(float period, TimeKind time = TimeKind::Game);
    // Once, `due` seconds after subscribing, and then ends.
    static Observable<std::int64_t> Timer(float due, TimeKind time = TimeKind::Game);
    // At `due` seconds, then every `period` seconds.
    static Observable<std::int64_t> Timer(float due, float period, TimeKind time = TimeKind::Game);
    // Once, `frames` frames after subscribing, and then ends.
    static Observable<std::int64_t> TimerFrame(int frames);
};

}  // namespace eng
