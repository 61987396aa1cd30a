/*
 * Fetches the date from SNTP time servers and believes it only when it fits the build date. Ask
 * tries the hosts in order until one gives a believable time, and writes no log lines itself;
 * Report then logs the answers and returns the time in local form. UTC_TIME, the zero point of the
 * protocol's count, doubles as the result when no host could be used. The host list is read once
 * from a settings document and kept until the engine's reset hook clears it.
 */
#include "game/core/NISTDate.h"

#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/DesignDocument.h"
#include "platform/net/Sntp.h"

ENGINE_REGISTER_COMPONENT(NISTDate, eng::Component)

namespace {

// The server's transmit timestamp in an SNTP packet: 32 bits of whole seconds, then 32 bits of
// binary fraction.
constexpr std::size_t kSecondsOffset = 40;
constexpr std::size_t kFractionOffset = 44;
constexpr std::uint64_t kEraLength = std::uint64_t(1) << 32;  // seconds in one SNTP era

// The names the time-server list's reader knows.
const DesignNames kServerNames{{
    {"time_servers", {}, {"server"}},
    {"server", {}, {}},
}};

// The host list of the settings document (root "time_servers").
struct TimeServerList {
    static constexpr const char* kRoot = "time_servers";
    std::vector<std::string> hosts;

    static std::shared_ptr<TimeServerList> LoadFromText(std::string_view text, const std::string& source,
                                                        std::vector<std::string>& errors) {
        return DesignDocument::Read<TimeServerList>(
            text, source, kServerNames, errors, [&](TimeServerList& list, const pugi::xml_node& root) {
                DesignDocument::ReadEntries<std::string>(
                    root, "server", errors, [&](std::string&& text, const pugi::xml_node& node) {
                        // A document laid out over several lines may wrap a host in white space.
                        const std::size_t first = text.find_first_not_of(" \t\r\n");
                        // The test for npos is needed because substr throws on a start beyond the
                        // end. For " host\n" the first and last kept characters are at 1 and 4, so
                        // the length is 4 - 1 + 1 = 4.
                        std::string host =
                            first == std::string::npos
                                ? std::string()
                                : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
                        std::string error;
                        // Parsed here only to check it: the text is what is kept, and askOne
                        // parses it again. A bad host is reported and the rest of the list still
                        // counts.
                        if (!plat::SntpServer::parse(host, error)) {
                            errors.push_back(DesignDocument::Where(node) + error + " (left out)");
                            return;
                        }
                        list.hosts.push_back(std::move(host));
                    });
            });
    }
};

// The optional tells "not read yet" from "read, but empty".
std::optional<std::vector<std::string>>& cachedServers() {
    static std::optional<std::vector<std::string>> hosts;
    return hosts;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { cachedServers().reset(); }), true);

// Copies the bytes because the packet need not be aligned for a 32-bit read. The bytes 00 00 00 05
// load as 0x05000000 on a little-endian machine and are swapped to 5.
std::uint32_t wordAt(const plat::SntpPacket& packet, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, packet.data() + offset, sizeof word);
    // The wire is most significant byte first.
    return std::endian::native == std::endian::little ? NISTDate::SwapEndianness(word) : word;
}

// __DATE__ ("Dec  2 2026") as year, month and day.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
};

constexpr Day buildDay() {
    constexpr std::string_view date = __DATE__;
    constexpr std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    Day d;
    // "Dec" is found at 33, and 33 / 3 + 1 is 12.
    d.month = static_cast<int>(months.find(date.substr(0, 3)) / 3) + 1;
    // A day below ten has a space in the tens place, which counts as 0.
    d.day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    for (char c : date.substr(7, 4)) {
        d.year = d.year * 10 + (c - '0');
    }
    return d;
}

// Has to stay below the 68 years that MillisecondsSince1900 reaches past the build; beyond that
// the upper check could never fail a reply.
constexpr std::uint64_t kPlausibleYears = 30;

// The date must not lie before UTC_TIME, or the negative difference would become a huge unsigned
// count.
std::uint64_t secondsSince1900(const plat::DateTime& utc) {
    return static_cast<std::uint64_t>((utc - NISTDate::UTC_TIME).ticks / plat::TimeSpan::ticksPerSecond);
}

