#pragma once

#include <functional>
#include <map>
#include <string>

// The analytics back end. This build sends nothing off the device; a test may install an outlet to
// see what would have been sent.
class DevToDevAnalytics {
public:
    using Outlet = std::function<void(const std::string&, const std::map<std::string, std::string>&)>;

    static void CustomEvent(const std::string& name, const std::map<std::string, std::string>& params);

    static void SetOutletForTests(Outlet outlet);
    static void ResetForTests();
};
