/*
 * Runs plat::HttpWebSource against a loopback HTTP server and checks what fetch hands back. In the
 * table of cases that is either the body with no error, or an empty body with an error that holds
 * the reason and the address. Separate tests cover the size cap, the refused schemes and
 * cancelling. Each test first makes sure the server runs, since without it every fetch would fail
 * for the wrong reason.
 */
#include "platform/net/HttpWebSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;

struct HttpCase {
    const char* name;
    const char* path;
    // Empty: the body is expected; else a piece of the error.
    const char* error;
};

class HttpWebSourceTest : public ::testing::TestWithParam<HttpCase> {
protected:
    // The same body goes in under three names, yet the cases expect three different endings, so
    // the file name is what selects the server's behaviour.
    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.failure();
        for (const char* name : {"feed.txt", "slow-feed.txt", "cut-feed.txt"}) {
            server.put(name, kBody);
        }
    }

    static constexpr const char* kBody = R"({"google":[{"AppName":"A","AppURl":"a"}]})";
    test::LoopbackHttpServer server;
    std::atomic<bool> cancelled{false};
};

TEST_P(HttpWebSourceTest, AnswersWithTheBodyOrSaysWhyNot) {
    const HttpCase& c = GetParam();
    plat::HttpWebSource::Limits limits;
    // Has to stay below kSlowSeconds, or the slow case could not show that the timeout ended the
    // fetch and not the server's late answer.
    limits.totalTimeout = 1500ms;
    limits.maxBytes = 1024;
    plat::HttpWebSource source(limits);
    const std::string url = server.url(c.path);
    const auto started = std::chrono::steady_clock::now();
    const eng::WebFetch got = source.fetch(url, cancelled);
    if (std::string(c.error).empty()) {
        EXPECT_EQ(got.error, "");
        EXPECT_EQ(got.body, kBody);
    } else {
        EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
        EXPECT_NE(got.error.find(url), std::string::npos) << "the error names the address: " << got.error;
        EXPECT_EQ(got.body, "");
    }
    // A slow server is given up on at the timeout, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(test::LoopbackHttpServer::kSlowSeconds));
}

// The redirect case expects the 302 itself as the error, so it is not followed. The good case adds
// a query, which must not keep the server from finding feed.txt. The names become part of the test
// names, so gtest needs them unique and without punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, HttpWebSourceTest,
                         ::testing::Values(HttpCase{"good", "feed.txt?12345", ""},
                                           HttpCase{"missing", "none.txt", "answered 404"},
                                           HttpCase{"cut", "cut-feed.txt", "remaining"},
                                           HttpCase{"slow", "slow-feed.txt", "timed out"},
                                           HttpCase{"redirect", "moved-feed.txt", "answered 302"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpWebSourceLimits, RefusesOtherSchemesAndBodiesAboveTheCap) {
    test::LoopbackHttpServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    server.put("big.txt", std::string(4096, 'x'));
    std::atomic<bool> cancelled{false};
    plat::HttpWebSource::Limits limits;
    limits.maxBytes = 1000;
    plat::HttpWebSource source(limits);

    EXPECT_NE(source.fetch(server.url("big.txt"), cancelled).error.find("larger than 1000 bytes"),
              std::string::npos);
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "promo/config/x.txt"}) {
        const eng::WebFetch got = source.fetch(url, cancelled);
        EXPECT_NE(got.error.find("only http and https"), std::string::npos) << url << ": " << got.error;
    }
    // The one request is for big.txt: none of the three refused addresses led to a request here.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpWebSourceLimits, ACancelledRequestEndsWithoutItsAnswer) {
    test::LoopbackHttpServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    server.put("slow-feed.txt", "x");
    // Raised before the call, so no second thread is needed to cancel.
    std::atomic<bool> cancelled{true};
    plat::HttpWebSource source;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NE(source.fetch(server.url("slow-feed.txt"), cancelled).error, "");
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(test::LoopbackHttpServer::kSlowSeconds));
}

}  // namespace
