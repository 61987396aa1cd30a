/*
 * Asks a time server for the time with one SNTP datagram and returns the 48 reply bytes undecoded,
 * or a text saying why there are none. query resolves the host, connects a UDP socket, sends the
 * request and wraps the socket reads in a function that it hands to receive. receive pulls
 * datagrams from that function and passes them to checkReply until one is accepted, the deadline
 * comes or the socket fails. The request's random transmit timestamp links these steps, since a
 * server copies it into the origin field of its reply.
 */
#include "platform/net/Sntp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

namespace plat {

namespace {

// Byte positions in the packet: the origin timestamp fills bytes 24 to 31, the transmit timestamp
// bytes 40 to 47, the last eight.
constexpr std::size_t kOriginOffset = 24;
constexpr std::size_t kTransmitOffset = 40;
constexpr int kModeServer = 4;
constexpr int kLeapUnsynchronised = 3;

// Call this straight after the failing call, before anything else can change errno.
std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Closes the socket on every way out.
class Socket {
public:
    // Takes ownership of the descriptor. A negative one from a failed socket call is accepted and
    // never closed.
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::optional<sockaddr_in> resolveIpv4(const SntpServer& server, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;  // the socket is IPv4: an IPv6 first answer would never connect
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(server.port);
    // getaddrinfo reports through its return code, so the text comes from gai_strerror rather than
    // errno.
    if (int rc = ::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found); rc != 0 || !found) {
        error = std::string("name not resolved: ") + (rc != 0 ? ::gai_strerror(rc) : "no IPv4 address");
        return std::nullopt;
    }
    sockaddr_in address{};
    // The address is copied out because the list it belongs to is freed next.
    std::memcpy(&address, found->ai_addr, std::min<std::size_t>(sizeof address, found->ai_addrlen));
    ::freeaddrinfo(found);
    return address;
}

// Waits for the socket to become readable before the deadline, across interrupted waits. False with
// `error` left empty at the deadline, or naming the failure.
bool waitReadable(int fd, std::chrono::steady_clock::time_point deadline, std::string& error) {
    for (;;) {
        // The time left is worked out anew from the fixed deadline in each round, so interrupted
        // waits do not add up to a longer one.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // The cast cuts off fractions, so 0.9 ms left counts as the deadline. Leaving here also
        // keeps a negative timeout from poll, which would wait without end.
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        int rc = ::poll(&p, 1, static_cast<int>(left.count()));
        // poll also returns a positive count for an error on the socket; the recv that follows
        // then reports it.
        if (rc > 0) {
            return true;
        }
        if (rc < 0 && errno != EINTR) {
            error = systemError("poll");
            return false;
        }
    }
}

std::array<std::uint8_t, 8> randomTimestamp() {
    std::random_device random;
    std::array<std::uint8_t, 8> bytes{};
    // Two 32-bit words fill the eight bytes.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = random();
        std::memcpy(bytes.data() + i, &word, 4);
    }
    // A zero timestamp would match a reply that leaves its origin empty.
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
        bytes[7] = 1;
    }
    return bytes;
}

}  // namespace

// "host:99" gives port 99, "host" keeps the default port, and "::1" with its two colons is taken
// whole as the host.
std::optional<SntpServer> SntpServer::parse(std::string_view text, std::string& error) {
    SntpServer server;
    const std::size_t colon = text.find(':');
    // More than one colon is an IPv6 literal, which has no port here.
    if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        std::string_view port = text.substr(colon + 1);
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // Comparing `end` refuses trailing text such as "12x", and `ec` catches numbers too large
        // for the type. "host:" fails on the empty port.
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 ||
            value > 65535) {
            error = "time server \"" + std::string(text) + "\": port \"" + std::string(port) +
                    "\" is not a number from 1 to 65535";
            return std::nullopt;
        }
        server.port = static_cast<std::uint16_t>(value);
        text = text.substr(0, colon);
    }
    // Tested after the port is cut off, so that ":123" is caught as well.
    if (text.empty()) {
        error = "time server with an empty host name";
        return std::nullopt;
    }
    server.host = std::string(text);
    return server;
}

