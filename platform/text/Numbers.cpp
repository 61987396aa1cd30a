/*
 * Converts numbers and booleans to and from XML text, with "INF", "-INF" and "NaN" for the special
 * floating values. Reading returns nothing for malformed text and leaves the digits to the
 * engine's readers. Writing takes the digits from std::to_chars and lays them out here, in plain
 * or exponent form.
 */
#include "platform/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Reflection.h"

namespace plat {

namespace {

template <class I>
std::optional<I> parseWhole(std::string_view text) {
    I value{};
    if (!eng::detail::parseInteger(text, value)) {
        return std::nullopt;
    }
    return value;
}

// The content grammar, plus the special texts; out of range is infinity or zero, not an error.
template <class F>
std::optional<F> parseFloating(std::string_view text) {
    text = trimXmlSpace(text);
    if (text == "INF") {
        return std::numeric_limits<F>::infinity();
    }
    if (text == "-INF") {
        return -std::numeric_limits<F>::infinity();
    }
    if (text == "NaN") {
        return std::numeric_limits<F>::quiet_NaN();
    }
    F value{};
    // Taken from the trimmed text because `value` is not used for out-of-range results: a negative
    // text that is too large gives -INF, one that is too small gives -0.
    const F sign = !text.empty() && text.front() == '-' ? F(-1) : F(1);
    switch (eng::detail::readNumber(text, value)) {
        case eng::detail::DecimalRead::Read:
            return value;
        case eng::detail::DecimalRead::TooLarge:
            return sign * std::numeric_limits<F>::infinity();
        case eng::detail::DecimalRead::TooSmall:
            return sign * F(0);
        case eng::detail::DecimalRead::Malformed:
            break;
    }
    return std::nullopt;
}

// `precision` does not round anything; it only sets how large a number may grow before the
// exponent form is used.
template <class F>
std::string formatFloating(F value, int precision) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    char buf[64];
    // Without a precision argument, to_chars writes the fewest digits that read back as the same
    // value.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc()) {
        return "NaN";
    }
    // Shortest scientific form: [-]d[.ddd]e(+|-)XX
    std::string_view sci(buf, static_cast<std::size_t>(end - buf));
    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    bool expNegative = expText.front() == '-';
    // The sign has to go first, as from_chars does not accept a leading '+'.
    expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    exponent = expNegative ? -exponent : exponent;

    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the point
    const int maxDigits = count > precision ? count : precision;
    // With precision 15, 1e14 (scale 15) is written out in full and 1e15 becomes "1E+15"; 0.0001
    // (scale -3) stays plain and 0.00001 becomes "1E-05". A number with more digits than the
    // precision stays plain up to its own digit count.
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
    } else if (scale <= 0) {
        out += "0.";
        // 0.00123 has digits "123" and scale -2, so two zeros follow the point.
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        // Whole numbers get back the zeros the shortest form dropped: 1200 is "12" with scale 4.
        out.append(static_cast<std::size_t>(scale - count), '0');
    } else {
        // 1234.5 is "12345" with scale 4, so the point goes after the fourth digit.
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out += '.';
        out.append(digits, static_cast<std::size_t>(scale));
    }
    return out;
}

}  // namespace

std::string_view trimXmlSpace(std::string_view text) {
    return eng::detail::trim(text);
}

std::optional<int> parseInt(std::string_view text) {
    return parseWhole<int>(text);
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    return parseWhole<std::int64_t>(text);
}

std::optional<unsigned> parseUInt(std::string_view text) {
    return parseWhole<unsigned>(text);
}

std::optional<std::uint64_t> parseUInt64(std::string_view text) {
    return parseWhole<std::uint64_t>(text);
}

std::optional<float> parseFloat(std::string_view text) {
    return parseFloating<float>(text);
}

std::optional<double> parseDouble(std::string_view text) {
    return parseFloating<double>(text);
}

// Case matters: "True" gives nothing.
std::optional<bool> parseBool(std::string_view text) {
    text = trimXmlSpace(text);
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    return std::nullopt;
}

std::string formatFloat(float value) {
    return formatFloating(value, 7);
}

std::string formatDouble(double value) {
    return formatFloating(value, 15);
}

}  // namespace plat
