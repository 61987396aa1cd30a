#pragma once

#include "engine/core/Component.h"
#include "engine/fx/ReactiveProperty.h"

// The region's time of day: an hour that runs on game time, day between sunrise and sunset, and the
// number of days that have passed. A stand-in with only what the music reads; the sky renderer of
// the world replaces it.
class SkyHour : public eng::Component {
    ENGINE_COMPONENT(SkyHour)
public:
    static void reflect(eng::Reflector& r);

    // The sky in the loaded scenes, or null when the region has none (no log: many regions have none).
    static SkyHour* instance();

    // Hour of the day in [0, 24).
    float hour = 12;
    // Game seconds for a whole day; 0 or less holds the hour where it is.
    float dayLength = 1440;
    // The hours day begins and ends.
    float sunrise = 6;
    float sunset = 18;
    // False holds the clock (a menu is open).
    bool progressTime = true;

    // Whole days passed since the scene started. A subscriber hears the count at once, then each new
    // day as it begins.
    eng::ReactiveProperty<int> days{0};

    bool IsDay() const;
    // Sets the hour, wrapped into [0, 24); a value that is not a number is refused with a warning.
    void setHour(float value);

    void Update() override;
};