// Returns the first fault found. The size test has to come first, because the later ones read
// fixed positions up to byte 47.
std::string SntpClient::checkReply(const std::uint8_t* data, std::size_t size,
                                   const std::array<std::uint8_t, 8>& sentTransmit) {
    if (size < SntpPacket{}.size()) {
        return "reply of " + std::to_string(size) + " bytes, fewer than 48";
    }
    // The first byte packs leap indicator, version and mode as 2, 3 and 3 bits: 0x1C is leap 0,
    // version 3, mode 4. The version is not checked.
    const int leap = data[0] >> 6;
    const int mode = data[0] & 0x7;
    const int stratum = data[1];
    if (mode != kModeServer) {
        return "reply in mode " + std::to_string(mode) + ", not a server's (4)";
    }
    // Ties the reply to this very request; a late answer to an earlier one carries another
    // timestamp.
    if (std::memcmp(data + kOriginOffset, sentTransmit.data(), sentTransmit.size()) != 0) {
        return "reply's origin timestamp is not our request's";
    }
    if (stratum < 1 || stratum > 15) {
        return "reply with stratum " + std::to_string(stratum) + ", not 1 to 15";
    }
    if (leap == kLeapUnsynchronised) {
        return "reply from an unsynchronised server (leap indicator 3)";
    }
    if (std::all_of(data + kTransmitOffset, data + kTransmitOffset + 8,
                    [](std::uint8_t b) { return b == 0; })) {
        return "reply with a zero transmit timestamp";
    }
    return {};
}

SntpOutcome SntpClient::query(const SntpServer& server, std::chrono::milliseconds timeout) {
    SntpOutcome outcome;
    std::optional<sockaddr_in> address = resolveIpv4(server, outcome.error);
    if (!address) {
        return outcome;
    }
    Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) {
        outcome.error = systemError("socket");
        return outcome;
    }
    // Connecting a UDP socket sends nothing. It fixes the peer for send and makes the kernel pass
    // on only datagrams from that address.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        outcome.error = systemError("connect");
        return outcome;
    }
    SntpPacket request{};
    request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    const std::array<std::uint8_t, 8> transmit = randomTimestamp();
    std::copy(transmit.begin(), transmit.end(), request.begin() + kTransmitOffset);
    if (::send(socket.fd(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        outcome.error = systemError("send");
        return outcome;
    }
    // The clock starts after the send, so time spent resolving the name comes on top of `timeout`.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Larger than a plain reply, so that a reply with extension fields is not cut to look whole.
    std::array<std::uint8_t, 512> buffer{};
    // Captures query's locals by reference and reuses one buffer, so each call overwrites the
    // bytes the previous datagram pointed to.
    auto next = [&]() {
        SntpDatagram datagram;
        for (;;) {
            if (!waitReadable(socket.fd(), deadline, datagram.error)) {
                datagram.kind =
                    datagram.error.empty() ? SntpDatagram::Kind::Deadline : SntpDatagram::Kind::Failure;
                return datagram;
            }
            // poll can announce a datagram that the kernel then discards, for instance for a bad
            // checksum. A blocking read could hang past the deadline there; this one returns
            // EAGAIN and the loop waits again.
            const ssize_t received = ::recv(socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT);
            // Zero is an empty datagram, not the end of a stream; checkReply refuses it as too
            // short.
            if (received >= 0) {
                datagram.kind = SntpDatagram::Kind::Data;
                datagram.bytes =
                    std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(received));
                return datagram;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                datagram.kind = SntpDatagram::Kind::Failure;
                datagram.error = systemError("receive");
                return datagram;
            }
        }
    };
    return receive(next, transmit, timeout);
}

// The loop has no limit of its own and relies on `next` to return Deadline or Failure in the end.
SntpOutcome SntpClient::receive(const std::function<SntpDatagram()>& next,
                                const std::array<std::uint8_t, 8>& sentTransmit,
                                std::chrono::milliseconds timeout) {
    SntpOutcome outcome;
    std::string refusal;
    int refused = 0;
    for (;;) {
        SntpDatagram datagram = next();
        if (datagram.kind == SntpDatagram::Kind::Failure) {
            outcome.error = std::move(datagram.error);
            return outcome;
        }
        if (datagram.kind == SntpDatagram::Kind::Deadline) {
            const std::string waited = "within " + std::to_string(timeout.count()) + " ms";
            if (refused == 0) {
                outcome.error = "no reply " + waited;
            } else {
                // After three refusals the text reads "3 replies refused, the last: ...; no other
                // reply within 1000 ms"; after one, the count is left out.
                outcome.error = (refused == 1 ? std::string()
                                              : std::to_string(refused) + " replies refused, the last: ") +
                                refusal + "; no other reply " + waited;
            }
            return outcome;
        }
        std::string why = checkReply(datagram.bytes.data(), datagram.bytes.size(), sentTransmit);
        if (why.empty()) {
            SntpPacket reply{};
            // checkReply has ensured at least 48 bytes; extension fields beyond them are dropped.
            std::copy_n(datagram.bytes.begin(), reply.size(), reply.begin());
            outcome.reply = reply;
            return outcome;
        }
        refusal = std::move(why);
        ++refused;
    }
}

}  // namespace plat
