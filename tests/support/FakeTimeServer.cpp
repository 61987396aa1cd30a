/*
 * Answers time requests over loopback UDP with 48-byte NTP replies, either proper or spoiled in
 * the one way chosen at construction. The constructor binds a socket and starts a thread running
 * serve(), which polls, builds a good reply from the request, alters it according to reply_ and
 * sends it. The destructor stops that thread before closing the socket the two share.
 */
#include "tests/support/FakeTimeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace test {

namespace {

// Binds with port 0, so the system picks a free port, and getsockname then tells which. The caller
// owns the returned descriptor.
int boundSocket(std::uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("fake time server: no socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("fake time server: cannot bind a loopback port");
    }
    port = ntohs(address.sin_port);
    return fd;
}

void putWord(std::uint8_t* at, std::uint32_t value) {
    const std::uint32_t wire = htonl(value);
    std::memcpy(at, &wire, 4);
}

}  // namespace

// The socket is closed before returning, so the port is not reserved and another process may take
// it.
std::uint16_t freeUdpPort() {
    std::uint16_t port = 0;
    ::close(boundSocket(port));
    return port;
}

FakeTimeServer::FakeTimeServer(Reply reply, std::uint32_t seconds, std::uint32_t fraction)
    : reply_(reply), seconds_(seconds), fraction_(fraction) {
    // Must come before the thread starts, because serve() uses fd_ at once.
    fd_ = boundSocket(port_);
    thread_ = std::thread([this] { serve(); });
}

FakeTimeServer::~FakeTimeServer() {
    // The flag must be set before the join, or serve() would never end; the close waits until the
    // thread no longer uses the descriptor.
    stop_ = true;
    thread_.join();
    ::close(fd_);
}

void FakeTimeServer::serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ even when no request arrives.
        if (::poll(&p, 1, 20) <= 0) {
            continue;
        }
        std::array<std::uint8_t, 512> request{};
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t n = ::recvfrom(fd_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from),
                               &fromLength);
        if (n < 48) {
            continue;
        }
        // Counted before the reply is chosen, so Silent counts requests too; datagrams under 48
        // bytes are not counted.
        ++requests_;
        std::array<std::uint8_t, 48> out{};
        out[0] = (0 << 6) | (3 << 3) | 4;  // leap 0, version 3, server
        out[1] = 2;                        // stratum
        // The client's transmit timestamp, bytes 40 to 47, goes back as the origin timestamp in
        // bytes 24 to 31.
        std::memcpy(out.data() + 24, request.data() + 40, 8);
        putWord(out.data() + 40, seconds_);
        putWord(out.data() + 44, fraction_);
        std::size_t size = out.size();
        switch (reply_) {
            case Reply::Good:
                break;
            case Reply::WrongOrigin:
                // Changes the last byte of the origin timestamp.
                out[31] ^= 0x5a;
                break;
            case Reply::ClientMode:
                out[0] = 0x1B;
                break;
            case Reply::StratumZero:
                out[1] = 0;
                break;
            case Reply::Unsynchronised:
                out[0] |= 3 << 6;
                break;
            case Reply::ZeroTransmit:
                std::memset(out.data() + 40, 0, 8);
                break;
            case Reply::Short:
                size = 20;
                break;
            case Reply::Silent:
                // Continues the outer loop, skipping the send below.
                continue;
            case Reply::HostileThenGood: {
                // Works on a copy, so `out` is still the proper reply when it is sent last.
                std::array<std::uint8_t, 48> forged = out;
                forged[31] ^= 0x5a;
                ::sendto(fd_, out.data(), 20, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
                ::sendto(fd_, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&from),
                         fromLength);
                break;
            }
        }
        ::sendto(fd_, out.data(), size, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
}

}  // namespace test
