#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace test {

// A time server on a free loopback UDP port that answers every request in one chosen way, good or
// hostile, so that the network clock can be tried without the network.
class FakeTimeServer {
public:
    enum class Reply {
        Good,             // a proper server reply carrying the timestamp given
        WrongOrigin,      // the origin timestamp is not the request's
        ClientMode,       // mode 3, as a request would be
        StratumZero,      // a kiss-o'-death
        Unsynchronised,   // leap indicator 3
        ZeroTransmit,     // no transmit timestamp
        Short,            // 20 bytes
        Silent,           // never answers
        HostileThenGood,  // a 20-byte datagram, then one with a wrong origin, then the proper reply
    };

    explicit FakeTimeServer(Reply reply, std::uint32_t seconds = 0, std::uint32_t fraction = 0);
    ~FakeTimeServer();
    FakeTimeServer(const FakeTimeServer&) = delete;
    FakeTimeServer& operator=(const FakeTimeServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "127.0.0.1:port", as the settings name a host.
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

private:
    void serve();

    Reply reply_;
    std::uint32_t seconds_;
    std::uint32_t fraction_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A free unprivileged UDP port on loopback at the moment of the call.
std::uint16_t freeUdpPort();

}  // namespace test
