#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace fuzz
