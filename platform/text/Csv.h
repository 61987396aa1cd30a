#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Splits a string table into lines of cells.
// - Lines end at every line feed, so a final line feed leaves one more, empty, line. A line with
//   no comma, the empty one included, is a single cell; the empty text is one line of one empty cell.
// - Cells end at commas. A double quote that starts a cell opens a quoted part, in which commas are
//   text; the next lone double quote closes it, and what follows up to the comma is added as is.
//   So `""` alone is an empty cell, while `""a""` (more text after the first two) is `"a"`.
// - A doubled double quote stands for one double quote everywhere, quoted or not; a lone double
//   quote in the middle of an unquoted cell is kept.
// - Carriage returns are dropped wherever they stand.
// - Cells never span lines: a quote still open at the end of its line closes there (logged).
std::vector<std::vector<std::string>> splitCsv(std::string_view text);

}  // namespace plat
