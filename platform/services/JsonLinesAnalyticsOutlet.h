#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/AnalyticsOutlet.h"

namespace plat {

// Appends one JSON object a line to a file:
//   {"event":"SHOP_PACK_BUY","params":{"id":"Axe"},"time":"2026-05-01T12:00:00.250Z"}
// with the parameters in the order given and the time in UTC. Each line goes out in one append, so a
// crash leaves whole lines behind. A file that cannot be written costs one warning until writing works
// again; the events in between are dropped and the game goes on.
class JsonLinesAnalyticsOutlet : public AnalyticsOutlet {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The file's folder is made on the first event. Without a clock, the system clock.
    explicit JsonLinesAnalyticsOutlet(std::filesystem::path file, Clock clock = {});

    void Send(const std::string& event, const AnalyticsParameters& parameters) override;

    const std::filesystem::path& file() const { return file_; }

    // The line that Send appends, without its newline. Text that is not UTF-8 is written with
    // replacement characters rather than refused.
    static std::string FormatLine(const std::string& event, const AnalyticsParameters& parameters,
                                  std::chrono::system_clock::time_point time);

private:
    bool append(const std::string& line, std::string& why);

    std::filesystem::path file_;
    Clock clock_;
    bool failing_ = false;
};

}  // namespace plat
