/*
 * Tests web requests that are fetched in the background and answered through callbacks inside a
 * frame. The usual order is Get, waitIdle, then frames(1): waitIdle lets the fetching finish and
 * the frame delivers the answers. Results land in Got objects, which count the calls so that a
 * missing or double delivery shows. The sources used here are files in the content folder and one
 * source that holds its answer back.
 */
#include "engine/core/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using WebRequestsTest = EngineTest;

// A valid 1 x 1 PNG (one opaque red pixel).
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
    "\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0"
    "\x1f\x00\x05\x00\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

struct Got {
    int calls = 0;
    eng::WebResponse response;
};

// Makes a callback that records into got. It keeps a reference, so got must live until the answer
// is delivered or dropped. The response is handed over by non-const reference, which lets its
// contents be moved out instead of copied.
eng::WebRequests::Done into(Got& got) {
    return [&got](eng::WebResponse& response) {
        ++got.calls;
        got.response = std::move(response);
    };
}

TEST_F(WebRequestsTest, ContentFilesArriveOnTheMainThreadInALaterFrame) {
    content_.write("promo/config/feed.txt", "{\"google\":[]}");
    content_.write("promo/banners/A.png", kPng);
    content_.write("promo/banners/Broken.png", "not a picture");
    Got text, picture, broken;
    // The part from the question mark on does not belong to the file name: feed.txt is found all
    // the same.
    eng::WebRequests::Get("promo/config/feed.txt?2147483646", eng::WebResultKind::Text, into(text));
    eng::WebRequests::Get("promo/banners/A.png", eng::WebResultKind::Picture, into(picture));
    eng::WebRequests::Get("promo/banners/Broken.png", eng::WebResultKind::Picture, into(broken));
    eng::WebRequests::waitIdle();
    // Finished is not delivered: callbacks run only inside a frame.
    EXPECT_EQ(text.calls + picture.calls + broken.calls, 0);
    // A request counts as pending until its callback has run, even when the fetch itself is over.
    EXPECT_EQ(eng::WebRequests::pending(), 3u);
    frames(1);
    EXPECT_EQ(eng::WebRequests::pending(), 0u);

    ASSERT_EQ(text.calls, 1);
    EXPECT_TRUE(text.response.ok()) << text.response.error;
    EXPECT_EQ(text.response.text, "{\"google\":[]}");
    ASSERT_EQ(picture.calls, 1);
    ASSERT_TRUE(picture.response.picture);
    EXPECT_EQ(picture.response.picture->width(), 1);
    ASSERT_EQ(broken.calls, 1);
    // The file can be read but not decoded, which counts as a failed response and leaves no
    // picture.
    EXPECT_FALSE(broken.response.ok());
    EXPECT_FALSE(broken.response.picture);
}

TEST_F(WebRequestsTest, ContentPathsThatLeaveTheFolderAreRefused) {
    content_.write("promo/feed.txt", "inside");
    // The secret file really exists, so the absolute path below is refused for its place and not
    // because nothing is there.
    const test::TempDir outside;
    { std::ofstream(outside.path() / "secret.txt") << "secret"; }
    struct Case {
        std::string url;
        std::string error;
    };
    // Escapes are decoded before the path is judged: %66 is f and gives feed.txt, while %2E%2E is
    // .. and %2F is a slash, so those paths climb out just like the plain one. %zz is no hex
    // number and is refused as well. A fragment after # is cut off.
    const Case cases[] = {
        {"promo/feed.txt#top", ""},
        {"promo/%66eed.txt", ""},
        {"promo/none.txt", "no such file"},
        {"promo/../../secret.txt", "not a path inside"},
        {"promo/%2E%2E/%2E%2E/secret.txt", "not a path inside"},
        {"promo%2F..%2F..%2Fsecret.txt", "not a path inside"},
        {"promo/%zz.txt", "not a path inside"},
        {(outside.path() / "secret.txt").string(), "not a path inside"},
        {"file:promo/feed.txt", "not a path inside"},
        {"", "not a path inside"},
    };
    for (const Case& c : cases) {
        Got got;
        eng::WebRequests::Get(c.url, eng::WebResultKind::Text, into(got));
        eng::WebRequests::waitIdle();
        frames(1);
        ASSERT_EQ(got.calls, 1) << c.url;
        if (c.error.empty()) {
            EXPECT_EQ(got.response.text, "inside") << c.url << ": " << got.response.error;
        } else {
            // The message is compared in part only, and the text must stay empty so that no
            // content comes with an error.
            EXPECT_NE(got.response.error.find(c.error), std::string::npos)
                << c.url << ": " << got.response.error;
            EXPECT_EQ(got.response.text, "") << c.url;
        }
    }
}

