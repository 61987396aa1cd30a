#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Numbers and booleans as saved records and design documents write them, whatever the locale.
// The number grammar is the one content fields use (eng::detail::parseInteger, readNumber); readers
// trim surrounding XML white space. Whole numbers are decimal with an optional sign ("+7",
// "-3"); no hex, no separators, no fraction. Floating-point texts take an optional sign, a point, an
// exponent ("1E+15", ".5", "-0") and the special texts "INF", "-INF" and "NaN"; a value beyond the
// type's range reads as infinity, one too small as zero. Booleans are "true"/"1" and "false"/"0".
std::optional<int> parseInt(std::string_view text);
std::optional<std::int64_t> parseInt64(std::string_view text);
std::optional<unsigned> parseUInt(std::string_view text);
std::optional<std::uint64_t> parseUInt64(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);
std::optional<bool> parseBool(std::string_view text);

// Shortest text that reads back to the same value, with a point: "0.1", "-0", "1E+15", "1E-05"
// ("INF", "-INF", "NaN" for the special values). Exponent form is used from 1E+07 up for floats
// and 1E+15 for doubles (or more digits than that), and below 1E-04.
std::string formatFloat(float value);
std::string formatDouble(double value);
inline std::string formatBool(bool value) {
    return value ? "true" : "false";
}

// The white space that XML allows around a value.
std::string_view trimXmlSpace(std::string_view text);

}  // namespace plat
