#pragma once

#include <cstdint>
#include <string>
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

    // Asks each host in order, one log line per host asked, until one answers; UTC_TIME when none does.
    static plat::DateTime GetNetworkTime();
    // One exchange with one host ("host" or "host:port"): its time in local time, or UTC_TIME.
    static plat::DateTime GetNetworkTimeFromServer(const std::string& host);
    static bool IsNetworkTime(const plat::DateTime& time) { return time != UTC_TIME; }
    static std::uint32_t SwapEndianness(std::uint32_t x);

    // Milliseconds after 1900-01-01 00:00 UTC of an SNTP timestamp (host byte order). Seconds with the
    // top bit clear belong to the era that starts in 2036.
    static std::uint64_t MillisecondsSince1900(std::uint32_t seconds, std::uint32_t fraction);
    // The local time of an SNTP transmit timestamp, as the exchange gives it.
    static plat::DateTime FromTimestamp(std::uint32_t seconds, std::uint32_t fraction);

    // Asks the servers anew and logs "NetworkTime True <time>" (or False).
    void PrintTime();

    static void reflect(eng::Reflector& r);
};