TEST_F(WebRequestsTest, WebLinksNeedAWebBackEndAndFilesAboveTheCapAreRefused) {
    Got web;
    eng::WebRequests::Get("https://content.example/config/x.txt", eng::WebResultKind::Text, into(web));
    // There is no waitIdle here: without a back end the answer must be ready for the very next
    // frame.
    frames(1);
    ASSERT_EQ(web.calls, 1);
    EXPECT_NE(web.response.error.find("no web back end"), std::string::npos) << web.response.error;

    content_.write("promo/big.txt", std::string(200, 'x'));
    // Reads the same folder, but with a cap of 100 bytes; the file has 200.
    eng::WebRequests::setContentSource(std::make_shared<eng::ContentWebSource>(content_.path(), 100));
    Got big;
    eng::WebRequests::Get("promo/big.txt", eng::WebResultKind::Text, into(big));
    eng::WebRequests::waitIdle();
    frames(1);
    ASSERT_EQ(big.calls, 1);
    EXPECT_NE(big.response.error.find("larger than 100 bytes"), std::string::npos) << big.response.error;
}

TEST_F(WebRequestsTest, ACallbackThatThrowsIsReportedAndTheOthersStillRun) {
    content_.write("promo/feed.txt", "inside");
    Got before, after;
    eng::WebRequests::Get("promo/feed.txt", eng::WebResultKind::Text, into(before));
    // The throwing callback stands between two good ones, so the last shows that delivery goes on
    // after it.
    eng::WebRequests::Get("promo/feed.txt", eng::WebResultKind::Text,
                          [](eng::WebResponse&) { throw std::runtime_error("bad feed"); });
    eng::WebRequests::Get("promo/feed.txt", eng::WebResultKind::Text, into(after));
    eng::WebRequests::waitIdle();
    frames(1);
    EXPECT_EQ(before.calls + after.calls, 2);
    // The request whose callback threw counts as delivered and is not kept for another try.
    EXPECT_EQ(eng::WebRequests::pending(), 0u);
    EXPECT_TRUE(log.contains("its callback threw: bad feed"));
}

// A back end that answers only once the test lets it.
class GatedSource : public eng::WebSource {
public:
    // Holds the calling thread, looking every millisecond whether to go on. It must watch
    // cancelled as well, or joining the worker would hang while the gate is shut.
    eng::WebFetch fetch(const std::string&, const std::atomic<bool>& cancelled) override {
        while (!open && !cancelled) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return {"late", ""};
    }
    // Atomic because the test's thread writes it while the fetching thread reads it.
    std::atomic<bool> open{false};
};

TEST_F(WebRequestsTest, FramesGoOnWhileARequestRunsAndAResetDropsIt) {
    auto gate = std::make_shared<GatedSource>();
    eng::WebRequests::setContentSource(gate);
    Got got;
    eng::WebRequests::Get("promo/slow.txt", eng::WebResultKind::Text, into(got));
    // Frames must not wait for the fetch: with the gate shut, a blocking frame would never return.
    frames(30);
    EXPECT_EQ(got.calls, 0);
    // The gate has to open before waitIdle, which would otherwise wait for a fetch that cannot
    // end.
    gate->open = true;
    eng::WebRequests::waitIdle();
    frames(1);
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.response.text, "late");

    // Shut again, so that the second request is still running when the engine is reset. No
    // waitIdle may follow until then.
    gate->open = false;
    Got dropped;
    eng::WebRequests::Get("promo/slow.txt", eng::WebResultKind::Text, into(dropped));
    // The engine going cancels the worker and joins it; its answer never reaches a callback.
    eng::Engine::resetSingletons();
    frames(1);
    EXPECT_EQ(dropped.calls, 0);
    EXPECT_EQ(eng::WebRequests::pending(), 0u);
}

}  // namespace
}  // namespace probe
