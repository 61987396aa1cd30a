// A time server's reply over arbitrary bytes: the first 8 are the transmit timestamp we sent, the rest
// the datagram. A reply the checks accept must really be a server's answer to that request, and its
// timestamp must convert to a date without leaving the date range, and only a date within the
// plausible years may be believed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/core/NISTDate.h"
#include "platform/net/Sntp.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

using fuzz::fail;

std::uint32_t word(const std::uint8_t* at) {
    return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8) | at[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 8> sent{};
    const std::size_t head = size < sent.size() ? size : sent.size();
    std::memcpy(sent.data(), data, head);
    const std::uint8_t* reply = data + head;
    const std::size_t replySize = size - head;

    if (!plat::SntpClient::checkReply(reply, replySize, sent).empty()) {
        return 0;
    }
    if (replySize < 48 || (reply[0] & 7) != 4 || reply[1] < 1 || reply[1] > 15 || (reply[0] >> 6) == 3 ||
        std::memcmp(reply + 24, sent.data(), sent.size()) != 0) {
        fail("a reply that is not a server's answer to our request was accepted");
    }
    const std::uint64_t ms = NISTDate::MillisecondsSince1900(word(reply + 40), word(reply + 44));
    const auto build =
        static_cast<std::uint64_t>((NISTDate::BuildDate() - NISTDate::UTC_TIME).totalMilliseconds());
    constexpr std::uint64_t halfEra = 2'147'483'648'000ull;
    if (ms < build - halfEra || ms >= build + halfEra) {
        fail("a timestamp fell outside the era around the build");
    }
    const bool believed = NISTDate::CheckPlausible(word(reply + 40), ms).empty();
    const auto latest = static_cast<std::uint64_t>(
        (NISTDate::LatestPlausibleDate() - NISTDate::UTC_TIME).totalMilliseconds());
    if (believed && (ms < build || ms > latest || word(reply + 40) == 0)) {
        fail("a date outside the plausible years was believed");
    }
    NISTDate::FromTimestamp(word(reply + 40), word(reply + 44));
    return 0;
}
