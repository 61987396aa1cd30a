#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plat {

// A time server as the settings name it: "host" or "host:port" (port 123 when none is given).
struct SntpServer {
    static constexpr std::uint16_t kDefaultPort = 123;

    std::string host;
    std::uint16_t port = kDefaultPort;

    // Nothing, with the fault in `error`, for an empty host or a port that is not 1 to 65535.
    static std::optional<SntpServer> parse(std::string_view text, std::string& error);
};

// The first 48 bytes of a server's reply, as they arrived (network byte order).
using SntpPacket = std::array<std::uint8_t, 48>;

struct SntpOutcome {
    std::optional<SntpPacket> reply;  // set only for a reply that passed every check
    std::string error;                // why there is none: "no reply within 1000 ms", ...
};

// What one read of an exchange's socket gave: a datagram, the deadline, or a failure of the socket.
struct SntpDatagram {
    enum class Kind { Data, Deadline, Failure };
    Kind kind = Kind::Deadline;
    std::span<const std::uint8_t> bytes;  // Data: valid until the next read
    std::string error;                    // Failure: what the socket said
};

// One SNTP exchange (version 3, client mode) over UDP with one server.
class SntpClient {
public:
    static constexpr std::chrono::milliseconds kTimeout{1000};

    // Resolves the host, takes its first IPv4 address and reads datagrams until one passes the checks
    // below or `timeout` has passed since the request went out. The request carries a random transmit
    // timestamp; a reply is taken only when it has 48 bytes or more, echoes that timestamp as its origin, is
    // in server mode (4) with a stratum of 1 to 15, a leap indicator other than 3 (unsynchronised) and a
    // transmit timestamp other than zero. Every failure, the network's and the reply's, comes back as an
    // error text; nothing throws.
    static SntpOutcome query(const SntpServer& server, std::chrono::milliseconds timeout = kTimeout);

    // The datagrams of one exchange, from `next` until one is acceptable: a stray or forged datagram
    // ahead of the server's answer must not hide it. Without one, the error names the last refusal.
    static SntpOutcome receive(const std::function<SntpDatagram()>& next,
                               const std::array<std::uint8_t, 8>& sentTransmit,
                               std::chrono::milliseconds timeout);

    // The checks above on a received datagram; empty when it is acceptable.
    static std::string checkReply(const std::uint8_t* data, std::size_t size,
                                  const std::array<std::uint8_t, 8>& sentTransmit);
};

}  // namespace plat
