#include "engine/render/SkyDome.h"

#include <cmath>
#include <string>

#include "engine/core/FindObjects.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(SkyDome, Component)

void SkyDome::reflect(Reflector& r) {
    r.field("hour", &SkyDome::hour)
        .field("day", &SkyDome::day)
        .field("dayLength", &SkyDome::dayLength)
        .field("progressTime", &SkyDome::progressTime)
        .field("cloudBrightness", &SkyDome::cloudBrightness)
        .field("cloudDensity", &SkyDome::cloudDensity)
        .field("cloudSharpness", &SkyDome::cloudSharpness)
        .field("atmosphereFogginess", &SkyDome::atmosphereFogginess)
        .method("SetHour", &SkyDome::SetHour);
}

SkyDome* SkyDome::main() {
    return FindObjectOfType<SkyDome>();
}

void SkyDome::SetHour(float value) {
    if (!std::isfinite(value)) {
        Log::warning("SkyDome: hour " + std::to_string(value) + " is not a time of day; kept " +
                     std::to_string(hour));
        return;
    }
    hour = std::fmod(value, 24.0f);
    if (hour < 0) {
        hour += 24;
    }
}

void SkyDome::advance(float seconds) {
    if (!(dayLength > 0) || !(seconds > 0)) {
        return;
    }
    // (1440 / minutes per day) game minutes pass per real minute.
    const float advanced = hour + (1440.0f / dayLength) * seconds / 3600.0f;
    // A long step may pass more than one midnight; each is told.
    const auto newDays = static_cast<std::int64_t>(std::floor(advanced / 24.0f));
    SetHour(advanced);
    for (std::int64_t i = 0; i < newDays; ++i) {
        ++day;
        // A listener may remove itself or add others: walk a copy.
        const std::vector<DayListener> listeners = dayListeners_;
        for (const DayListener& listener : listeners) {
            listener.call();
        }
    }
}

int SkyDome::addDayListener(std::function<void()> listener) {
    dayListeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void SkyDome::removeDayListener(int id) {
    std::erase_if(dayListeners_, [id](const DayListener& l) { return l.id == id; });
}

void SkyDome::FixedUpdate() {
    if (progressTime) {
        advance(Time::fixedDeltaTime());
    }
}

}  // namespace eng
