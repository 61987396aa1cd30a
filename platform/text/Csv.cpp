#include "platform/text/Csv.h"

#include "engine/core/Log.h"

namespace plat {
namespace {

// Whether the cell at `i` begins with `""` and has more after it on its line (carriage returns do not
// count, as they never belong to a cell).
bool startsWithDoubledQuote(std::string_view line, size_t i) {
    if (i + 1 >= line.size() || line[i + 1] != '"') {
        return false;
    }
    size_t next = i + 2;
    while (next < line.size() && line[next] == '\r') {
        ++next;
    }
    return next < line.size() && line[next] != ',' && line[next] != '"';
}

std::vector<std::string> splitLine(std::string_view line, size_t lineNumber) {
    std::vector<std::string> cells(1);
    bool atCellStart = true;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        std::string& cell = cells.back();
        if (c == '\r') {
            continue;
        }
        if (c == '"') {
            // A quote that starts a cell opens it, so `""` alone is an empty cell and `"""a"""` is
            // `"a"`; but `""` followed by more text is a doubled quote like any other.
            if (atCellStart && startsWithDoubledQuote(line, i)) {
                cell += '"';
                ++i;
            } else if (atCellStart) {
                quoted = true;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (quoted) {
                quoted = false;
            } else {
                cell += '"';
            }
            atCellStart = false;
            continue;
        }
        if (c == ',' && !quoted) {
            cells.emplace_back();
            atCellStart = true;
            continue;
        }
        cell += c;
        atCellStart = false;
    }
    if (quoted) {
        eng::Log::warning("csv: line " + std::to_string(lineNumber + 1) +
                          ": a quote is not closed; its cell ends with the line");
    }
    return cells;
}

}  // namespace

std::vector<std::vector<std::string>> splitCsv(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        lines.push_back(splitLine(line, lines.size()));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

}  // namespace plat
