/*
 * Checks the SNTP client at three depths: SntpClient::query against a fake time server over UDP,
 * SntpClient::receive fed from a list of datagrams in memory, and SntpClient::checkReply on single
 * byte buffers. A reply counts only when it passes the checks on size, leap indicator, mode,
 * stratum, origin and transmit timestamp; a refused one is remembered as the reason while reading
 * goes on until the deadline. The parsing of the server's address is tested first, since query
 * takes its result.
 */
#include "platform/net/Sntp.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/FakeTimeServer.h"

namespace plat {
namespace {

using Reply = test::FakeTimeServer::Reply;

// A port is taken from 1 to 65535 and only when the whole text after the colon is digits, so 12x
// is refused and not read as 12. Without a port the result is 123.
TEST(SntpServerTest, ReadsHostAndOptionalPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"pool.example", true, "pool.example", 123},
        {"127.0.0.1:4123", true, "127.0.0.1", 4123},
        {"::1", true, "::1", 123},  // an IPv6 literal has no port
        {"", false, "", 0},
        {":123", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:12x", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<SntpServer> server = SntpServer::parse(c.text, error);
        // Has to be an ASSERT: the lines below read through the optional, which must hold a value
        // by then.
        ASSERT_EQ(server.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(server->host, c.host);
            EXPECT_EQ(server->port, c.port);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(SntpClientTest, TakesAGoodReplyWithItsTimestampAsSent) {
    // The second argument is the seconds and the third the fraction of the transmit timestamp.
    // Both travel with the high byte first, so 0xE0000000 shows as 0xE0 in byte 40 and 0x80000000
    // as 0x80 in byte 44.
    test::FakeTimeServer server(Reply::Good, 0xE0000000u, 0x80000000u);
    std::string error;
    SntpOutcome outcome = SntpClient::query(*SntpServer::parse(server.host(), error));
    ASSERT_TRUE(outcome.reply) << outcome.error;
    EXPECT_EQ((*outcome.reply)[40], 0xE0);
    EXPECT_EQ((*outcome.reply)[44], 0x80);
    EXPECT_EQ(server.requests(), 1);
}

TEST(SntpClientTest, RefusesHostileRepliesWithTheReason) {
    struct Case {
        Reply reply;
        const char* reason;
    };
    const Case cases[] = {
        {Reply::WrongOrigin, "origin"},
        {Reply::ClientMode, "mode 3"},
        {Reply::StratumZero, "stratum 0"},
        {Reply::Unsynchronised, "leap indicator 3"},
        {Reply::ZeroTransmit, "zero transmit"},
        {Reply::Short, "20 bytes"},
        {Reply::Silent, "no reply within 200 ms"},
    };
    for (const Case& c : cases) {
        test::FakeTimeServer server(c.reply, 0xE0000000u, 1);
        std::string error;
        // A refused reply does not end the wait, so a case can last until the deadline; 200 ms
        // keeps the whole table short. The Silent case also expects this number in its error.
        SntpOutcome outcome =
            SntpClient::query(*SntpServer::parse(server.host(), error), std::chrono::milliseconds(200));
        EXPECT_FALSE(outcome.reply) << c.reason;
        EXPECT_NE(outcome.error.find(c.reason), std::string::npos) << outcome.error;
    }
}

// Stray datagrams ahead of the server's answer do not hide it, and one that arrives alone is named.
TEST(SntpClientTest, ReadsPastRefusedDatagramsUntilAGoodReplyOrTheDeadline) {
    test::FakeTimeServer server(Reply::HostileThenGood, 0xE0000000u, 0x80000000u);
    std::string error;
    SntpOutcome outcome = SntpClient::query(*SntpServer::parse(server.host(), error));
    ASSERT_TRUE(outcome.reply) << outcome.error;
    EXPECT_EQ((*outcome.reply)[40], 0xE0);

    // Stands for the transmit timestamp of our request. A server copies it into bytes 24 to 31 of
    // its reply, which ties the reply to the request.
    const std::array<std::uint8_t, 8> sent{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint8_t> good(48, 0);
    // 0x24 is 00 100 100 in bits: leap indicator 0, version 4, mode 4 for a server.
    good[0] = 0x24;
    good[1] = 2;
    std::copy(sent.begin(), sent.end(), good.begin() + 24);
    good[40] = 0xE1;
    std::vector<std::uint8_t> forged = good;
    // One flipped bit in the echoed origin, 7 becoming 6, must be enough for a refusal.
    forged[30] ^= 1;
    const std::vector<std::uint8_t> tiny(3, 0);
    // Builds a reader that hands out the queued datagrams one by one and then default-built ones,
    // which receive takes as nothing having arrived. It keeps pointers, so the vectors must
    // outlive it.
    auto feed = [](std::vector<const std::vector<std::uint8_t>*> queue) {
        return [queue, at = std::size_t(0)]() mutable {
            SntpDatagram d;
            if (at < queue.size()) {
                d.kind = SntpDatagram::Kind::Data;
                d.bytes = *queue[at++];
            }
            return d;
        };
    };
    const auto ms = std::chrono::milliseconds(50);
    // The good reply ends the reading, so the forged one queued behind it does no harm.
    SntpOutcome late = SntpClient::receive(feed({&tiny, &forged, &good, &forged}), sent, ms);
    ASSERT_TRUE(late.reply) << late.error;
    EXPECT_EQ((*late.reply)[40], 0xE1);

    // Two refusals are counted and only the last is spelled out; a single one, as below, is given
    // without a count.
    SntpOutcome none = SntpClient::receive(feed({&tiny, &forged}), sent, ms);
    EXPECT_FALSE(none.reply);
    EXPECT_EQ(none.error,
              "2 replies refused, the last: reply's origin timestamp is not our request's; "
              "no other reply within 50 ms");
    EXPECT_EQ(SntpClient::receive(feed({&tiny}), sent, ms).error,
              "reply of 3 bytes, fewer than 48; no other reply within 50 ms");
    EXPECT_EQ(SntpClient::receive(feed({}), sent, ms).error, "no reply within 50 ms");
}

// Each check at its edge: the last value refused beside the first one taken.
TEST(SntpClientTest, ReplyChecksHoldAtTheirBoundaries) {
    const std::array<std::uint8_t, 8> sent{9, 8, 7, 6, 5, 4, 3, 2};
    auto reply = [&](std::size_t size, std::uint8_t first, std::uint8_t stratum) {
        std::vector<std::uint8_t> bytes(size, 0);
        // A shorter buffer stays all zero, as byte 47 would lie outside it. The 47 byte case thus
        // also shows that the size is checked before the fields.
        if (size >= 48) {
            bytes[0] = first;
            bytes[1] = stratum;
            std::copy(sent.begin(), sent.end(), bytes.begin() + 24);
            bytes[47] = 1;  // a transmit timestamp with only its lowest byte set is still one
        }
        return bytes;
    };
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* refusal;  // empty when taken
    };
    const Case cases[] = {
        {reply(47, 0x24, 1), "47 bytes"},
        {reply(48, 0x24, 1), ""},
        {reply(60, 0x24, 1), ""},
        {reply(48, 0x24, 15), ""},
        {reply(48, 0x24, 16), "stratum 16"},
        {reply(48, 0x24, 255), "stratum 255"},
        {reply(48, 0xA4, 2), ""},  // leap indicator 2, a second to be removed today
        {reply(48, 0xE4, 2), "leap indicator 3"},
        {reply(48, 0x25, 2), "mode 5"},  // broadcast
        {reply(48, 0x1C, 2), ""},        // version 3, server
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes, first " +
                     std::to_string(c.bytes.empty() ? 0 : c.bytes[0]));
        const std::string error = SntpClient::checkReply(c.bytes.data(), c.bytes.size(), sent);
        if (*c.refusal == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
    }
    // The timestamp fills bytes 40 to 47, four for the seconds and four for the fraction. It is
    // refused only when all eight are zero, so either half alone is enough.
    std::vector<std::uint8_t> highZero = reply(48, 0x24, 1);
    highZero[47] = 0;
    highZero[43] = 1;  // the seconds alone
    EXPECT_EQ(SntpClient::checkReply(highZero.data(), highZero.size(), sent), "");
    highZero[43] = 0;
    EXPECT_NE(SntpClient::checkReply(highZero.data(), highZero.size(), sent).find("zero transmit"),
              std::string::npos);
    highZero[44] = 1;  // the fraction alone
    EXPECT_EQ(SntpClient::checkReply(highZero.data(), highZero.size(), sent), "");
}

TEST(SntpClientTest, FailsWithoutWaitingWhenTheNameDoesNotResolveOrNothingListens) {
    std::string error;
    // The .invalid domain is reserved and never resolves, so this does not depend on the network
    // the tests run in.
    SntpOutcome unresolved = SntpClient::query(*SntpServer::parse("no-such-host.invalid", error));
    EXPECT_FALSE(unresolved.reply);
    EXPECT_NE(unresolved.error.find("name not resolved"), std::string::npos) << unresolved.error;

    // Started after the name lookup above, so that a slow resolver does not count against the 900
    // ms.
    const auto started = std::chrono::steady_clock::now();
    SntpOutcome refused =
        SntpClient::query(*SntpServer::parse("127.0.0.1:" + std::to_string(test::freeUdpPort()), error));
    EXPECT_FALSE(refused.reply);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900)) << refused.error;
}

}  // namespace
}  // namespace plat
