#include "game/core/NISTDate.h"

#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/DesignDocument.h"
#include "platform/net/Sntp.h"

ENGINE_REGISTER_COMPONENT(NISTDate, eng::Component)

namespace {

constexpr std::size_t kSecondsOffset = 40;
constexpr std::size_t kFractionOffset = 44;
constexpr std::uint64_t kEraLength = std::uint64_t(1) << 32;  // seconds in one SNTP era

// The host list of the settings document (root "time_servers").
struct TimeServerList {
    static constexpr const char* kRoot = "time_servers";
    std::vector<std::string> hosts;

    static std::shared_ptr<TimeServerList> LoadFromText(std::string_view text, const std::string& source,
                                                        std::vector<std::string>& errors) {
        return DesignDocument::Read<TimeServerList>(
            text, source, errors, [&](TimeServerList& list, const pugi::xml_node& root) {
                DesignDocument::ReadEntries<std::string>(
                    root, "server", errors, [&](std::string&& text, const pugi::xml_node& node) {
                        // A document laid out over several lines may wrap a host in white space.
                        const std::size_t first = text.find_first_not_of(" \t\r\n");
                        std::string host =
                            first == std::string::npos
                                ? std::string()
                                : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
                        std::string error;
                        if (!plat::SntpServer::parse(host, error)) {
                            errors.push_back(DesignDocument::Where(node) + error + " (left out)");
                            return;
                        }
                        list.hosts.push_back(std::move(host));
                    });
            });
    }
};

std::optional<std::vector<std::string>>& cachedServers() {
    static std::optional<std::vector<std::string>> hosts;
    return hosts;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { cachedServers().reset(); }), true);

std::uint32_t wordAt(const plat::SntpPacket& packet, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, packet.data() + offset, sizeof word);
    // The wire is most significant byte first.
    return std::endian::native == std::endian::little ? NISTDate::SwapEndianness(word) : word;
}

struct Answer {
    plat::DateTime time = NISTDate::UTC_TIME;
    std::string why;  // empty when the host answered
};

Answer ask(const std::string& host) {
    Answer answer;
    std::optional<plat::SntpServer> server = plat::SntpServer::parse(host, answer.why);
    if (!server) {
        return answer;
    }
    plat::SntpOutcome outcome = plat::SntpClient::query(*server);
    if (!outcome.reply) {
        answer.why = outcome.error;
        return answer;
    }
    answer.time = NISTDate::FromTimestamp(wordAt(*outcome.reply, kSecondsOffset),
                                          wordAt(*outcome.reply, kFractionOffset));
    return answer;
}

}  // namespace

void NISTDate::reflect(eng::Reflector& r) {
    r.method("PrintTime", &NISTDate::PrintTime);
}

const std::vector<std::string>& NISTDate::servers() {
    std::optional<std::vector<std::string>>& hosts = cachedServers();
    if (!hosts) {
        std::shared_ptr<TimeServerList> list = DesignDocument::LoadAsset<TimeServerList>(kDocument);
        hosts = list ? std::move(list->hosts) : std::vector<std::string>{};
        if (hosts->empty()) {
            eng::Log::error(std::string("network time: ") + kDocument + " names no time server");
        }
    }
    return *hosts;
}

plat::DateTime NISTDate::GetNetworkTime() {
    for (const std::string& host : servers()) {
        Answer answer = ask(host);
        const std::string line = host + " " + answer.time.toXmlString();
        if (answer.why.empty()) {
            eng::Log::info(line);
            return answer.time;
        }
        // A server that does not answer is the network's state, not a fault of the game or its
        // content: an offline run goes on without network time.
        eng::Log::info(line + " (" + answer.why + ")");
    }
    return UTC_TIME;
}

plat::DateTime NISTDate::GetNetworkTimeFromServer(const std::string& host) {
    return ask(host).time;
}

std::uint32_t NISTDate::SwapEndianness(std::uint32_t x) {
    return ((x & 0x000000ffu) << 24) | ((x & 0x0000ff00u) << 8) | ((x & 0x00ff0000u) >> 8) |
           ((x & 0xff000000u) >> 24);
}

std::uint64_t NISTDate::MillisecondsSince1900(std::uint32_t seconds, std::uint32_t fraction) {
    std::uint64_t whole = seconds;
    if ((seconds & 0x80000000u) == 0) {
        whole += kEraLength;
    }
    return whole * 1000 + ((std::uint64_t(fraction) * 1000) >> 32);
}

plat::DateTime NISTDate::FromTimestamp(std::uint32_t seconds, std::uint32_t fraction) {
    const auto ms = static_cast<std::int64_t>(MillisecondsSince1900(seconds, fraction));
    return UTC_TIME.addTicks(ms * plat::TimeSpan::ticksPerMillisecond).toLocalTime();
}

void NISTDate::PrintTime() {
    plat::DateTime time = GetNetworkTime();
    eng::Log::info(std::string("NetworkTime ") + (IsNetworkTime(time) ? "True" : "False") + " " +
                   time.toXmlString());
}
