#pragma once

#include <cstdlib>
#include <string>

namespace test {

// How many rounds a soak or kill sweep runs. The test command runs the quick count, which keeps it
// within its time; scripts/soak sets ISLAND_SOAK_COUNT to "full" (each sweep's full count) or to a
// number of rounds for every sweep.
inline int soakCount(int full, int quick) {
    const char* given = std::getenv("ISLAND_SOAK_COUNT");
    if (given == nullptr || *given == '\0') {
        return quick;
    }
    if (std::string(given) == "full") {
        return full;
    }
    char* end = nullptr;
    const long count = std::strtol(given, &end, 10);
    return (*end == '\0' && count > 0 && count <= 1000000) ? static_cast<int>(count) : full;
}

}  // namespace test
