// The device steps of a scripted playthrough: the device's clock set to a date, as a player may set
// their machine's clock, and what the preference store holds under a key.

#include <chrono>
#include <optional>
#include <string>

#include "app/StepFileRunner.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "platform/text/DateTime.h"

bool StepFileRunner::deviceTime(const ScriptedStep& step) {
    // A date without a zone is read as UTC, as the network time step reads it.
    const std::int64_t ms = plat::DateTime::parseXml(step.args[0])->toUnixMilliseconds();
    eng::DeviceClock::set(eng::DeviceClock::TimePoint(
        std::chrono::duration_cast<eng::DeviceClock::TimePoint::duration>(std::chrono::milliseconds(ms))));
    return true;
}

// The store in memory, which the game reads; the file follows at the store's next save.
bool StepFileRunner::expectPref(const ScriptedStep& step) {
    const std::string& key = step.args[0];
    const std::optional<std::string> held = eng::Engine::instance().prefs().text(key);
    const std::string shown = held ? "\"" + *held + "\"" : "none";
    const std::string expected = step.args[1] == "none" ? "none" : "\"" + step.args[1] + "\"";
    if (shown != expected) {
        return fail(step, "expect pref " + key + ": it holds " + shown + ", expected " + expected);
    }
    return true;
}
