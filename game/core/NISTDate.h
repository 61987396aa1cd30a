#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "platform/text/DateTime.h"

// Asks public time servers over SNTP, so that time-limited features do not follow the device clock.
// The servers are settings of the content document "data/time_servers" (one <server> per host, each
// "host" or "host:port"), asked in order.
class NISTDate : public eng::Component {
    ENGINE_COMPONENT(NISTDate)

public:
    static constexpr const char* kDocument = "data/time_servers";

    // 1900-01-01 00:00:00 UTC: no network time. Also the zero of MyNetworkTime::GetTimeUTCSecond.
    static inline const plat::DateTime UTC_TIME{1900, 1, 1, 0, 0, 0, 0, plat::DateTimeKind::Utc};

    // The hosts of the settings document, read once; empty (with a data error) when it does not read.
    static const std::vector<std::string>& servers();
    // The hosts of a settings document's text, each one SntpServer::parse takes, trimmed of white space;
    // every entry left out and every fault of the document is in `errors`, naming `source` and the line.
    static std::vector<std::string> ReadServers(std::string_view text, const std::string& source,
                                                std::vector<std::string>& errors);

    // What one host said: its time, or why it has none.
    struct HostAnswer {
        std::string host;
        std::optional<std::uint64_t> milliseconds;  // since 1900-01-01 UTC; set only for a believed reply
        std::string why;                            // empty when believed
        bool implausible = false;                   // a well-formed reply with a date beyond belief
    };

    // Asks each host in order until one gives a believable time, or `abandon` says stop (checked before
    // each host). Touches nothing but the network, so it may run on any thread; the last answer is the
    // one believed, when any is.
    static std::vector<HostAnswer> Ask(const std::vector<std::string>& hosts,
                                       const std::function<bool()>& abandon = {});
    // One log line per host asked; the believed time in local time, or UTC_TIME. Main thread.
    static plat::DateTime Report(const std::vector<HostAnswer>& answers);

    // Asks each host in order, one log line per host asked, until one answers; UTC_TIME when none does.
    // Blocks for up to a second a silent host: the game's clock asks through MyNetworkTime instead.
    static plat::DateTime GetNetworkTime();
    // One exchange with one host ("host" or "host:port"): its time in local time, or UTC_TIME.
    static plat::DateTime GetNetworkTimeFromServer(const std::string& host);
    static bool IsNetworkTime(const plat::DateTime& time) { return time != UTC_TIME; }
    static std::uint32_t SwapEndianness(std::uint32_t x);

    // Milliseconds after 1900-01-01 00:00 UTC of an SNTP timestamp (host byte order), in the era that
    // puts it nearest to BuildDate() (so seconds with the top bit clear read as after 2036 until 2094).
    static std::uint64_t MillisecondsSince1900(std::uint32_t seconds, std::uint32_t fraction);

    // The day this program was built, 00:00 UTC: no true answer is earlier.
    static plat::DateTime BuildDate();
    // 30 years after BuildDate(): no answer later is believed either.
    static plat::DateTime LatestPlausibleDate();
    // Why a reply's transmit time is beyond belief, or empty. A zero seconds word is the format's own
    // zero (1900-01-01 as a server with no clock sends it), whatever era it would read in.
    static std::string CheckPlausible(std::uint32_t seconds, std::uint64_t milliseconds);
    // The local time of an SNTP transmit timestamp, as the exchange gives it.
    static plat::DateTime FromTimestamp(std::uint32_t seconds, std::uint32_t fraction);

    // Asks the servers anew and logs "NetworkTime True <time>" (or False).
    void PrintTime();

    static void reflect(eng::Reflector& r);
};
