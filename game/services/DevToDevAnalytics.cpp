/*
 * Passes custom events to one replaceable process-wide outlet and drops them while there is none.
 * Both CustomEvent overloads end in the same path, which turns the parameters into key and value
 * pairs in their given order.
 */
#include "game/services/DevToDevAnalytics.h"

#include <utility>

#include "engine/core/Engine.h"

namespace {

// Built on first use, so the reset hook and callers in other units do not depend on static
// initialization order.
std::shared_ptr<plat::AnalyticsOutlet>& current() {
    static std::shared_ptr<plat::AnalyticsOutlet> instance;
    return instance;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { current().reset(); }), true);

class CallbackOutlet : public plat::AnalyticsOutlet {
public:
    explicit CallbackOutlet(DevToDevAnalytics::Outlet callback) : callback_(std::move(callback)) {}
    void Send(const std::string& event, const plat::AnalyticsParameters& parameters) override {
        // The map sorts by key and keeps the first of equal keys: level=1 followed by level=2
        // reaches the callback as level=1.
        callback_(event, std::map<std::string, std::string>(parameters.begin(), parameters.end()));
    }

private:
    DevToDevAnalytics::Outlet callback_;
};

}  // namespace

void DevToDevAnalytics::Initialize() {}

void DevToDevAnalytics::CustomEvent(const std::string& eventName) {
    CustomEvent(eventName, {});
}

void DevToDevAnalytics::CustomEvent(const std::string& eventName,
                                    const std::vector<DevToDevParam>& eventParams) {
    if (!current()) {
        return;
    }
    plat::AnalyticsParameters parameters;
    parameters.reserve(eventParams.size());
    for (const DevToDevParam& param : eventParams) {
        parameters.emplace_back(param.key, param.value);
    }
    current()->Send(eventName, parameters);
}

void DevToDevAnalytics::SetOutlet(std::shared_ptr<plat::AnalyticsOutlet> outlet) {
    current() = std::move(outlet);
}

void DevToDevAnalytics::SetOutletForTests(Outlet outlet) {
    // An empty function becomes a null outlet, because wrapping it would make the first event
    // throw.
    current() = outlet ? std::make_shared<CallbackOutlet>(std::move(outlet)) : nullptr;
}

void DevToDevAnalytics::ResetForTests() {
    current().reset();
}
