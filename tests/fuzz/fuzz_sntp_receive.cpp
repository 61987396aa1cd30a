// The SNTP receive loop over a run of datagrams: the first 8 bytes are the transmit timestamp we sent,
// then each datagram is one length byte and that many bytes (a length of 255 is a failure of the socket);
// the input's end is the deadline. The loop must take the first datagram the reply checks accept, and
// only it, and otherwise say why it has none.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "platform/net/Sntp.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

constexpr std::uint8_t kFailure = 255;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 8> sent{};
    const std::size_t head = size < sent.size() ? size : sent.size();
    std::memcpy(sent.data(), data, head);
    const std::uint8_t* at = data + head;
    const std::uint8_t* const end = data + size;

    // What the loop should make of the same datagrams.
    std::span<const std::uint8_t> firstGood;
    bool failedFirst = false;
    int reads = 0;
    int expectedReads = 0;
    for (const std::uint8_t* p = at; p < end && firstGood.empty() && !failedFirst;) {
        ++expectedReads;
        const std::uint8_t length = *p++;
        if (length == kFailure) {
            failedFirst = true;
            break;
        }
        const std::size_t n = std::min<std::size_t>(length, static_cast<std::size_t>(end - p));
        if (plat::SntpClient::checkReply(p, n, sent).empty()) {
            firstGood = {p, n};
        }
        p += n;
    }

    auto next = [&]() {
        plat::SntpDatagram datagram;
        ++reads;
        if (at >= end) {
            return datagram;  // the deadline
        }
        const std::uint8_t length = *at++;
        if (length == kFailure) {
            datagram.kind = plat::SntpDatagram::Kind::Failure;
            datagram.error = "receive: refused";
            return datagram;
        }
        const std::size_t n = std::min<std::size_t>(length, static_cast<std::size_t>(end - at));
        datagram.kind = plat::SntpDatagram::Kind::Data;
        datagram.bytes = {at, n};
        at += n;
        return datagram;
    };
    const plat::SntpOutcome outcome = plat::SntpClient::receive(next, sent, std::chrono::milliseconds(1000));

    if (outcome.reply.has_value() != outcome.error.empty()) {
        fuzz::fail("an outcome has both a reply and an error, or neither");
    }
    if (!firstGood.empty()) {
        if (!outcome.reply ||
            std::memcmp(outcome.reply->data(), firstGood.data(), outcome.reply->size()) != 0) {
            fuzz::fail("the first acceptable datagram was not the reply taken");
        }
        if (reads != expectedReads) {
            fuzz::fail("the loop read on past the reply it took");
        }
    } else if (outcome.reply) {
        fuzz::fail("a reply was taken though no datagram passed the checks");
    } else if (failedFirst ? outcome.error != "receive: refused"
                           : outcome.error.find("within 1000 ms") == std::string::npos) {
        fuzz::fail("the loop's error does not say why it has no reply");
    }
    return 0;
}
