// Runs a fuzz target once over given files and folders of inputs, without libFuzzer: the seeds become
// a regression test in every build, with whichever compiler. A failing input aborts, as under the fuzzer.
//   fuzz_replay TARGET INPUT...   (TARGET: a name under tests/fuzz/ without "fuzz_" and ".cpp")
#include "tests/fuzz/replay/ReplayTargets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

void runFile(const fuzz::ReplayTarget& target, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "input %s (%zu bytes)\n", file.c_str(), bytes.size());
    // A copy of its own, so that reading past the end is caught as it would be under the fuzzer.
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    target.run(copy.data(), copy.size());
}

const fuzz::ReplayTarget* findTarget(std::string_view name) {
    for (const auto& target : fuzz::replayTargets()) {
        if (name == target.name) {
            return &target;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const fuzz::ReplayTarget* target = argc > 1 ? findTarget(argv[1]) : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET INPUT...; %s%s is no target; the targets:",
                     argc > 1 ? "" : "(none given)", argc > 1 ? argv[1] : "");
        for (const auto& known : fuzz::replayTargets()) {
            std::fprintf(stderr, " %s", known.name);
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (target->init != nullptr) {
        target->init(&argc, &argv);
    }
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path arg = argv[i];
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                runFile(*target, file);
                ++count;
            }
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            runFile(*target, arg);
            ++count;
        } else {
            std::fprintf(stderr, "no input at %s\n", argv[i]);
            return 2;
        }
    }
    if (count == 0) {
        std::fprintf(stderr, "no inputs given\n");
        return 2;
    }
    std::fprintf(stderr, "%d inputs ran\n", count);
    return 0;
}
