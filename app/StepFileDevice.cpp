// The device steps of a scripted playthrough: the device's clock set to a date, as a player may set
// their machine's clock, what the preference store holds under a key, and the links the game opened.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/StepFileRunner.h"
#include "engine/core/Device.h"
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

void StepFileRunner::recordLinks() {
    if (recordingLinks_) {
        return;
    }
    recordingLinks_ = true;
    eng::Engine::instance().device().setUrlOpenerForTests([this](const std::string& url) {
        openedLinks_.push_back(url);
        return true;
    });
}

// The links opened since the previous `expect url` (or the start): one of them is the link named, or
// none was opened. Either way the record starts again.
bool StepFileRunner::expectUrl(const ScriptedStep& step) {
    std::vector<std::string> opened;
    opened.swap(openedLinks_);
    const std::string& expected = step.args[0];
    if (expected == "none" ? opened.empty()
                           : std::find(opened.begin(), opened.end(), expected) != opened.end()) {
        return true;
    }
    std::string shown;
    for (const std::string& url : opened) {
        shown += (shown.empty() ? "" : ", ") + url;
    }
    return fail(step, "expect url " + expected + ": " +
                          (opened.empty() ? std::string("no link was opened") : "the links opened were " + shown));
}
