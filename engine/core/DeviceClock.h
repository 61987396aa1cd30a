#pragma once

#include <chrono>

namespace eng {

// The device's wall clock (UTC). Every read of the machine's date goes through here, so that a
// script can move the device's date the way a player may set their phone's clock.
class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint now();
    // From now on the clock reads `time` plus the real (unscaled) engine time that passes after the
    // call: a set clock then moves with the frames, as the network clock of a script does.
    static void set(TimePoint time);
    // Back to the machine's clock.
    static void reset();
};

}  // namespace eng