std::string dateText(std::uint64_t milliseconds) {
    return NISTDate::UTC_TIME
        .addTicks(static_cast<std::int64_t>(milliseconds) * plat::TimeSpan::ticksPerMillisecond)
        .toXmlString();
}

// Has three outcomes: a time in milliseconds, a reply marked implausible, or no usable reply. In
// the last two, `why` holds the reason and milliseconds stays empty.
NISTDate::HostAnswer askOne(const std::string& host) {
    NISTDate::HostAnswer answer;
    answer.host = host;
    std::optional<plat::SntpServer> server = plat::SntpServer::parse(host, answer.why);
    if (!server) {
        return answer;
    }
    plat::SntpOutcome outcome = plat::SntpClient::query(*server);
    if (!outcome.reply) {
        answer.why = outcome.error;
        return answer;
    }
    const std::uint32_t seconds = wordAt(*outcome.reply, kSecondsOffset);
    const std::uint64_t ms =
        NISTDate::MillisecondsSince1900(seconds, wordAt(*outcome.reply, kFractionOffset));
    answer.why = NISTDate::CheckPlausible(seconds, ms);
    answer.implausible = !answer.why.empty();
    if (!answer.implausible) {
        answer.milliseconds = ms;
    }
    return answer;
}

}  // namespace

plat::DateTime NISTDate::BuildDate() {
    constexpr Day d = buildDay();
    return plat::DateTime(d.year, d.month, d.day, 0, 0, 0, 0, plat::DateTimeKind::Utc);
}

plat::DateTime NISTDate::LatestPlausibleDate() {
    constexpr Day d = buildDay();
    const int year = d.year + static_cast<int>(kPlausibleYears);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // A build on 29 February ends its window on the 28th of a common year.
    const int day = d.month == 2 && d.day == 29 && !leap ? 28 : d.day;
    return plat::DateTime(year, d.month, day, 0, 0, 0, 0, plat::DateTimeKind::Utc);
}

// An empty result means the date is believed; both limits themselves still pass.
std::string NISTDate::CheckPlausible(std::uint32_t seconds, std::uint64_t milliseconds) {
    const std::string build = BuildDate().toXmlString().substr(0, 10);
    // Tested before the range, because zero seconds can map to the next era's start in February
    // 2036, which for a build of 2026 lies inside the allowed years.
    if (seconds == 0) {
        return "reply dated the timestamp format's zero (1900-01-01 or " +
               dateText(kEraLength * 1000).substr(0, 10) +
               "), as a server without a set clock sends it: not believed";
    }
    // The same bits one era on or back, so that the line shows what the server may have meant.
    const std::uint64_t era = kEraLength * 1000;
    if (milliseconds < secondsSince1900(BuildDate()) * 1000) {
        return "reply dated " + dateText(milliseconds) + " (or " + dateText(milliseconds + era) +
               " an era later), before this build's date " + build + ": not believed";
    }
    // For a build of 2026 such a date lies past 2056, beyond the first era's end in 2036, so
    // taking one era off does not wrap below zero.
    if (milliseconds > secondsSince1900(LatestPlausibleDate()) * 1000) {
        return "reply dated " + dateText(milliseconds) + " (or " + dateText(milliseconds - era) +
               " an era earlier), more than " + std::to_string(kPlausibleYears) +
               " years after this build's date " + build + ": not believed";
    }
    return {};
}

// The result holds the failed hosts in order, with at most one success, at the end. `abandon` is
// asked before each host, not during a query, and may be left empty.
std::vector<NISTDate::HostAnswer> NISTDate::Ask(const std::vector<std::string>& hosts,
                                                const std::function<bool()>& abandon) {
    std::vector<HostAnswer> answers;
    for (const std::string& host : hosts) {
        if (abandon && abandon()) {
            break;
        }
        answers.push_back(askOne(host));
        if (answers.back().milliseconds) {
            break;
        }
    }
    return answers;
}

