#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Picture.h"

namespace eng {

// What a request is for: its body as text, or decoded as a picture.
enum class WebResultKind { Text, Picture };

// A finished request as its callback gets it.
struct WebResponse {
    std::string url;
    // Empty when the request worked.
    std::string error;
    // The body, for a text request.
    std::string text;
    // The decoded body, for a picture request that worked.
    std::optional<Picture> picture;

    bool ok() const { return error.empty(); }
};

// What a back end hands back: the body, or why there is none.
struct WebFetch {
    std::string body;
    std::string error;
};

// A back end of the web requests. fetch runs on a worker thread and returns early, with an error, once
// `cancelled` is set.
class WebSource {
public:
    virtual ~WebSource() = default;
    virtual WebFetch fetch(const std::string& url, const std::atomic<bool>& cancelled) = 0;
};

// Reads files under a folder: the URL is a path under it ("promo/config/feed.txt"), a query or a
// fragment after it dropped and escapes read. A path that would leave the folder (absolute, "..") or
// that names a scheme is refused, as the resource loader refuses it.
class ContentWebSource : public WebSource {
public:
    explicit ContentWebSource(std::filesystem::path root, std::size_t maxBytes);
    WebFetch fetch(const std::string& url, const std::atomic<bool>& cancelled) override;

private:
    std::filesystem::path root_;
    std::size_t maxBytes_;
};

// GET requests off the main thread. Each runs on a worker thread of its own; its callback is called on
// the main thread at the start of a later frame, so a frame never waits on one. http and https URLs go
// to the web back end, every other URL to the content back end (the content folder's files unless
// replaced).
class WebRequests {
public:
    using Done = std::function<void(WebResponse&)>;

    // No feed or picture the game asks for is anywhere near this.
    static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;

    static void Get(std::string url, WebResultKind kind, Done done);

    static void setWebSource(std::shared_ptr<WebSource> source);
    static bool hasWebSource();
    static void setContentSource(std::shared_ptr<WebSource> source);

    // Requests asked for whose callbacks have not run yet.
    static std::size_t pending();
    // Blocks until no worker is running (their results may still wait for delivery).
    static void waitIdle();
    // Calls the callbacks of the finished requests; the engine does it every frame.
    static void deliver();
};

}  // namespace eng
