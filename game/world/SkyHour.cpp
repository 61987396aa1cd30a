/*
 * Advances the hour by game time each frame and counts midnights. Update works out the new hour,
 * setHour wraps it into one day, and days is raised for each midnight passed.
 */
#include "game/world/SkyHour.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(SkyHour, eng::Component)

void SkyHour::reflect(eng::Reflector& r) {
    r.field("hour", &SkyHour::hour)
        .field("dayLength", &SkyHour::dayLength)
        .field("sunrise", &SkyHour::sunrise)
        .field("sunset", &SkyHour::sunset)
        .field("progressTime", &SkyHour::progressTime);
}

SkyHour* SkyHour::instance() {
    return SceneSingleton<SkyHour>::find();
}

bool SkyHour::IsDay() const {
    return hour >= sunrise && hour < sunset;
}

void SkyHour::setHour(float value) {
    if (!std::isfinite(value)) {
        eng::Log::warning("SkyHour: hour " + std::to_string(value) + " is not a time of day; kept " +
                          std::to_string(hour));
        return;
    }
    hour = std::fmod(value, 24.0f);
    // fmod keeps the sign of its input, so -1 stays -1 and becomes 23 here.
    if (hour < 0) {
        hour += 24;
    }
}

void SkyHour::Update() {
    // Written as a negated comparison so that a dayLength that is not a number also holds the
    // clock.
    if (!progressTime || !(dayLength > 0) || !std::isfinite(hour)) {
        return;
    }
    // With dayLength 1440, one game second adds 24 / 1440 hours, which is one minute.
    const float advanced = hour + eng::Time::deltaTime() * 24.0f / dayLength;
    // A long frame may pass more than one midnight; each new day is told.
    const int newDays = static_cast<int>(std::floor(advanced / 24.0f));
    // Set before days is raised, so a subscriber already reads the new day's hour. An advance to
    // 24.5 gives one new day and hour 0.5.
    setHour(advanced);
    for (int i = 0; i < newDays; ++i) {
        days.setValue(days.value() + 1);
    }
}
