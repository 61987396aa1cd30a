/*
 * Sends log lines through one spdlog logger into a distributing sink, which hands them to standard
 * error, to the log file if one is set, and to each live Capture. The level functions meet in
 * write, which cleans the text first. Setting a file, closing it and capturing only add or remove
 * sinks on that distributor, so the logger itself stays the same. The shared state is built at
 * first use.
 */
#include "engine/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "engine/core/Utf8.h"

#include <algorithm>
#include <mutex>
#include <system_error>

namespace eng {

// The base class locks mutex_ around each logged line, and the readers here take the same mutex.
// Lines are handed out as a copy, so a caller can walk them while other threads log.
class Log::Capture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Line> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    bool contains(std::string_view fragment) {
        std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const Line& line) { return line.text.find(fragment) != std::string::npos; });
    }

    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

protected:
    // Called with mutex_ held by base_sink.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view into the message being logged, so the text must be copied. It
        // is the bare message, without the pattern's time or level.
        lines_.push_back({toLevel(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    static Level toLevel(spdlog::level::level_enum level) {
        switch (level) {
            case spdlog::level::trace:
            case spdlog::level::debug:
                return Level::Debug;
            case spdlog::level::info:
                return Level::Info;
            case spdlog::level::warn:
                return Level::Warning;
            // Critical lines count as errors too, since Level has nothing above Error.
            default:
                return Level::Error;
        }
    }

    std::vector<Line> lines_;
};

namespace {

constexpr const char* kConsolePattern = "[%l] %v";
constexpr const char* kFilePattern = "%Y-%m-%d %H:%M:%S.%e [%l] %v";

// The logger is kept out of spdlog's global registry, so nothing here can clash by name with
// another logger, and sinks come and go through the distributing sink, which locks for us.
struct LogState {
    LogState()
        : console(std::make_shared<spdlog::sinks::stderr_sink_mt>()),
          fan(std::make_shared<spdlog::sinks::dist_sink_mt>()),
          logger("island", fan) {
        console->set_pattern(kConsolePattern);
        fan->add_sink(console);
        // The logger's own default level would drop debug lines; with everything let through here,
        // each sink decides for itself what to hide.
        logger.set_level(spdlog::level::trace);
        // Every line reaches the file at once, so a crash loses nothing that was logged.
        logger.flush_on(spdlog::level::trace);
    }

    // The order of these members matters: they are initialised as declared, and the fan needs to
    // exist before the logger is built on it.
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> fan;
    spdlog::logger logger;

    std::mutex fileMutex;  // guards `file` against concurrent setFile/closeFile
    std::shared_ptr<spdlog::sinks::sink> file;
};

LogState& state() {
    // Built on the first call, with initialisation that is thread-safe by the language, so code
    // running during static start-up can log as well.
    static LogState instance;
    return instance;
}

void write(spdlog::level::level_enum level, std::string_view text) {
    // Messages quote names and bytes from files that may be damaged; the log stays valid text.
    const std::string line = printableText(text, LineBreaks::Keep);
    // Passed as a plain string, not as a format, so braces in a message such as "{0}" are printed
    // as they are.
    state().logger.log(level, spdlog::string_view_t(line.data(), line.size()));
}

}  // namespace

void Log::debug([[maybe_unused]] std::string_view text) {
#ifndef NDEBUG
    write(spdlog::level::debug, text);
#endif
}

void Log::info(std::string_view text) {
    write(spdlog::level::info, text);
}

void Log::warning(std::string_view text) {
    write(spdlog::level::warn, text);
}

void Log::error(std::string_view text) {
    write(spdlog::level::err, text);
}

bool Log::setFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A bare file name such as "game.log" has no folder to create, and ec then stays clear.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (ec) {
        error("cannot create the folder of log file " + file.string() + ": " + ec.message());
        return false;
    }
    std::shared_ptr<spdlog::sinks::sink> sink;
    try {
        // False means append instead of truncate. Opening comes before the old sink is touched, so
        // a failure leaves the earlier file in use.
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
    } catch (const spdlog::spdlog_ex& e) {
        error("cannot open log file " + file.string() + ": " + e.what());
        return false;
    }
    sink->set_pattern(kFilePattern);

    LogState& s = state();
    // Held over the whole swap, so that two callers at once cannot leave two files attached.
    std::lock_guard lock(s.fileMutex);
    if (s.file) {
        s.fan->remove_sink(s.file);
    }
    s.file = sink;
    s.fan->add_sink(sink);
    return true;
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.fileMutex);
    if (s.file) {
        s.fan->remove_sink(s.file);
        // Flushed once the distributor has let go of it, so no further line can arrive; the reset
        // then drops the last reference, which closes the file.
        s.file->flush();
        s.file.reset();
    }
}

void Log::setQuiet(bool quiet) {
    // Only the console sink's level changes. Changing the logger's level would silence the file
    // and the captures too.
    state().console->set_level(quiet ? spdlog::level::off : spdlog::level::trace);
}

Log::Capture::Capture() : sink_(std::make_shared<Sink>()) {
    state().fan->add_sink(sink_);
}

Log::Capture::~Capture() {
    // The distributor shares ownership of the sink, so without this it would go on recording after
    // the capture is gone.
    state().fan->remove_sink(sink_);
}

std::vector<Log::Line> Log::Capture::lines() const {
    return sink_->lines();
}

bool Log::Capture::contains(std::string_view fragment) const {
    return sink_->contains(fragment);
}

void Log::Capture::clear() {
    sink_->clear();
}

}  // namespace eng