plat::DateTime NISTDate::Report(const std::vector<HostAnswer>& answers) {
    // Logs each failure up to the first success, which ends the report.
    for (const HostAnswer& answer : answers) {
        if (answer.milliseconds) {
            const auto ms = static_cast<std::int64_t>(*answer.milliseconds);
            const plat::DateTime time =
                UTC_TIME.addTicks(ms * plat::TimeSpan::ticksPerMillisecond).toLocalTime();
            eng::Log::info(answer.host + " " + time.toXmlString());
            return time;
        }
        const std::string line = answer.host + " " + UTC_TIME.toXmlString() + " (" + answer.why + ")";
        if (answer.implausible) {
            // A server that answers with a date far from the truth would start and stop quests at will.
            eng::Log::warning(line);
        } else {
            // A server that does not answer is the network's state, not a fault of the game or its
            // content: an offline run goes on without network time.
            eng::Log::info(line);
        }
    }
    // Reached when no answer holds a time, also for an empty list. It is returned as it is,
    // without a change to local time.
    return UTC_TIME;
}

void NISTDate::reflect(eng::Reflector& r) {
    r.method("PrintTime", &NISTDate::PrintTime);
}

// Reads a text given by the caller and leaves the cached list alone; a document that cannot be
// read gives an empty list.
std::vector<std::string> NISTDate::ReadServers(std::string_view text, const std::string& source,
                                               std::vector<std::string>& errors) {
    std::shared_ptr<TimeServerList> list = TimeServerList::LoadFromText(text, source, errors);
    return list ? std::move(list->hosts) : std::vector<std::string>{};
}

const std::vector<std::string>& NISTDate::servers() {
    std::optional<std::vector<std::string>>& hosts = cachedServers();
    if (!hosts) {
        std::shared_ptr<TimeServerList> list = DesignDocument::LoadAsset<TimeServerList>(kDocument);
        // A failed load is stored as an empty list, so later calls neither load again nor repeat
        // the error until the reset.
        hosts = list ? std::move(list->hosts) : std::vector<std::string>{};
        if (hosts->empty()) {
            eng::Log::error(std::string("network time: ") + kDocument + " names no time server");
        }
    }
    return *hosts;
}

// Works in the caller's thread, one host after another, and returns only when a host is believed
// or the list is used up.
plat::DateTime NISTDate::GetNetworkTime() {
    return Report(Ask(servers()));
}

plat::DateTime NISTDate::GetNetworkTimeFromServer(const std::string& host) {
    return Report(Ask({host}));
}

std::uint32_t NISTDate::SwapEndianness(std::uint32_t x) {
    // Turns 0x11223344 into 0x44332211.
    return ((x & 0x000000ffu) << 24) | ((x & 0x0000ff00u) << 8) | ((x & 0x00ff0000u) >> 8) |
           ((x & 0xff000000u) >> 24);
}

std::uint64_t NISTDate::MillisecondsSince1900(std::uint32_t seconds, std::uint32_t fraction) {
    // The one second count of the era window centred on the build that has these low 32 bits.
    const std::uint64_t low = secondsSince1900(BuildDate()) - kEraLength / 2;
    // The 32-bit subtraction wraps on purpose, giving the distance from the window's start. For a
    // build on 2026-01-01 `low` is 1828730752; a wire value of 10 lies 2466236554 after it, so
    // `whole` is 4294967306, ten seconds into the next era.
    const std::uint64_t whole = low + static_cast<std::uint32_t>(seconds - static_cast<std::uint32_t>(low));
    // The fraction counts in units of 1/2^32 second: 0x80000000 gives 500. It is widened first, as
    // the product does not fit in 32 bits.
    return whole * 1000 + ((std::uint64_t(fraction) * 1000) >> 32);
}

// Converts without CheckPlausible, so a caller that needs a believable date has to check it
// separately.
plat::DateTime NISTDate::FromTimestamp(std::uint32_t seconds, std::uint32_t fraction) {
    const auto ms = static_cast<std::int64_t>(MillisecondsSince1900(seconds, fraction));
    return UTC_TIME.addTicks(ms * plat::TimeSpan::ticksPerMillisecond).toLocalTime();
}

void NISTDate::PrintTime() {
    // Report's own lines come first in the log; after a failure the line below shows UTC_TIME's
    // date.
    plat::DateTime time = GetNetworkTime();
    eng::Log::info(std::string("NetworkTime ") + (IsNetworkTime(time) ? "True" : "False") + " " +
                   time.toXmlString());
}
