#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The one platform log. Lines go to standard error and, once a file is set, to that file too.
// Every function is safe to call from any thread.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };

    struct Line {
        Level level;
        std::string text;
    };

    class Capture;

    Log() = delete;

    // Written in debug builds only.
    static void debug(std::string_view text);
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);

    // Also writes every line to `file` (appending), creating its folder. Replaces an earlier file.
    // Returns false, and logs why, when the file cannot be opened.
    static bool setFile(const std::filesystem::path& file);
    static void closeFile();

    // Silences standard error; files and captures still get every line.
    static void setQuiet(bool quiet);
};

// Records every line logged while it exists. Several may exist at once; each sees every line.
class Log::Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    // True when some recorded line contains `fragment`.
    bool contains(std::string_view fragment) const;
    void clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace eng
