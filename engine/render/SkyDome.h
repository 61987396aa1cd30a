#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// The sky and its time of day: an hour that runs with the physics steps so that one day takes
// `dayLength` real minutes, the day count of its date, and a notification each time the hour passes
// midnight. The game holds the clock (`progressTime`) while a menu is open.
class SkyDome : public Component {
    ENGINE_COMPONENT(SkyDome)
public:
    static void reflect(Reflector& r);

    // Hour of the day in [0, 24).
    float hour = 12;
    // Days since 0001-01-01: the date of the sky's cycle.
    std::int64_t day = 0;
    // Real minutes one day takes; 0 or less holds the clock.
    float dayLength = 24;
    // False holds the clock where it is.
    bool progressTime = true;

    // The clouds and the haze, which the weather fades: how bright and how dense the clouds are, how
    // sharp their edges (1 soft and wide, higher crisp and few), and how foggy the air, 0 to 1.
    float cloudBrightness = 1;
    float cloudDensity = 0.5f;
    float cloudSharpness = 1;
    float atmosphereFogginess = 0;

    // The first enabled sky in the loaded scenes; null when none.
    static SkyDome* main();

    // Sets the hour, wrapped into [0, 24); a value that is not a number is refused with a warning.
    // Setting the hour never tells a new day: only the clock passing midnight does.
    void SetHour(float value);
    // Moves the clock on by `seconds` of step time, telling each midnight passed.
    void advance(float seconds);

    // Called once for every midnight the clock passes, in the order added; the returned id removes it.
    int addDayListener(std::function<void()> listener);
    void removeDayListener(int id);

    void FixedUpdate() override;

private:
    struct DayListener {
        int id;
        std::function<void()> call;
    };
    std::vector<DayListener> dayListeners_;
    int nextListenerId_ = 1;
};

}  // namespace eng
