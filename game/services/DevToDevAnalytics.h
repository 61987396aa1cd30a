#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/DevToDevParam.h"
#include "platform/services/AnalyticsOutlet.h"

// The event-analytics wrapper: every custom event the facade forms comes through here and goes to
// the outlet chosen at start-up. Without one, events go nowhere. No vendor service is built in, so
// nothing leaves the device. Main thread only.
class DevToDevAnalytics {
public:
    // The outlet is chosen before this runs, because the session events come first; nothing to
    // start beyond it.
    static void Initialize();
    static void CustomEvent(const std::string& eventName);
    // Parameters in the order given.
    static void CustomEvent(const std::string& eventName, const std::vector<DevToDevParam>& eventParams);

    // Replaces the outlet; null stops sending.
    static void SetOutlet(std::shared_ptr<plat::AnalyticsOutlet> outlet);

    // For tests that look at names and values only: the callback sees each event's parameters by key.
    using Outlet = std::function<void(const std::string&, const std::map<std::string, std::string>&)>;
    static void SetOutletForTests(Outlet outlet);
    static void ResetForTests();
};
