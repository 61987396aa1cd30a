#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

// One fuzz target of the replay program: its reader's name and its entry points (init may be null).
struct ReplayTarget {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
    int (*init)(int* argc, char*** argv);
};

// Every target under tests/fuzz, in a table the build writes.
const std::vector<ReplayTarget>& replayTargets();

}  // namespace fuzz
