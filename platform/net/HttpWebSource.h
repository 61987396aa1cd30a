#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "engine/core/WebRequest.h"

namespace plat {

// The web requests' back end for a content server: HTTP and HTTPS GET over libcurl, nothing else (no
// other scheme, redirects not followed). An answer that is not 2xx, that is cut short, larger than the
// cap or slower than the timeouts is an error naming the URL.
class HttpWebSource : public eng::WebSource {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{5000};
        // The whole request, connection included.
        std::chrono::milliseconds totalTimeout{20000};
        std::size_t maxBytes = eng::WebRequests::kMaxBytes;
    };

    HttpWebSource();
    explicit HttpWebSource(Limits limits);
    eng::WebFetch fetch(const std::string& url, const std::atomic<bool>& cancelled) override;

private:
    Limits limits_;
};

}  // namespace plat
