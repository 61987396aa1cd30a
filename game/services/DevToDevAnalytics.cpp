#include "game/services/DevToDevAnalytics.h"

#include <utility>

namespace {

DevToDevAnalytics::Outlet& outlet() {
    static DevToDevAnalytics::Outlet instance;
    return instance;
}

}  // namespace

void DevToDevAnalytics::CustomEvent(const std::string& name,
                                    const std::map<std::string, std::string>& params) {
    if (outlet()) {
        outlet()(name, params);
    }
}

void DevToDevAnalytics::SetOutletForTests(Outlet newOutlet) {
    outlet() = std::move(newOutlet);
}

void DevToDevAnalytics::ResetForTests() {
    outlet() = nullptr;
}
