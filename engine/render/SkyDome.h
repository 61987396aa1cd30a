#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {

class Light;

// The sky's look at one hour: the gradient's top and horizon and the sun's intensity. Content writes
// it as value="hour=6 top=#4060A0 horizon=#F0A060 light=0.5".
struct SkyPhase {
    float hour = 0;
    Color top;
    Color horizon;
    float light = 1;
};

template <>
struct FieldTraits<SkyPhase> {
    static constexpr const char* typeName = "sky phase";
    static bool parse(const FieldInput& in, SkyPhase& out, const RefResolver& resolver, std::string& error);
    static std::string format(const SkyPhase& value);
};

// A list of phases keeps the ones that read: a bad one is skipped with a warning naming its file and
// line, so that the region still loads with the rest of its day.
template <>
struct FieldTraits<std::vector<SkyPhase>> {
    static constexpr const char* typeName = "list";
    static bool parse(const FieldInput& in, std::vector<SkyPhase>& out, const RefResolver& resolver,
                      std::string& error);
    static std::string format(const std::vector<SkyPhase>& value);
};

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

    // The looks through the day, by hour; between two the look blends, past the last it blends back
    // to the first. Without phases the sky leaves the world's look alone.
    std::vector<SkyPhase> phases;
    // The sun whose intensity follows the phases; the world's first light when content names none.
    Ref<Light> sun;

    // The look at the current hour, clouds and haze laid over it.
    SkyPhase look() const;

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
    // The world's sky gradient, fog colour, ambient light and sun follow the look.
    void LateUpdate() override;

private:
    struct DayListener {
        int id;
        std::function<void()> call;
    };
    std::vector<DayListener> dayListeners_;
    Color lastFog_;
    bool fogGiven_ = false;
    int nextListenerId_ = 1;
};

}  // namespace eng
