#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/HeadlessFixture.h"

namespace test {

// An HTTP server of the test's own on a free loopback port (Python's http.server in a child process),
// serving the files put into it. A file whose name starts with "slow-" is answered after kSlowSeconds,
// one starting with "cut-" announces more bytes than it sends and closes, one starting with "moved-" is
// a redirect to the name without it; a missing file is a 404.
class LoopbackHttpServer {
public:
    static constexpr int kSlowSeconds = 5;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Empty when the server did not start (the reason is in `failure`).
    bool running() const { return port_ != 0; }
    const std::string& failure() const { return failure_; }
    // "http://127.0.0.1:PORT/" followed by `path`.
    std::string url(std::string_view path = {}) const;
    void put(std::string_view path, std::string_view bytes) const;
    // The paths asked for so far, queries dropped, in order.
    std::vector<std::string> requests() const;

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string failure_;
};

}  // namespace test
