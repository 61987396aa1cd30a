/*
 * Captures analytics calls in memory for tests: Send appends to one public vector, which a test
 * can inspect or clear directly, or reduce to event names in send order.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AnalyticsOutlet.h"

namespace test {

// Keeps every event it is handed, parameters in the order they came.
class RecordingAnalyticsOutlet : public plat::AnalyticsOutlet {
public:
    struct Event {
        std::string name;
        plat::AnalyticsParameters parameters;
        // Memberwise, so events with equal names but different parameters are unequal.
        bool operator==(const Event&) const = default;
    };

    void Send(const std::string& event, const plat::AnalyticsParameters& parameters) override {
        events.push_back({event, parameters});
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            out.push_back(e.name);
        }
        return out;
    }

    std::vector<Event> events;
};

}  // namespace test
