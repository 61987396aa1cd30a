/*
 * Appends analytics events to a file as lines of JSON. Send takes the time from the clock,
 * FormatLine builds the text, and append opens the file, writes and closes it again, so no
 * descriptor stays open between events. failing_ records whether the last append failed, which
 * reduces a run of failures to one warning. It has no lock, so calls to Send must not overlap.
 */
#include "platform/services/JsonLinesAnalyticsOutlet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"

namespace plat {
namespace {

// "2026-05-01T12:00:00.250Z": sortable, and what every log reader takes.
std::string utcText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto since = time.time_since_epoch();
    auto secs = duration_cast<seconds>(since);
    // duration_cast rounds toward zero, so a time before 1970 leaves a negative remainder here.
    auto millis = duration_cast<milliseconds>(since - secs).count();
    if (millis < 0) {  // times before 1970 round toward the earlier second
        // 250 ms before the epoch arrives as 0 s and -250 ms and becomes -1 s and 750 ms, that is
        // 23:59:59.750.
        millis += 1000;
        secs -= seconds(1);
    }
    const std::time_t whole = static_cast<std::time_t>(secs.count());
    std::tm parts{};
    // Fails when the year does not fit into the tm fields; the event is then written with an empty
    // time.
    if (gmtime_r(&whole, &parts) == nullptr) {
        return "";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

JsonLinesAnalyticsOutlet::JsonLinesAnalyticsOutlet(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
    // Calling an empty std::function throws, so Send relies on this default.
    if (!clock_) {
        clock_ = [] { return eng::DeviceClock::now(); };
    }
}

std::string JsonLinesAnalyticsOutlet::FormatLine(const std::string& event,
                                                 const AnalyticsParameters& parameters,
                                                 std::chrono::system_clock::time_point time) {
    // ordered_json keeps the parameters in the order the event lists them.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        // A repeated key keeps its first position and takes the last value.
        params[key] = value;
    }
    nlohmann::ordered_json line;
    line["event"] = event;
    line["params"] = std::move(params);
    line["time"] = utcText(time);
    // An indent of -1 puts everything on one line, and JSON escapes line breaks inside values, so
    // one event stays one line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsOutlet::Send(const std::string& event, const AnalyticsParameters& parameters) {
    std::string why;
    if (append(FormatLine(event, parameters, clock_()) + '\n', why)) {
        // Success rearms the warning for the next failure.
        failing_ = false;
        return;
    }
    if (!failing_) {
        eng::Log::warning("analytics: cannot write " + file_.string() + ": " + why +
                          "; events are dropped until it can be written");
    }
    failing_ = true;
}

bool JsonLinesAnalyticsOutlet::append(const std::string& line, std::string& why) {
    // O_APPEND places each write at the current end of the file. O_CREAT makes the file but not
    // its folder, hence the second attempt after ENOENT.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(file_.c_str(), kFlags, 0644);
    if (fd < 0 && errno == ENOENT && file_.has_parent_path()) {
        // Only the first event of a new folder pays for making it.
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        fd = ::open(file_.c_str(), kFlags, 0644);
    }
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const char* at = line.data();
    std::size_t left = line.size();
    // write may take only part of the line, so the loop goes on from where it stopped.
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // The reason is taken before close, which may change errno.
            why = written < 0 ? std::strerror(errno) : "nothing was written";
            ::close(fd);
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    // Some file systems report a failed write only on close, so this too counts as a lost event.
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace plat
