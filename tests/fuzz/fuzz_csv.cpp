// The string-table splitter over arbitrary text: one line per line feed (plus the last), and no cell
// holds a line end or more text than its line had.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/text/Csv.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    const auto lines = plat::splitCsv(text);
    if (lines.size() != static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1) {
        std::fprintf(stderr, "%zu lines from %zu line feeds\n", lines.size(),
                     static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        std::abort();
    }
    std::size_t total = 0;
    for (const auto& line : lines) {
        if (line.empty()) {
            std::fprintf(stderr, "a line without cells\n");
            std::abort();
        }
        for (const auto& cell : line) {
            if (cell.find_first_of("\r\n") != std::string_view::npos) {
                std::fprintf(stderr, "a cell holds a line end\n");
                std::abort();
            }
            total += cell.size();
        }
    }
    if (total > text.size()) {
        std::fprintf(stderr, "the cells hold more text than the table\n");
        std::abort();
    }
    return 0;
}
