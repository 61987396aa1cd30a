/*
 * Performs one blocking GET per fetch on a fresh libcurl handle and returns either the body or an
 * error text that starts with the URL. While the transfer runs, curl calls back into this code:
 * onData gathers the body up to the cap and onProgress polls the caller's cancel flag. Both work
 * on a Transfer that fetch owns and reads afterwards.
 */
#include "platform/net/HttpWebSource.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "engine/core/Device.h"

namespace plat {

namespace {

// `cancelled` must be set before the transfer starts, because onProgress dereferences it without a
// check.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

// The body arrives in pieces, so the cap applies to the running sum: with a cap of 100 and 90
// bytes held, a piece of 10 is taken and one of 11 is refused.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // curl stops with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// A non-zero result makes curl give up with CURLE_ABORTED_BY_CALLBACK, which fetch reports as
// cancelled.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

// Sources may be constructed on several threads; call_once keeps the global setup to a single run
// that is complete before a constructor returns.
void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpWebSource::HttpWebSource() : HttpWebSource(Limits{}) {}

HttpWebSource::HttpWebSource(Limits limits) : limits_(limits) {
    initCurl();
}

eng::WebFetch HttpWebSource::fetch(const std::string& url, const std::atomic<bool>& cancelled) {
    eng::WebFetch result;
    if (!eng::Device::isWebLink(url)) {
        result.error = url + ": only http and https are requested";
        return result;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = url + ": cannot start a request";
        return result;
    }
    Transfer transfer;
    transfer.maxBytes = limits_.maxBytes;
    transfer.cancelled = &cancelled;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore ends as a 3xx status, which the check after the transfer turns into an
    // error.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Worker threads: no signals for the resolver's timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
    // This stops an answer whose announced size is too large; onData catches those that announce
    // none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only when this option is off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        // A refusal by onData reaches this point as a general write error, so the flag is needed
        // to name the real cause.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = url + ": larger than " + std::to_string(limits_.maxBytes) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            result.error = url + ": cancelled";
        } else {
            result.error = url + ": " + (errorText[0] ? std::string(errorText) : curl_easy_strerror(code));
        }
        return result;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // CURLE_OK only says that the transfer completed; a 404 page gets this far too.
    if (status < 200 || status >= 300) {
        result.error = url + ": the server answered " + std::to_string(status);
        return result;
    }
    result.body = std::move(transfer.body);
    return result;
}

}  // namespace plat
