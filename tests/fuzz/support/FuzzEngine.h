#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

namespace fuzz {

// One headless engine for the whole run, on the real content, a private data folder and a fixed device
// identifier (so saves encipher with a known key). The log is silenced: the fuzzer's own output is
// what matters, and a reader's complaint about a bad input is the expected outcome.
eng::Engine& engine();

// The run's data folder, removed at a normal exit.
const std::filesystem::path& dataDir();

// A folder of the run's data folder for one target's own files (and its `sub` folder), made on first
// use; the log is silenced, as under engine().
std::filesystem::path scratchFolder(std::string_view name, std::string_view sub = {});
// The same folder emptied, for an input that fills it afresh.
std::filesystem::path emptyFolder(std::string_view name);

// Whole files, as bytes.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The input as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits off the first byte as a selector (0 when empty); the rest is the input proper.
inline std::uint8_t takeSelector(const std::uint8_t*& data, std::size_t& size) {
    if (size == 0) {
        return 0;
    }
    std::uint8_t s = data[0];
    ++data;
    --size;
    return s;
}

// A broken invariant: says which and stops the run, as a sanitizer report would.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Points the resource loader at a content folder of the target's own while it lives, then back, so that
// nothing else run in the same process reads what the input put there.
class OwnContent {
public:
    explicit OwnContent(const std::filesystem::path& root);
    ~OwnContent();
    OwnContent(const OwnContent&) = delete;
    OwnContent& operator=(const OwnContent&) = delete;

private:
    std::filesystem::path before_;
};

// What every design document reader owes its caller: a document that gives nothing says why, and every
// line it adds names the document it is about.
inline void checkReasons(bool read, const std::vector<std::string>& errors, std::string_view source) {
    if (!read && errors.empty()) {
        fail("a document did not read and gave no reason");
    }
    for (const std::string& line : errors) {
        if (line.find(source) == std::string::npos) {
            std::fprintf(stderr, "a line does not name %.*s: %s\n", static_cast<int>(source.size()),
                         source.data(), line.c_str());
            std::abort();
        }
    }
}

}  // namespace fuzz
