#pragma once

#include <string>
#include <utility>
#include <vector>

namespace plat {

// One event's parameters, in the order the event lists them; every value travels as text.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

// Where analytics events go once the game has formed them: a file, a test's recorder, or nothing.
// Called on the main thread; an outlet never throws and never stops the game.
class AnalyticsOutlet {
public:
    virtual ~AnalyticsOutlet() = default;

    virtual void Send(const std::string& event, const AnalyticsParameters& parameters) = 0;
};

}  // namespace plat
